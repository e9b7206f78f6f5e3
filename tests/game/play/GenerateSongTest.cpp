// The chart turned into notes, held-note pieces and events.
#include "PlayFixture.h"

#include "content/Character.h"
#include "content/Note.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/sound/FlxSound.h"

#include <cmath>

using namespace playtest;
using talvi::Dynamic;

namespace {
using GenerateSong = PlayFixture;

// Keeps the order of unspawnNotes, so the first head found is the first note the chart produced.
// The pointers are shared, not copies of the notes.
std::vector<std::shared_ptr<Note>> heads(const PlayState& play) {
    std::vector<std::shared_ptr<Note>> out;
    for (const auto& n : play.unspawnNotes)
        if (!n->isSustainNote) out.push_back(n);
    return out;
}
// The counterpart of heads(): between them the two lists cover unspawnNotes without overlap.
std::vector<std::shared_ptr<Note>> pieces(const PlayState& play) {
    std::vector<std::shared_ptr<Note>> out;
    for (const auto& n : play.unspawnNotes)
        if (n->isSustainNote) out.push_back(n);
    return out;
}
// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the ending.
bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}
} // namespace

TEST_F(GenerateSong, HeldNotesGetAPiecePerWholeStepPlusTheEnd) {
    // 100 bpm: 150 ms a step. 299 ms holds one whole step, 149 ms none.
    struct Case {
        double sustain, speed;
        // Piece i lies at i * 150 + 150 / speed. For 299 ms at speed 2 that is 75 and then 225. A
        // sustain of 450 ms holds three whole steps, which with the end makes four pieces; under
        // one step there is not even an end piece.
        std::vector<double> times; // of the pieces after the head
    } cases[] = {
        {149, 1, {}},
        {150, 1, {150, 300}},
        {299, 1, {150, 300}},
        {299, 2, {75, 225}},
        {450, 1, {150, 300, 450, 600}},
        {299, 0.996, {150, 300}}, // speed2 rounds to 1.00
    };
    for (const auto& c : cases) {
        PlayState::SONG = chart({{true, {Dynamic::array({1000, 2, c.sustain})}}}, c.speed);
        auto play = start();
        auto p = pieces(*play);
        ASSERT_EQ(p.size(), c.times.size()) << c.sustain;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i]->strumTime - 1000, c.times[i], 1e-9) << c.sustain << " piece " << i;
            EXPECT_EQ(p[i]->noteData, 2);
            EXPECT_TRUE(p[i]->mustPress);
            std::string anim = p[i]->animation.name();
            // The last piece, and no other, wears the end animation.
            EXPECT_EQ(endsWith(anim, "end"), i + 1 == p.size()) << anim;
        }
        if (!p.empty()) {
            // The chain starts at the head: the first piece names it as its previous note.
            EXPECT_EQ(p.front()->prevNote(), heads(*play).front());
        }
    }
}

// The lane is cut to a whole number and taken modulo 4, and lanes from 4 up belong to the side the
// section does not name. So 9 becomes 1 on the other side, and 4.7 becomes 4, then 0.
TEST_F(GenerateSong, LanesFoldIntoFourAndTheUpperHalfIsTheOtherSide) {
    struct Case {
        bool mustHit;
        double lane;
        int noteData;
        bool player;
    } cases[] = {
        {true, 1, 1, true},   {true, 5, 1, false}, {false, 5, 1, true},
        {false, 3, 3, false}, {true, 9, 1, false}, {true, 4.7, 0, false},
    };
    for (const auto& c : cases) {
        PlayState::SONG = chart({{c.mustHit, {Dynamic::array({0, c.lane, 0})}}});
        auto play = start();
        ASSERT_EQ(play->unspawnNotes.size(), 1u) << c.lane;
        const auto& n = *play->unspawnNotes[0];
        EXPECT_EQ(n.noteData, c.noteData) << c.lane;
        EXPECT_EQ(n.mustPress, c.player) << c.lane;
        // Each note stands over its receptor's column.
        double column = 42 + 50 + 112 * c.noteData + (c.player ? 640 : 0);
        // offsetX is the note's own shift from its column and is taken off first. For lane 5 in an
        // opponent section the column is 42 + 50 + 112 + 640 = 844.
        EXPECT_NEAR(n.x - n.offsetX, column, 1e-9) << c.lane;
    }
}

