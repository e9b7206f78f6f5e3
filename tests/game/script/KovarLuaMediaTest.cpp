/*
 * Runs the sound, music, dialogue and video script functions against a silent audio backend and a
 * simulated clock. Sounds started with a tag live in the screen's modchartSounds, and the tests
 * follow them there while game->frames() moves time on by 10 ms a frame. What matters most is the
 * order at a sound's end: when its tag is released, when onSoundFinished runs, and what a newer
 * sound under the same tag goes through meanwhile.
 */
#include "FunctionFixture.h"

#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

using talvi::Dynamic;
using namespace scripttest;

namespace {

// Writes the low byte first, as WAVE requires: 8000, or 0x1F40, becomes 40 1F.
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
// The low half goes first, so the result is little-endian on any host: 8000 becomes 40 1F 00 00.
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
}
// A silent mono 16-bit WAVE file of that length.
std::string silence(double seconds, int rate = 8000) {
    // Two bytes for each sample: 0.5 s at 8000 samples a second gives 4000 samples and 8000 zero
    // bytes.
    const std::string data(size_t(seconds * rate) * 2, '\0');
    std::string fmt;
    // The two ones are the PCM format code and the channel count. Bytes per second are rate * 2,
    // since a mono 16-bit frame takes 2 bytes; that frame size and the 16 bits per sample follow.
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, uint32_t(rate));
    put32(fmt, uint32_t(rate * 2));
    put16(fmt, 2);
    put16(fmt, 16);
    std::string out = "RIFF";
    // The RIFF size counts what comes after this field: 4 bytes for "WAVE", an 8-byte header for
    // each of the two chunks, and their contents. For half a second that is 4 + 8 + 16 + 8 + 8000
    // = 8036.
    put32(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    // The blank belongs to the chunk name, which has to be four characters long.
    out += "WAVEfmt ";
    put32(out, uint32_t(fmt.size()));
    out += fmt + "data";
    put32(out, uint32_t(data.size()));
    return out + data;
}

// Sounds on the silent backend, on the simulated clock of a headless game at 100 updates a second.
struct ScriptMedia : FunctionTest {
    std::unique_ptr<talvi::test::HeadlessGame> game;
    // The backend is reset before the game starts, so no sound from an earlier test is left on it.
    // The lengths of 0.5, 2 and 3 s are what the frame counts in the tests are chosen against: 70
    // frames pass the end of short but not of long.
    void SetUp() override {
        FunctionTest::SetUp();
        talvi::AudioBackend::reset();
        game = std::make_unique<talvi::test::HeadlessGame>(nullptr, 100);
        game->frame();
        write("mods/sounds/short.ogg", silence(0.5));
        write("mods/sounds/long.ogg", silence(2));
        write("mods/music/tune.ogg", silence(3));
    }
    // Destroys the sounds while the game still exists, then undoes the rest of SetUp in reverse
    // order.
    void TearDown() override {
        FlxG::sound.destroy(true);
        game.reset();
        talvi::AudioBackend::reset();
        FunctionTest::TearDown();
    }
    // Looks the tag up without adding an entry, and gives null for a tag that is not held.
    std::shared_ptr<FlxSound> tagged(const std::string& tag) const {
        auto it = screen->modchartSounds.find(tag);
        return it != screen->modchartSounds.end() ? it->second : nullptr;
    }
};

// Records each finished sound as tag@time. The time is read inside the callback, so it also tells
// whether the tag still led to a sound at that moment: 0 means that it did not.
const char* kFinished = R"(
finished = {}
function onSoundFinished(tag) finished[#finished + 1] = tag .. "@" .. getSoundTime(tag) end
function finishedText() return table.concat(finished, " ") end
)";

} // namespace

TEST_F(ScriptMedia, TagsLoseTheirDotsAndOneLetterIsEnough) {
    auto host = run("tags", "playSound('short', 0.5, 'fx.1') playSound('short', 1, 'a')", kFinished);
    auto fx = tagged("fx1");
    ASSERT_TRUE(fx);
    EXPECT_FALSE(tagged("fx.1"));
    EXPECT_EQ(fx->getVolume(), 0.5);
    // Only playSound strips the dots. stopSound looks for 'fx.1' as written, finds nothing and
    // leaves the sound playing under fx1.
    ASSERT_FALSE(host->lua->runString("stopSound('fx.1')"));
    EXPECT_TRUE(fx->playing());
    ASSERT_FALSE(host->lua->runString("stopSound('fx1')"));
    EXPECT_FALSE(fx->playing());
    EXPECT_FALSE(tagged("fx1"));
    auto a = tagged("a");
    ASSERT_FALSE(host->lua->runString("pauseSound('a')"));
    EXPECT_TRUE(a->paused());
    ASSERT_FALSE(host->lua->runString("resumeSound('a')"));
    EXPECT_TRUE(a->playing());
    ASSERT_FALSE(host->lua->runString("stopSound('a')"));
    EXPECT_FALSE(a->playing());
    // One second is twice the length of short, so a callback for either sound would have come by
    // now.
    game->frames(100);
    EXPECT_EQ(host->call("finishedText", {}), Dynamic("")); // stopped sounds raise nothing
}

