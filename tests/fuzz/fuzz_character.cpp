// A character file through new Character and a few frames of dancing and singing.
#include "FuzzWorkDir.h"
#include "content/Character.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterWorkDir();
    static bool ready = false;
    if (!ready) {
        // The default character and one sheet that fuzzed files can name.
        fuzz::png("assets/images/characters/S.png", 40, 20);
        fuzz::write(
            "assets/images/characters/S.xml",
            "<TextureAtlas><SubTexture name=\"Idle0000\" x=\"0\" y=\"0\" width=\"20\" height=\"20\"/>"
            "<SubTexture name=\"Idle0001\" x=\"20\" y=\"0\" width=\"20\" height=\"20\"/></TextureAtlas>");
        fuzz::write(
            "assets/characters/bf.json",
            R"({"image": "characters/S", "animations": [{"anim": "idle", "name": "Idle", "fps": 24}]})");
        Conductor::changeBPM(100);
        ready = true;
    }
    fuzz::write("assets/characters/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    auto c = std::make_shared<Character>(0, 0, "fuzz");
    for (int i = 0; i < 4; ++i) {
        c->update(1.0 / 60);
        if (i == 1) c->playAnim("singLEFT", true);
        if (i == 2) c->dance();
    }
    c->destroy();
    Paths::destroyLoadedImages(true);
    return 0;
}
