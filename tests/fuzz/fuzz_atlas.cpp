// A mod's atlas description, Sparrow XML and packer text, through Paths and onto an animated sprite.
#include "FuzzWorkDir.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxSprite.h"
#include "shell/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterWorkDir();
    static bool ready = false;
    if (!ready) {
        // The picture stays the same for the whole process; only the two descriptions are
        // rewritten for each input.
        fuzz::png("mods/images/sheet.png", 64, 64);
        ready = true;
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::write("mods/images/sheet.xml", text);
    fuzz::write("mods/images/sheet.txt", text);
    // Both parsers get the same bytes, and a null result is skipped.
    for (auto frames : {Paths::getSparrowAtlas("sheet"), Paths::getPackerAtlas("sheet")}) {
        if (!frames) continue;
        auto sprite = std::make_shared<FlxSprite>();
        sprite->setFrames(frames);
        if (frames->numFrames() > 0) {
            const std::string& first = frames->frames[0].name;
            // Half of the first name serves as the prefix, so at least that frame matches:
            // "Idle0000" gives "Idle". A name of one character gives an empty prefix.
            sprite->animation.addByPrefix("a", first.substr(0, first.size() / 2), 24, true);
            sprite->animation.play("a");
            for (int i = 0; i < 3; ++i)
                sprite->update(1.0 / 60);
            sprite->updateHitbox();
        }
    }
    Paths::destroyLoadedImages(true);
    return 0;
}