TEST_F(ScriptMedia, AReplacedSoundStopsAndOnlyTheNewOneFinishes) {
    auto host = run("replace", "playSound('short', 1, 'r') playSound('short', 1, 'r')", kFinished);
    // After 0.7 s both sounds would have run out, so a single entry shows that the replaced one
    // raised no callback.
    game->frames(70);
    // The tag is gone when the callback runs, so the time reads 0.
    EXPECT_EQ(host->call("finishedText", {}), Dynamic("r@0"));
    EXPECT_TRUE(screen->modchartSounds.empty());
}

TEST_F(ScriptMedia, ASoundRestartedInItsCallbackKeepsTheTag) {
    auto host = run("again", "playSound('short', 1, 'x')", R"(
        ends = 0
        function onSoundFinished(tag)
            ends = ends + 1
            if ends == 1 then playSound('long', 1, tag) end
        end
    )");
    // The callback starts long under the same tag, and the tag must survive the callback's return.
    // If it were released after the callback and not before, the new sound would be playing but
    // out of reach of stopSound.
    game->frames(70);
    EXPECT_EQ(global(*host, "ends"), Dynamic(1));
    auto again = tagged("x");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->playing());
    ASSERT_FALSE(host->lua->runString("stopSound('x')"));
    EXPECT_FALSE(again->playing());
}

TEST_F(ScriptMedia, AnOldSoundsEndLeavesTheNewerSoundUnderItsTag) {
    // Cancelling the fade releases the tag but leaves short playing, so the second playSound does
    // not stop it. Two sounds now run that both belong to "o", with only the newer one in the map.
    auto host = run("old",
                    "playSound('short', 1, 'o') soundFadeIn('o', 0.2, 0, 1) soundFadeCancel('o')"
                    " playSound('long', 1, 'o')",
                    kFinished);
    auto newer = tagged("o");
    ASSERT_TRUE(newer);
    game->frames(70);
    EXPECT_EQ(tagged("o"), newer);
    const std::string seen = host->call("finishedText", {}).toString();
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix "o@".
    EXPECT_EQ(seen.rfind("o@", 0), 0u);
    EXPECT_NE(seen, "o@0"); // the newer sound was still reachable in the callback
    // 270 frames in total are 2.7 s, past the 2 s of long, so the newer sound has ended too and
    // released the tag.
    game->frames(200);
    EXPECT_FALSE(tagged("o"));
}

TEST_F(ScriptMedia, UntaggedFormsActOnTheMusicExceptTime) {
    auto host = run("music", "playMusic('tune', 0.5) playSound('long', 1, 'f')");
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_FALSE(FlxG::sound.music->looped);
    // Lets the music run for 0.2 s, so the 0 read for the untagged time below shows that
    // getSoundTime does not turn to the music, as the volume functions do for a missing, nil or
    // empty tag.
    game->frames(20);
    ASSERT_FALSE(host->lua->runString("v = getSoundVolume() t = getSoundTime() n = getSoundVolume('none')"
                                      " setSoundVolume(nil, 0.25) w = getSoundVolume('')"));
    EXPECT_EQ(global(*host, "v"), Dynamic(0.5));
    EXPECT_EQ(global(*host, "t"), Dynamic(0));
    EXPECT_EQ(global(*host, "n"), Dynamic(0));
    EXPECT_EQ(global(*host, "w"), Dynamic(0.25));

    // A cancelled fade drops the tag; the sound plays on at its volume.
    ASSERT_FALSE(host->lua->runString("soundFadeOut('f', 1, 0)"));
    game->frames(50);
    // Keeps a pointer to the sound, as the tag no longer leads to it after the cancel. The
    // setSoundVolume call that follows therefore finds nothing, and the volume stays where half a
    // second of fading left it.
    auto f = tagged("f");
    ASSERT_TRUE(f);
    ASSERT_FALSE(host->lua->runString("soundFadeCancel('f') setSoundVolume('f', 1)"));
    EXPECT_FALSE(tagged("f"));
    EXPECT_TRUE(f->playing());
    EXPECT_LT(f->getVolume(), 1);

    // Music fades through the older names too, with their warning.
    host->set("luaDeprecatedWarnings", true);
    ASSERT_FALSE(host->lua->runString("musicFadeOut(0.1, 0.1)"));
    game->frames(20);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0.1, 1e-6);
    EXPECT_EQ(lines(), std::vector<std::string>{"musicFadeOut is deprecated! Use soundFadeOut instead."});
}