// A number is an index into the known types: 3 gives the same result as writing "Hurt Note". An
// index outside them, 9 or -1, gives no type at all (nullopt), which differs from the result for 0
// or null.
TEST_F(GenerateSong, NoteTypesByNameOrByNumber) {
    struct Case {
        Dynamic type;
        std::optional<std::string> want;
    } cases[] = {
        {3, "Hurt Note"}, {9, std::nullopt}, {"Hurt Note", "Hurt Note"},
        {Dynamic(), ""},  {0, ""},           {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        PlayState::SONG = chart({{true, {Dynamic::array({0, 0, 0, c.type})}}});
        auto play = start();
        ASSERT_EQ(play->unspawnNotes.size(), 1u);
        EXPECT_EQ(play->unspawnNotes[0]->noteType(), c.want) << c.type.toString();
    }
}

TEST_F(GenerateSong, EventsAreSortedByTheTimeTheyFire) {
    PlayState::SONG = chart(
        {{true,
          {Dynamic::array({10000, -1, "Kill Henchmen", "", ""}), Dynamic::array({9800, -1, "Hey!", "", ""}),
           Dynamic::array({9800, -1, "Second", "", ""}), Dynamic::array({50}), Dynamic::array({0, 1, 0})}}});
    auto play = start();
    std::vector<std::string> names;
    for (const auto& e : play->eventNotes)
        names.push_back(e[2].asString());
    // 9720 for the henchmen (280 ms early), then the two at 9800 in chart order, then the laneless entry.
    ASSERT_EQ(names.size(), 4u);
    // The entry that holds just the time 50 counts as an event too and comes first, as the
    // earliest; its missing name reads as blank.
    EXPECT_EQ(names[0], "");
    EXPECT_EQ(names[1], "Kill Henchmen");
    // Equal times must keep their chart order, so the sort has to be a stable one.
    EXPECT_EQ(names[2], "Hey!");
    EXPECT_EQ(names[3], "Second");
    EXPECT_EQ(play->eventNotes[1].size(), 5u);
    // Of the five chart entries, just the one in lane 1 becomes a note.
    EXPECT_EQ(play->unspawnNotes.size(), 1u);
}

TEST_F(GenerateSong, EventTimesCarryTheNoteOffset) {
    // Set before start(), because the offset is added while the chart is being turned into notes
    // and events. Both move from 1000 to 1025, so they stay in step with each other.
    ClientPrefs::noteOffset = 25;
    PlayState::SONG =
        chart({{true, {Dynamic::array({1000, -1, "Hey!", "BF", "1"}), Dynamic::array({1000, 0, 0})}}});
    auto play = start();
    ASSERT_EQ(play->eventNotes.size(), 1u);
    EXPECT_DOUBLE_EQ(play->eventNotes[0][0].asFloat(), 1025);
    EXPECT_DOUBLE_EQ(play->unspawnNotes[0]->strumTime, 1025);
}

// Numbers count as words here: 0 is the opponent, 1 and 2 the girlfriend. Null falls to the
// player, and "0x1" is not read as 1 but ends up with the opponent.
TEST_F(GenerateSong, ChangeCharacterPreloadsIntoTheSlotItsWordNames) {
    struct Case {
        Dynamic word;
        int slot; // 0 player, 1 opponent, 2 girlfriend
    } cases[] = {
        {"GF", 2},       {"girlfriend", 2}, {"1", 2},  {"2", 2},   {"dad", 1},
        {"Opponent", 1}, {"0", 1},          {"BF", 0}, {"0x1", 1}, {Dynamic(), 0},
    };
    for (const auto& c : cases) {
        PlayState::SONG = chart({{true, {Dynamic::array({500, -1, "Change Character", c.word, "pocho"})}}});
        auto play = start();
        // The first place stays null and must not be followed: the player's map is looked up
        // separately, through inPlayer.
        const std::map<std::string, std::shared_ptr<Character>>* maps[] = {nullptr, &play->dadMap,
                                                                           &play->gfMap};
        // The song has not reached the event at 500 ms, so a character found here was put there by
        // loading and not by the event.
        bool inPlayer = play->boyfriendMap.count("pocho") > 0;
        EXPECT_EQ(inPlayer, c.slot == 0) << c.word.toString();
        EXPECT_EQ(maps[1]->count("pocho") > 0, c.slot == 1) << c.word.toString();
        EXPECT_EQ(maps[2]->count("pocho") > 0, c.slot == 2) << c.word.toString();
    }
}

TEST_F(GenerateSong, SpeedChangesStretchOnlyTheMiddlePiecesOfHolds) {
    PlayState::SONG = chart({{true, {Dynamic::array({1000, 0, 600}), Dynamic::array({5000, 1, 300})}}});
    auto play = start();
    std::vector<double> before;
    for (const auto& n : play->unspawnNotes)
        before.push_back(n->scale.y);
    // The stretch is the new speed over the old one, here 2 / 1. Heads and end pieces keep their
    // height, as only the pieces between them have to fill a longer gap.
    play->set_songSpeed(2);
    for (size_t i = 0; i < play->unspawnNotes.size(); ++i) {
        const auto& n = play->unspawnNotes[i];
        bool middle = n->isSustainNote && !endsWith(n->animation.name(), "end");
        EXPECT_DOUBLE_EQ(n->scale.y, before[i] * (middle ? 2 : 1)) << i;
    }
    EXPECT_DOUBLE_EQ(play->songSpeed, 2);
}

TEST_F(GenerateSong, ASpeedOfZeroOrLessBecomesTheSmallestPlayableOne) {
    // NaN fails every ordinary comparison, so a plain test for "zero or less" would let it
    // through.
    for (double speed : {0.0, -3.0, std::nan("")}) {
        PlayState::SONG = chart({{true, {Dynamic::array({1000, 0, 300})}}}, speed);
        auto play = start();
        EXPECT_DOUBLE_EQ(play->songSpeed, 0.01);
        // At 0.01 the first piece lies 15 s after its head: past this short song's end, so it is cut.
        EXPECT_LE(pieces(*play).size(), 3u);
        // Piece times and heights depend on the speed; dividing by an uncorrected 0 would make
        // them infinite.
        for (const auto& p : pieces(*play))
            EXPECT_TRUE(std::isfinite(p->strumTime) && std::isfinite(p->scale.y));
    }
}

TEST_F(GenerateSong, ACorruptSustainIsCutAtTheSongsEnd) {
    // Uncut, this sustain would ask for more than six billion pieces of 150 ms.
    PlayState::SONG = chart({{true, {Dynamic::array({1000, 0, 1e12})}}});
    auto play = start();
    // No instrumental: the song lasts to its last note plus a second; one step more may hold.
    EXPECT_LE(play->unspawnNotes.size(), size_t(2000 / 150 + 3));
    EXPECT_TRUE(traced("held notes cut"));
    EXPECT_TRUE(traced("Missing instrumental: "));
}

TEST_F(GenerateSong, KillNotesEmptiesEverything) {
    PlayState::SONG =
        chart({{true, {Dynamic::array({0, 0, 300}), Dynamic::array({100, -1, "Hey!", "", ""})}}});
    auto play = start();
    // Holding the pointer keeps the object alive after both lists let go of it, so its destroyed
    // mark can still be read.
    auto spawned = play->unspawnNotes.front();
    // Puts the note among the live ones as well, so that KillNotes has something to clear in both
    // places.
    play->notes->add(spawned);
    play->KillNotes();
    EXPECT_TRUE(play->unspawnNotes.empty());
    EXPECT_TRUE(play->eventNotes.empty());
    EXPECT_EQ(play->notes->length(), 0);
    EXPECT_TRUE(spawned->isDestroyed());
    play->KillNotes(); // nothing left: harmless
}

namespace {
using EventsFile = TempFolderFixture;
}

TEST_F(EventsFile, KeepsOnlyItsNegativeLanesAndGoesFirstAmongEquals) {
    // Must exist before start(), which looks it up under the song's name in lower case with a
    // dash. The lane decides what is kept: 0 and the text "x" are dropped, -1 stays.
    write("mods/data/test-song/events.json",
          R"({"song": {"song": "Test Song", "notes": [{"sectionNotes": [
                [100, 0, 0], [200, -1, "FromFile", "a", "b"], [300, "x", "Text lane"]]}]}})");
    PlayState::SONG =
        chart({{true, {Dynamic::array({100, 0, 0}), Dynamic::array({200, -1, "FromChart", "", ""})}}});
    auto play = start();
    std::vector<std::string> names;
    for (const auto& e : play->eventNotes)
        names.push_back(e[2].asString());
    // Both events are at 200 ms, so this order shows that the file's entries go ahead of the
    // chart's.
    EXPECT_EQ(names, (std::vector<std::string>{"FromFile", "FromChart"}));
    EXPECT_EQ(play->unspawnNotes.size(), 1u); // the file's lane-0 entry is no note either
}

TEST_F(GenerateSong, WithoutItsFilesASongRunsToItsLastEntryInSilence) {
    PlayState::SONG =
        chart({{true, {Dynamic::array({1000, 0, 0}), Dynamic::array({3000, -1, "Hey!", "", ""})}}});
    PlayState::SONG.set("needsVoices", true); // but there are none for this song
    auto play = start();
    EXPECT_TRUE(traced("Missing instrumental: "));
    EXPECT_FALSE(play->vocals->buffer()); // counts as no vocals
    // The countdown lasts five beats. crochet is in milliseconds, hence the division by 1000 for
    // run(); the extra 0.1 s carries the song past its start.
    run(5 * Conductor::crochet / 1000 + 0.1);
    ASSERT_FALSE(play->startingSong);
    // The event at 3000 counts as the last entry although the last note is at 1000, so the length
    // is 3000 + 1000.
    EXPECT_DOUBLE_EQ(play->songLength, 4000); // the last entry plus a second
}
