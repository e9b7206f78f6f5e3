// The helpers of CoolUtil that reach sprites and sounds.
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxSprite.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/SoundCache.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

int32_t CoolUtil::dominantColor(const std::shared_ptr<FlxSprite>& sprite) {
    BitmapData* bitmap = sprite ? sprite->pixels() : nullptr;
    if (!bitmap) return int32_t(0xFF000000);
    // The top-left frame-sized region of the graphic.
    int w = std::min(sprite->frameWidth, bitmap->width), h = std::min(sprite->frameHeight, bitmap->height);
    std::vector<uint32_t> px(size_t(std::max(w, 0)) * std::max(h, 0));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            px[size_t(row) * w + col] = bitmap->getPixel32(col, row);
    return dominantColor(px.data(), w, h, w);
}

void CoolUtil::precacheSound(const std::string& sound, const std::string& library) {
    auto source = Paths::sound(sound, library);
    auto* id = std::get_if<std::string>(&source);
    if (!id || id->empty()) return; // a mod sound was loaded by the lookup itself
    if (talvi::SoundCache::contains(*id)) return;
    if (talvi::Assets::exists(*id, talvi::AssetType::Sound) ||
        talvi::Assets::exists(*id, talvi::AssetType::Music))
        FlxG::sound.cache(*id);
}
