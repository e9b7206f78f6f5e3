/*
 * Checks how text is turned into letter sprites: which atlas frame a character picks, where its
 * letter stands, and when typed letters appear. The fixture writes an atlas that holds a frame for
 * each prefix the tables can produce, then starts a headless game whose frames drive the timers.
 * Untyped text is laid out in the constructor, and so is typed text with a speed of 0, so those
 * tests read positions at once. The others step the game by small frames and count the letters
 * placed so far.
 */
#include "shell/Alphabet.h"
#include "AtlasFixture.h"
#include "GameState.h"
#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

using K = AlphaCharacter::Kind;

namespace {
// Every prefix of both styles, each with its own size so that widths tell letters apart.
struct AlphabetFixture : ::testing::Test {
    talvi::test::TempWorkDir dir;
    std::unique_ptr<talvi::test::HeadlessGame> game;
    void SetUp() override {
        std::vector<std::pair<std::string, std::pair<int, int>>> frames;
        int i = 0;
        auto addAll = [&](const std::string& table, K kind) {
            for (char c : table) {
                std::string ch(1, c);
                // For digits and symbols the upper case is the same character, so the second
                // variant adds no prefix of its own.
                std::string variants[] = {ch, std::string(1, char(std::toupper(c)))};
                for (const auto& v : variants)
                    for (bool bold : {false, true}) {
                        auto p = AlphaCharacter::prefixFor(v, kind, bold);
                        bool seen = false;
                        for (auto& f : frames)
                            seen |= f.first == p;
                        // Both cases of a letter share one bold prefix, so repeats are dropped and
                        // i counts just the frames kept. Widths repeat after 7 frames and heights
                        // after 5: frame 8 is 23 wide and 52 high.
                        if (!seen) frames.push_back({p, {20 + (i % 7) * 3, 40 + (i % 5) * 4}}), ++i;
                    }
            }
        };
        addAll(AlphaCharacter::alphabet, K::Letter);
        addAll(AlphaCharacter::numbers, K::Number);
        addAll(AlphaCharacter::symbols, K::Symbol);
        shelltest::writeAtlas(dir, "alphabet", frames);
        talvi::test::resetGameState();
        game = std::make_unique<talvi::test::HeadlessGame>(nullptr, 100);
        game->frame(0.01); // the first screen is made (a switch clears the timers)
    }
    void TearDown() override {
        game.reset();
        talvi::test::resetGameState();
    }
    // A letter without a frame gives an empty name, which fails a prefix comparison instead of
    // crashing the test.
    static std::string frameName(const AlphaCharacter& c) {
        return c.frame() ? c.frame()->name : std::string();
    }
};
} // namespace

TEST(AlphaKinds, CharactersAndPrefixes) {
    struct Case {
        std::string ch;
        K kind;
        std::string plain, bold;
    };
    // The last row is one character of two UTF-8 bytes; like blanks and unlisted signs it has no
    // kind and no prefix.
    const Case cases[] = {
        {"a", K::Letter, "a lowercase", "A bold"},
        {"A", K::Letter, "A capital", "A bold"},
        {"7", K::Number, "7", "bold7"},
        {"!", K::Symbol, "exclamation point", "EXCLAMATION POINT bold"},
        {"#", K::Symbol, "hashtag", "bold #"},
        {"'", K::Symbol, "apostraphie", "APOSTRAPHIE bold"},
        {",", K::Symbol, "comma", "bold ,"},
        {".", K::Symbol, "period", "PERIOD bold"},
        {"?", K::Symbol, "question mark", "QUESTION MARK bold"},
        {"(", K::Symbol, "(", "bold ("},
        {")", K::Symbol, ")", "bold )"},
        {"_", K::Symbol, "_", "bold _"},
        {" ", K::None, "", ""},
        {"\t", K::None, "", ""},
        {"&", K::None, "", ""},
        {"\xc3\xa9", K::None, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlphaCharacter::kindOf(c.ch), c.kind) << c.ch;
        // The prefix is asked with the expected kind, not with the result of kindOf, so an error
        // in one does not hide an error in the other.
        EXPECT_EQ(AlphaCharacter::prefixFor(c.ch, c.kind, false), c.plain) << c.ch;
        EXPECT_EQ(AlphaCharacter::prefixFor(c.ch, c.kind, true), c.bold) << c.ch;
    }
    EXPECT_EQ(AlphaCharacter::symbols.size(), 25u);
}

