// Runs alone (a window test): its frames follow real time, so a loaded machine would cost it hits.
// A week1 song of the content pack played for a few seconds of real time on the GL renderer of a
// hidden window (SDL's offscreen driver), its music on OpenAL's null device.
#include "HeadlessGame.h"
#include "PlayHarness.h"

#include "content/Note.h"
#include "play/PlayState.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using talvi::test::PlayHarness;

TEST(SongRunGL, APerfectPlayerHitsTheFirstHeadsOfAWeekOneSongWithoutGLErrors) {
    PlayHarness h({.glWindow = true});
    h.useSong("groove");
    std::shared_ptr<PlayState> play;
    try {
        play = h.start();
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    ASSERT_TRUE(play);
    ASSERT_FALSE(talvi::Application::current()->renderer().isNull());
    EXPECT_NE(talvi::AudioBackend::current().name(), "silent");
    while (glGetError() != GL_NO_ERROR) {
    }

    double firstHead = INFINITY;
    for (const auto& n : play->unspawnNotes)
        if (n->mustPress && !n->isSustainNote && !n->hitCausesMiss && !n->ignoreNote)
            firstHead = std::min(firstHead, n->strumTime);
    ASSERT_TRUE(std::isfinite(firstHead));
    h.setScript(h.perfectScript());

    // The countdown; once the music runs it skips to a second before the first head (the screen
    // follows the music), then plays a second past it: about 4 s of frames in all.
    int glErrors = 0, frames = 0;
    bool skipped = false;
    const int drawsBefore = h.game().game().drawsRun();
    for (; frames < 420 && h.songPosition() < firstHead + 1000; ++frames) {
        if (!skipped && !play->startingSong && FlxG::sound.music && FlxG::sound.music->playing() &&
            h.songPosition() > 0) {
            FlxG::sound.music->setTime(firstHead - 1000);
            skipped = true;
        }
        h.frame();
        while (glGetError() != GL_NO_ERROR)
            ++glErrors;
    }
    ASSERT_TRUE(skipped);
    EXPECT_LT(frames, 420) << "the song did not get far enough: at " << h.songPosition() << " of "
                           << firstHead;
    EXPECT_EQ(glErrors, 0);
    EXPECT_GT(h.game().game().drawsRun() - drawsBefore, frames / 2);
    EXPECT_GT(talvi::Application::current()->renderer().lastFrameStats().drawCalls, 0);
    ASSERT_FALSE(h.hits().empty());
    EXPECT_EQ(play->songMisses, 0);
    // Frames paced on real time still judge close to the note: the music runs on the device.
    for (const auto& hit : h.hits())
        EXPECT_NE(hit.judgement, "shit") << "at " << hit.strumTime << " offset " << hit.offset;
    EXPECT_GT(play->sicks, 0);
}
