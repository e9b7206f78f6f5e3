/*
 * Steps a typing text by hand-fed elapsed times and checks what is shown, when the completion
 * callback runs, and how skipping, pausing and empty lines behave. A line is set with resetText,
 * begins with start, and then advances through update. A callback given to start outlives its
 * line, so the counts of completed lines carry on through later starts without one.
 */
#include "HeadlessGame.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/ui/FlxTypeText.h"

#include <gtest/gtest.h>

namespace {
// Builds one second of mono silence in memory, 44100 samples at 44100 Hz, so the test needs no
// sound file.
std::shared_ptr<FlxSound> tick() {
    auto b = std::make_shared<talvi::SoundBuffer>();
    b->sampleRate = 44100;
    b->channels = 1;
    b->samples.assign(44100, 0);
    auto s = std::make_shared<FlxSound>();
    s->loadEmbedded(std::shared_ptr<const talvi::SoundBuffer>(b));
    return s;
}
} // namespace

TEST(TypeText, TypesOneCharacterPerDelayAndCompletesOnce) {
    talvi::AudioBackend::reset();
    talvi::test::HeadlessGame game;
    auto t = std::make_shared<FlxTypeText>(0, 0, 0, "", 16);
    auto sound = tick();
    t->sounds = {sound};
    int completed = 0;
    t->resetText("abcd");
    EXPECT_EQ(t->text(), "");
    t->update(1); // not started: nothing types
    EXPECT_EQ(t->text(), "");
    t->start(0.1, true, [&] { ++completed; });

    struct Step {
        double elapsed;
        const char* shown;
        // With a delay of 0.1, the two steps of 0.05 add up to the first character, and 0.25
        // covers two more in a single update. The last step checks that a finished line does not
        // complete again.
        int completed;
    } steps[] = {{0.05, "", 0}, {0.05, "a", 0}, {0.25, "abc", 0}, {0.1, "abcd", 1}, {1, "abcd", 1}};
    for (auto& s : steps) {
        t->update(s.elapsed);
        EXPECT_EQ(t->text(), s.shown) << "after " << s.elapsed;
        EXPECT_EQ(completed, s.completed) << s.shown;
    }
    EXPECT_TRUE(sound->playing()) << "each step that types plays a typing sound";
    EXPECT_FALSE(t->typing());

    // A wider line gives a wider text, measured as it types.
    double narrow = t->width;
    t->resetText("abcdefgh");
    t->start(0, true);
    // With a delay of 0 even an update of no time types the whole line.
    t->update(0);
    EXPECT_GT(t->width, narrow);
    EXPECT_EQ(completed, 2) << "the callback stays for later lines";
    sound->destroy();
    talvi::AudioBackend::reset();
}

TEST(TypeText, SkipShowsTheRestAndCompletesAtOnce) {
    talvi::test::HeadlessGame game;
    FlxTypeText t(0, 0, 0, "", 16);
    int completed = 0;
    t.resetText("hello");
    t.skip(); // not typing: nothing to skip
    EXPECT_EQ(t.text(), "");
    t.start(0.04, true, [&] { ++completed; });
    t.update(0.05);
    EXPECT_EQ(t.text(), "h");
    t.skip();
    EXPECT_EQ(t.text(), "hello");
    EXPECT_EQ(completed, 1);
    t.update(1);
    EXPECT_EQ(completed, 1) << "a skipped line does not complete again";

    // Paused typing holds; an empty line completes at the next update.
    t.resetText("xy");
    t.start(0.1, true);
    t.paused = true;
    t.update(1);
    EXPECT_EQ(t.text(), "");
    t.paused = false;
    // The second spent paused is not saved up: 0.1 after resuming types one character, not both.
    t.update(0.1);
    EXPECT_EQ(t.text(), "x");
    t.resetText("");
    t.start(0.1, true);
    t.update(0);
    // "xy" was replaced before its end and adds nothing; the empty line brings the count from 1 to
    // 2 through the callback given for "hello".
    EXPECT_EQ(completed, 2);
}

TEST(TypeText, MultiByteCharactersAreNeverCut) {
    talvi::test::HeadlessGame game;
    FlxTypeText t(0, 0, 0, "", 16);
    // Three characters in five bytes: a step by bytes would show half of the first one.
    t.resetText("\xC3\xA9t\xC3\xA9"); // "été"
    t.start(0.1, true);
    const char* shown[] = {"\xC3\xA9", "\xC3\xA9t", "\xC3\xA9t\xC3\xA9"};
    for (const char* s : shown) {
        t.update(0.1);
        EXPECT_EQ(t.text(), s);
    }
}