// The space makes no sprite, which is why five characters give four letters; it shows up as a gap
// of 40 before the 9.
TEST_F(AlphabetFixture, BoldTextPlacement) {
    Alphabet text(0, 0, "Hi 9!", true);
    ASSERT_EQ(text.lettersArray.size(), 4u);
    const char* prefixes[] = {"H bold", "I bold", "bold9", "EXCLAMATION POINT bold"};
    // Searching backwards from position 0 is a starts-with test, so whatever follows the prefix in
    // the frame name does not matter.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frameName(*text.lettersArray[i]).rfind(prefixes[i], 0), 0u) << i;
    auto& h = *text.lettersArray[0];
    auto& iLetter = *text.lettersArray[1];
    auto& nine = *text.lettersArray[2];
    EXPECT_DOUBLE_EQ(iLetter.x, h.x + h.width);
    EXPECT_DOUBLE_EQ(nine.x, iLetter.x + iLetter.width + 40);
    EXPECT_DOUBLE_EQ(h.y, 0); // bold letters keep their y
    EXPECT_TRUE(text.finishedText);
}

// In bold text an underscore is a gap of 40, just like a space; in plain text it is drawn as a
// letter. The gap grows with the text size, so two leading spaces at size 2 take 2 * 40 * 2 = 160.
TEST_F(AlphabetFixture, UnderscoresAndSpacing) {
    Alphabet bold(0, 0, "a_b", true);
    ASSERT_EQ(bold.lettersArray.size(), 2u);
    EXPECT_DOUBLE_EQ(bold.lettersArray[1]->x, bold.lettersArray[0]->x + bold.lettersArray[0]->width + 40);
    Alphabet plain(0, 0, "a_b", false);
    ASSERT_EQ(plain.lettersArray.size(), 3u);
    EXPECT_EQ(frameName(*plain.lettersArray[1]).rfind("_", 0), 0u);
    EXPECT_DOUBLE_EQ(plain.lettersArray[2]->x, plain.lettersArray[1]->x + plain.lettersArray[1]->width);
    Alphabet indented(0, 0, "  a", true, false, 0.05, 2);
    EXPECT_DOUBLE_EQ(indented.lettersArray[0]->x, 160); // two leading spaces at text size 2
}

// Plain letters are aligned by their lower edge at 110, so a frame 44 high stands at y 66 and one
// 56 high at y 54. The hyphen ends 16 higher and the apostrophe 20 higher.
TEST_F(AlphabetFixture, PlainLettersStandOnTheLine) {
    Alphabet text(0, 0, "Ab-'", false);
    ASSERT_EQ(text.lettersArray.size(), 4u);
    EXPECT_EQ(frameName(*text.lettersArray[0]).rfind("A capital", 0), 0u);
    EXPECT_EQ(frameName(*text.lettersArray[1]).rfind("b lowercase", 0), 0u);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(text.lettersArray[i]->y + text.lettersArray[i]->height, 110);
    EXPECT_DOUBLE_EQ(text.lettersArray[2]->y + text.lettersArray[2]->height, 110 - 16);
    EXPECT_DOUBLE_EQ(text.lettersArray[3]->y + text.lettersArray[3]->height, 110 - 20);
}

