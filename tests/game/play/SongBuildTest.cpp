// Every song of the content pack builds headless and reaches its music.
#include "PlayFixture.h"

#include "content/Note.h"
#include "content/Song.h"
#include "content/StrumNote.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <cmath>

using namespace playtest;
using talvi::Dynamic;

namespace {
struct Counts {
    size_t heads = 0, pieces = 0;
};
// Heads and hold pieces the chart asks for, counted from the chart alone.
Counts expected(const Dynamic& song) {
    Counts c;
    double step = 60000.0 / song.get("bpm").asFloat() / 4;
    for (const Dynamic& section : song.get("notes").elements())
        for (const Dynamic& e : section.get("sectionNotes").elements()) {
            if (!Song::isNoteEntry(e)) continue;
            ++c.heads;
            double steps = std::floor(e[2].asFloat() / step);
            if (steps > 0) c.pieces += size_t(steps) + 1;
        }
    return c;
}

class SongBuild : public PlayFixture, public ::testing::WithParamInterface<const char*> {};
} // namespace

TEST_P(SongBuild, BuildsAndStartsItsMusic) {
    loadChart(GetParam());
    Counts want = expected(PlayState::SONG);
    auto play = start();
    ASSERT_TRUE(play);
    EXPECT_EQ(PlayState::instance.lock(), play);
    for (const auto& t : traces)
        EXPECT_EQ(t.find("could not load"), std::string::npos) << t;
    EXPECT_TRUE(alerts->alerts.empty());

    size_t heads = 0, pieces = 0;
    for (const auto& n : play->unspawnNotes)
        (n->isSustainNote ? pieces : heads)++;
    EXPECT_EQ(heads, want.heads);
    EXPECT_EQ(pieces, want.pieces);
    EXPECT_TRUE(play->generatedMusic);
    EXPECT_FALSE(play->noteTypeMap);
    EXPECT_FALSE(play->eventPushedMap);

    EXPECT_TRUE(play->startedCountdown);
    EXPECT_EQ(play->strumLineNotes->length(), 8);
    // The frame that created the screen has already moved the clock on by its own length.
    EXPECT_NEAR(Conductor::songPosition, -5 * Conductor::crochet + 1000.0 / 60, 1e-6);
    ASSERT_TRUE(play->startingSong);

    // Five beats of countdown, then the music and the vocals start together at 0.
    game->frames(int(std::ceil(5 * Conductor::crochet / 1000 * 60)) + 1);
    EXPECT_FALSE(play->startingSong);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_TRUE(play->vocals->playing());
    EXPECT_LT(std::abs(FlxG::sound.music->getTime() - play->vocals->getTime()), 1.0);
    EXPECT_GT(play->songLength, 0);
}

INSTANTIATE_TEST_SUITE_P(ContentPack, SongBuild,
                         ::testing::Values("tutorial", "groove", "sidestep", "night-duel", "harkun"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (auto& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });
