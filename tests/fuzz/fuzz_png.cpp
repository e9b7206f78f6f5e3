// A mod's picture through Paths.image, then released again.
#include "FuzzWorkDir.h"
#include "engine/display/FlxGraphic.h"
#include "shell/Paths.h"

#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterWorkDir();
    fuzz::write("mods/images/pic.png", std::string_view(reinterpret_cast<const char*>(data), size));
    auto source = Paths::image("pic");
    // A picture that gives no graphic is an accepted outcome; the checks apply only to one that
    // loaded.
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&source); g && *g) {
        const auto& bitmap = (*g)->bitmap;
        // A loaded bitmap must be at least 1 by 1, which the read of its last pixel below relies
        // on.
        if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) std::abort();
        (void)bitmap->getPixel32(bitmap->width - 1, bitmap->height - 1);
    }
    Paths::destroyLoadedImages(true);
    return 0;
}
