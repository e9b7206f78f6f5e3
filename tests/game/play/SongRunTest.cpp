// A week1 song of the content pack played headless from the countdown to the instrumental's end.
#include "PlayHarness.h"

#include "content/Note.h"
#include "play/PlayState.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <gtest/gtest.h>

using talvi::test::PlayHarness;

namespace {
// Counts the notes the player has to strike: hold pieces, notes that punish a hit and notes marked
// to be ignored are left out. The tests take the count right after start(), while the notes still
// wait in unspawnNotes.
int playerHeads(const PlayState& play) {
    int n = 0;
    for (const auto& note : play.unspawnNotes)
        if (note->mustPress && !note->isSustainNote && !note->hitCausesMiss && !note->ignoreNote) ++n;
    return n;
}
} // namespace

TEST(SongRun, BotplayPlaysAWeekOneSongToTheEndOfItsInstrumental) {
    PlayHarness h({.botplay = true});
    h.useSong("groove");
    auto play = h.start();
    ASSERT_TRUE(play);
    const int heads = playerHeads(*play);
    // Keeps the equalities below from passing on an empty chart, where 0 sicks would equal 0
    // heads.
    ASSERT_GT(heads, 50);
    EXPECT_TRUE(h.runToEnd(200));
    ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->buffer());
    EXPECT_EQ(play->sicks, heads);
    EXPECT_EQ(play->goods + play->bads + play->shits, 0);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->songScore, 0); // botplay earns nothing
    // A few more frames past the end finish nothing again.
    for (int i = 0; i < 30; ++i)
        h.frame();
    EXPECT_EQ(h.finishes(), 1);
}

TEST(SongRun, APerfectPlayerScoresEveryHeadOfAWeekOneSong) {
    PlayHarness h;
    h.useSong("groove");
    auto play = h.start();
    const int heads = playerHeads(*play);
    h.setScript(h.perfectScript());
    EXPECT_TRUE(h.runToEnd(200));
    EXPECT_EQ(play->sicks, heads);
    EXPECT_EQ(play->songMisses, 0);
    // Each head is worth exactly 350, so 60 heads would give 21000. Any other source of points,
    // such as hold pieces, would break the equality.
    EXPECT_EQ(play->songScore, 350 * heads);
    EXPECT_EQ(play->ratingFC.value_or(""), "SFC");
    EXPECT_EQ(play->ratingName, "Perfect!!");
}