TEST_F(ScriptMedia, SettingTheTimeKeepsAPausedSoundPaused) {
    auto host = run("time", "playSound('long', 1, 'p')");
    game->frames(10);
    ASSERT_FALSE(host->lua->runString("pauseSound('p') setSoundTime('p', 1500)"));
    auto p = tagged("p");
    EXPECT_TRUE(p->paused());
    EXPECT_NEAR(p->getTime(), 1500, 1);
    ASSERT_FALSE(host->lua->runString("resumeSound('p') setSoundTime('p', 500)"));
    EXPECT_TRUE(p->playing());
    // Times are in milliseconds. The margin is wider than for the paused sound because this one is
    // playing.
    EXPECT_NEAR(p->getTime(), 500, 15);
}

TEST_F(ScriptMedia, DialogueFilesByTheSongsFolder) {
    PlayState::SONG = Dynamic::object();
    // The folder name is the song's name in lower case with a dash for the blank: "My Song" is
    // looked up in my-song.
    PlayState::SONG.set("song", "My Song");
    write("mods/data/my-song/intro.json", R"({"dialogue": [{"portrait": "bf", "text": "hi"}]})");
    write("mods/data/my-song/empty.json", R"({"dialogue": []})");
    write("mods/data/my-song/broken.json", "{ not json");
    // Both callbacks return Function_Stop, so neither a countdown nor the song's end goes ahead.
    // try() turns an error raised by startDialogue into the text "error", which is how the broken
    // JSON shows up.
    auto host = run("dialogue", "", R"(
        countdowns = 0
        function onStartCountdown() countdowns = countdowns + 1 return Function_Stop end
        function onEndSong() return Function_Stop end
        function try(name) local ok, err = pcall(startDialogue, name) return ok and "ok" or "error" end
    )");
    struct Case {
        const char* file;
        bool ending;
        std::vector<std::string> lines;
        // How many countdowns the call starts; a negative number leaves it unchecked. A missing
        // file starts one unless the song is ending, while an empty dialogue list starts none.
        int countdowns;
        const char* result;
    } cases[] = {
        {"empty",
         false,
         {"Trying to load dialogue: mods/data/my-song/empty.json", "Your dialogue file is badly formatted!"},
         0,
         "ok"},
        {"none",
         false,
         {"Trying to load dialogue: " + Paths::getPath("data/my-song/none.json", "TEXT"),
          "Dialogue file not found"},
         1,
         "ok"},
        {"none",
         true,
         {"Trying to load dialogue: " + Paths::getPath("data/my-song/none.json", "TEXT"),
          "Dialogue file not found"},
         0,
         "ok"},
        {"broken", false, {"Trying to load dialogue: mods/data/my-song/broken.json"}, 0, "error"},
        {"intro",
         false,
         {"Trying to load dialogue: mods/data/my-song/intro.json", "Successfully loaded dialogue"},
         -1,
         "ok"},
    };
    for (const auto& c : cases) {
        screen->luaDebugGroup->clear();
        screen->endingSong = c.ending;
        host->set("countdowns", 0);
        EXPECT_EQ(host->call("try", {c.file}), Dynamic(c.result)) << c.file;
        auto shown = lines();
        EXPECT_EQ(shown, c.lines) << c.file;
        if (c.countdowns >= 0) {
            EXPECT_EQ(global(*host, "countdowns"), Dynamic(c.countdowns)) << c.file;
        }
    }
}

TEST_F(ScriptMedia, AMissingVideoIsOnlyReported) {
    auto host = run(
        "video", "startVideo('outro')",
        "countdowns = 0 function onStartCountdown() countdowns = countdowns + 1 return Function_Stop end");
    EXPECT_EQ(lines(), std::vector<std::string>{"Video file not found: outro"});
    // Unlike a missing dialogue file, a missing video does not start the countdown.
    EXPECT_EQ(global(*host, "countdowns"), Dynamic(0));
}
