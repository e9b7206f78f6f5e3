// The chart editor's play-test in the real window: ESC in the editor on a late section of a
// content-pack song, a perfect player on the bound note keys, and the way back to a new editor
// when the instrumental ends.
#include "WindowRoad.h"
#include "content/Note.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "editors/EditorPlayState.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKey.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A head of the player and the hold pieces that follow it in its lane.
struct PlayerNote {
    std::shared_ptr<Note> head;
    std::vector<std::shared_ptr<Note>> pieces;
    bool done() const {
        return head->wasGoodHit &&
               std::all_of(pieces.begin(), pieces.end(), [](const auto& p) { return p->wasGoodHit; });
    }
    double last() const { return pieces.empty() ? head->strumTime : pieces.back()->strumTime; }
};

// The player's notes of the screen, per lane in time order.
std::vector<std::vector<PlayerNote>> playerLanes(const editors::EditorPlayState& screen) {
    std::vector<std::shared_ptr<Note>> all(screen.unspawnNotes.begin(), screen.unspawnNotes.end());
    for (const auto& n : screen.notes->members)
        if (n && n->alive) all.push_back(n);
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; });
    std::vector<std::vector<PlayerNote>> lanes(4);
    for (const auto& n : all) {
        if (!n->mustPress || n->noteData < 0 || n->noteData > 3) continue;
        auto& lane = lanes[size_t(n->noteData)];
        if (!n->isSustainNote)
            lane.push_back({n, {}});
        else if (!lane.empty())
            lane.back().pieces.push_back(n);
    }
    return lanes;
}

} // namespace

TEST(PlayTestWindow, APerfectPlayerHitsEveryNoteOfTheLastSectionsAndTheEndLeadsBackToTheEditor) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::test::WindowRoad road("talvi-playtest");
    ASSERT_TRUE(road.game);
    auto& game = *road.game;
    road.run(1);

    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    ASSERT_TRUE(PlayState::SONG.isObject());
    MusicBeatState::switchState(makeState<ChartingState>());
    ASSERT_TRUE(road.until([&] { return road.is<ChartingState>(); }));
    auto editor = std::dynamic_pointer_cast<ChartingState>(game.state);
    ASSERT_TRUE(editor);
    const int sections = editor->sectionCount();
    ASSERT_GE(sections, 8);

    // The section before the last one with notes: a few taps and holds, and about 17 s of song left.
    // Back from the first section wraps to the last.
    int lastWithNotes = -1;
    for (int i = 0; i < sections; ++i)
        if (editor->sectionNotes(i).size() > 0) lastWithNotes = i;
    const int target = lastWithNotes - 1;
    ASSERT_GT(target, 0);
    for (int i = 0; i < 2 * sections && ChartingState::curSection != target; ++i)
        road.key(FlxKey::A);
    ASSERT_EQ(ChartingState::curSection, target);
    const double startPos = editor->sectionStartTime();

    // The player's heads from there on, counted on the chart itself.
    int expectedHits = 0;
    for (const auto& section : PlayState::SONG.get("notes").elements())
        for (const auto& e : section.get("sectionNotes").elements()) {
            const double lane = e.at(1).asFloat();
            if (lane < 0 || e.at(0).asFloat() < startPos) continue;
            const bool mustHit = section.get("mustHitSection").asBool();
            if (lane > 3 ? !mustHit : mustHit) ++expectedHits;
        }
    ASSERT_GT(expectedHits, 0);
    editor.reset();

    road.key(FlxKey::ESCAPE);
    ASSERT_TRUE(road.until([&] { return road.is<editors::EditorPlayState>(); }));
    auto screen = std::dynamic_pointer_cast<editors::EditorPlayState>(game.state);
    ASSERT_TRUE(screen);
    EXPECT_DOUBLE_EQ(screen->startPos, startPos);
    auto lanes = playerLanes(*screen);
    int heads = 0;
    for (const auto& lane : lanes)
        heads += int(lane.size());
    EXPECT_EQ(heads, expectedHits);

    // The keys bound to the four lanes, first binding of each.
    static const char* const names[4] = {"note_left", "note_down", "note_up", "note_right"};
    int keys[4];
    for (int i = 0; i < 4; ++i) {
        auto it = ClientPrefs::keyBinds.find(names[i]);
        ASSERT_NE(it, ClientPrefs::keyBinds.end()) << names[i];
        auto list = ClientPrefs::copyKey(it->second);
        ASSERT_FALSE(list.empty()) << names[i];
        keys[i] = list.front();
    }

    // Each step: a lane goes down once the song reaches its next head, stays down through the hold's
    // pieces and goes up once they are all hit (or well past their time, so a fault cannot hang it).
    bool down[4] = {};
    size_t next[4] = {};
    std::string scoreText;
    int hits = -1, misses = -1;
    // The player acts between the steps of the wait, on what the last step showed.
    const bool ended = road.until(
        [&] {
            if (!road.is<editors::EditorPlayState>()) return true;
            scoreText = screen->scoreTxt->text();
            hits = screen->songHits;
            misses = screen->songMisses;
            const double pos = Conductor::songPosition;
            for (int i = 0; i < 4; ++i) {
                auto& lane = lanes[size_t(i)];
                if (down[i]) {
                    const auto& note = lane[next[i]];
                    if (note.done() || pos > note.last() + 300) {
                        game.injectEvent(talvi::makeKeyEvent(keys[i], false, SDL_GetTicks()));
                        down[i] = false;
                        ++next[i];
                    }
                } else if (next[i] < lane.size() && pos >= lane[next[i]].head->strumTime - 5) {
                    game.injectEvent(talvi::makeKeyEvent(keys[i], true, SDL_GetTicks()));
                    down[i] = true;
                }
            }
            return false;
        },
        120);
    ASSERT_TRUE(ended) << "the play-test did not end";

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(next[i], lanes[size_t(i)].size()) << "lane " << i;
    for (const auto& lane : lanes)
        for (const auto& note : lane)
            EXPECT_TRUE(note.done()) << "note at " << note.head->strumTime;
    EXPECT_EQ(hits, expectedHits);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(scoreText, "Hits: " + std::to_string(expectedHits) + " | Misses: 0");
    EXPECT_EQ(screen->leaveCalls(), 1);
    lanes.clear();
    screen.reset();

    // The end of the instrumental switched to a new chart editor on the same chart (each visit of the
    // editor appends one empty section).
    ASSERT_TRUE(road.until([&] { return road.is<ChartingState>(); }, 30));
    auto back = std::dynamic_pointer_cast<ChartingState>(game.state);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->_song.sameRef(PlayState::SONG));
    back.reset();
    road.run(0.2);
}