TEST_F(AlphabetFixture, BoldSymbolNudges) {
    struct Case {
        std::string symbol;
        double size, dx, dy;
        double offsetX; // NAN: not fixed
    };
    // The nudges scale with the text size: the closing bracket moves by -20 and -5 at size 1 and
    // by twice that at size 2. With the text at 0, 0 a letter's position is the nudge itself.
    const Case cases[] = {
        {")", 2, -40, -10, 24}, {")", 1, -20, -5, 12}, {"(", 1, -65, -5, -58},
        {"'", 1, 0, -20, NAN},  {"-", 2, 0, 40, NAN},  {".", 1, 5, 45, NAN},
    };
    for (const auto& c : cases) {
        Alphabet text(0, 0, c.symbol, true, false, 0.05, c.size);
        ASSERT_EQ(text.lettersArray.size(), 1u) << c.symbol;
        auto& l = *text.lettersArray[0];
        EXPECT_DOUBLE_EQ(l.x, c.dx) << c.symbol;
        EXPECT_DOUBLE_EQ(l.y, c.dy) << c.symbol;
        // NAN equals nothing, not even itself, so the rows without a fixed offset need isnan to be
        // left out.
        if (!std::isnan(c.offsetX)) {
            EXPECT_DOUBLE_EQ(l.offset.x, c.offsetX) << c.symbol;
        }
    }
}

TEST_F(AlphabetFixture, GroupPositionAndChangeText) {
    Alphabet text(100, 50, "ab", true);
    ASSERT_EQ(text.lettersArray.size(), 2u);
    EXPECT_DOUBLE_EQ(text.lettersArray[0]->x, 100);
    EXPECT_DOUBLE_EQ(text.lettersArray[1]->x, 100 + text.lettersArray[0]->width);
    // The old letters are replaced, not added to, and the new ones start again at the position of
    // the group.
    text.changeText("cde");
    ASSERT_EQ(text.lettersArray.size(), 3u);
    EXPECT_DOUBLE_EQ(text.lettersArray[0]->x, 100);
    EXPECT_EQ(text.length(), 3);
    // An empty text has nothing left to place, so it counts as finished straight away, both here
    // and from the constructor.
    text.changeText("");
    EXPECT_TRUE(text.lettersArray.empty());
    EXPECT_TRUE(text.finishedText);
    Alphabet empty(0, 0, "");
    EXPECT_TRUE(empty.finishedText);
}

// With a speed of 0 the letters are there without a single game frame. Typed text has a layout of
// its own: a margin of 90, rows 55 apart starting at 55, and 3 between letters. A backslash
// followed by n breaks the row, so "c" lands at 90, 110.
TEST_F(AlphabetFixture, TypedAtOnceLayout) {
    Alphabet bold(0, 0, "ab\\ncd", true, true, 0);
    ASSERT_EQ(bold.lettersArray.size(), 4u);
    auto& a = *bold.lettersArray[0];
    auto& b = *bold.lettersArray[1];
    auto& c = *bold.lettersArray[2];
    EXPECT_DOUBLE_EQ(a.x, 90);
    EXPECT_DOUBLE_EQ(a.y, 55);
    EXPECT_DOUBLE_EQ(b.x, 90 + a.width + 3);
    EXPECT_DOUBLE_EQ(c.x, 90); // a new row starts at the margin
    EXPECT_DOUBLE_EQ(c.y, 110);
    EXPECT_EQ(c.row, 1);
    Alphabet plain(0, 0, "a b\nc", false, true, 0);
    ASSERT_EQ(plain.lettersArray.size(), 3u); // a real line feed is not drawn
    // A space in plain typed text adds 20 to the usual 3, half of what a bold gap takes in untyped
    // text.
    EXPECT_DOUBLE_EQ(plain.lettersArray[1]->x, 90 + plain.lettersArray[0]->width + 3 + 20);
    Alphabet tall(0, 100, "a\\nb\\nc\\nd", true, true, 0);
    EXPECT_DOUBLE_EQ(tall.y, 100 - 24); // once, on reaching the third row
    EXPECT_EQ(tall.lettersArray[3]->row, 3);
}

TEST_F(AlphabetFixture, TypedTextWrapsAtASpace) {
    std::string line;
    while (line.size() < 60)
        line += "mmmm ";
    // Twelve words of four letters are too wide for one row, so a break has to come without any
    // break mark in the text.
    Alphabet text(0, 0, line, true, true, 0);
    int rows = 0;
    for (auto& l : text.lettersArray)
        rows = std::max(rows, l->row);
    EXPECT_GE(rows, 1);
    for (auto& l : text.lettersArray) {
        if (l->row == 0) {
            // A row ends at a space, so a word begun before the limit may run past it; the 200
            // leaves room for that.
            EXPECT_LT(l->x - 90, FlxG::width * 0.65 + 200);
        }
    }
}

TEST_F(AlphabetFixture, TypingTimeline) {
    // The text is not added to a screen; running the game moves its timer all the same.
    auto text = std::make_shared<Alphabet>(0, 0, "a\\nb c", true, true, 0.05);
    struct Check {
        double at;
        size_t letters;
    };
    // 0.1 s wait, then one character position per 0.05 s: a | break+b | space | c.
    const Check checks[] = {{0.13, 0}, {0.17, 1}, {0.22, 2}, {0.27, 2}, {0.32, 3}};
    double now = 0;
    for (const auto& c : checks) {
        // Sums of 0.01 drift a little; without the tolerance the loop could run one frame too
        // many.
        while (now + 1e-9 < c.at) {
            game->frame(0.01);
            now += 0.01;
        }
        EXPECT_EQ(text->lettersArray.size(), c.letters) << c.at;
    }
    EXPECT_TRUE(text->finishedText);
    EXPECT_FALSE(text->typeTimer);
}

TEST_F(AlphabetFixture, KillingTheTimerStopsTyping) {
    auto text = std::make_shared<Alphabet>(0, 0, "abcdef", true, true, 0.05);
    // After 0.2 s about two of the six letters stand. The further 0.3 s would be enough for the
    // rest, so an unchanged count shows that the timer is dead, and the text stays unfinished.
    game->frames(20, 0.01);
    size_t placed = text->lettersArray.size();
    text->killTheTimer();
    game->frames(30, 0.01);
    EXPECT_EQ(text->lettersArray.size(), placed);
    EXPECT_FALSE(text->finishedText);
    text.reset(); // a text dropped while a timer exists must not be reached by it
    game->frames(5, 0.01);
}

// Retyping stops the typing of the old text: the new one starts afresh at its own pace.
TEST_F(AlphabetFixture, ChangingTypedTextRetypesOnlyTheNewText) {
    auto text = std::make_shared<Alphabet>(0, 0, "abcdefgh", true, true, 0.05);
    game->frames(20, 0.01); // some of the old letters placed
    ASSERT_FALSE(text->finishedText);
    text->changeText("xy");
    game->frames(10, 0.01); // the new text waits its 0.1 s like any typed text
    EXPECT_TRUE(text->lettersArray.empty());
    // The old text would have been done within this time too. Two letters that read X and Y
    // therefore show that none of its steps ran on.
    game->frames(50, 0.01);
    EXPECT_TRUE(text->finishedText);
    ASSERT_EQ(text->lettersArray.size(), 2u);
    EXPECT_EQ(frameName(*text->lettersArray[0]).rfind("X bold", 0), 0u);
    EXPECT_EQ(frameName(*text->lettersArray[1]).rfind("Y bold", 0), 0u);
    EXPECT_FALSE(text->typeTimer);
}

TEST_F(AlphabetFixture, MenuRowEasing) {
    Alphabet row(0, 0, "abc", true);
    row.isMenuItem = true;
    row.targetY = 2;
    row.update(1.0 / 120);
    // The target is 345.6 + 312 = 657.6. One frame of 1/120 s covers 9.6 / 120 = 0.08 of the way,
    // so the row moves from 0 to about 52.6, while x is centred at once without easing.
    double target = 0.48 * 720 + 312;
    EXPECT_NEAR(row.y, target * 0.08, 1e-9);
    EXPECT_NEAR(row.x, (FlxG::width - row.width) / 2, 1e-9);
    row.update(0.2); // at or above 1/9.6 s it jumps
    // 0.2 s would give a share of 1.92; it is held at 1, so the row lands on the target instead of
    // shooting past it.
    EXPECT_NEAR(row.y, target, 1e-9);
    // A forced x takes the place of centring, and the letters move along with the row.
    row.forceX = 30;
    row.update(0.01);
    EXPECT_DOUBLE_EQ(row.x, 30);
    EXPECT_DOUBLE_EQ(row.lettersArray[0]->x, 30);
}
