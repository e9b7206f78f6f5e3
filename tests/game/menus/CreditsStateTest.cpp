/*
 * Follows credits from their text format to what a key press on the screen does. The first two
 * tests call the static row and colour parsers directly; the others open the screen through
 * CreditsTest and read its public fields, the recorded sounds and the links it opened. Rows of mod
 * files stand before the built-in ones, so files must be written before open(). Titles and blank
 * rows share the list with the entries, which is why selection indexes jump.
 */
#include "MenuFixture.h"

#include "engine/display/FlxText.h"
#include "engine/tween/ColorTween.h"
#include "menus/CreditsState.h"
#include "menus/MainMenuState.h"
#include "shell/Alphabet.h"
#include "shell/AttachedSprite.h"

using Rows = std::vector<CreditsEntry>;

// A row is split at "::", and a typed backslash-n inside a field becomes a real line break. The
// text after the last newline counts as a row too, so a final newline, or an empty text, yields
// {""}. A carriage return stays in its field.
TEST(CreditsRows, LinesFieldsAndFolders) {
    EXPECT_EQ(CreditsState::readRows("Name::ic::one\\ntwo::https://x.org::FF0000\n", "modA"),
              (Rows{{"Name", "ic", "one\ntwo", "https://x.org", "FF0000", "modA"}, {""}}));
    EXPECT_EQ(CreditsState::readRows("Title\n\nA::b::c::d\r\nE::f::g::h::i"),
              (Rows{{"Title"}, {""}, {"A", "b", "c", "d\r"}, {"E", "f", "g", "h", "i"}}));
    EXPECT_EQ(CreditsState::readRows(""), (Rows{{""}}));
}

// Without a 0x prefix, FF is put before the digits instead of into a fixed alpha byte: "12zz"
// reads as FF12 and stops at the z. With the prefix the number is taken as written, so 0x1234 has
// zero alpha. A field without a leading hex digit gives 0.
TEST(CreditsRows, Colours) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"FF0000", 0xFFFF0000},
        {"6fa8ff", 0xFF6FA8FF},
        {"0x80112233", 0x80112233},
        {"0x1234", 0x1234},
        {"12zz", 0xFF12},
        {"", 0},
        {"zz", 0},
        {"0x", 0},
    };
    for (const auto& [field, colour] : cases)
        EXPECT_EQ(uint32_t(CreditsState::parseColor(field)), colour) << field;
}

class CreditsTest : public MenuTest {
  public:
    std::shared_ptr<CreditsState> open() {
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        return start<CreditsState>();
    }
};

// Row 0 is a title, so opening moves on to row 1, and that move plays the scroll sound once.
TEST_F(CreditsTest, BuiltInRowsOpenOnTheFirstEntry) {
    auto menu = open();
    ASSERT_EQ(menu->creditsStuff.size(), 44u);
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_EQ(menu->creditsStuff[43][1], "ploma");
    EXPECT_EQ(menu->iconArray.size(), 29u);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    EXPECT_EQ(menu->descText->text(), menu->creditsStuff[1][2]);
    // The background holds RGB only, so the parsed alpha is masked off before comparing.
    EXPECT_EQ(menu->bg->color, uint32_t(CreditsState::parseColor(menu->creditsStuff[1][4])) & 0xFFFFFF);
    EXPECT_FALSE(menu->colorTween); // the first tint comes without a fade
    EXPECT_TRUE(menu->grpOptions->members[0]->isBold);
    EXPECT_FALSE(menu->grpOptions->members[1]->isBold);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[1]->x, menu->grpOptions->members[1]->forceX);
    EXPECT_TRUE(Paths::currentModDirectory.empty());
}

// UP from row 1 meets the title at 0 and wraps to 43. Of the seven DOWN presses, six reach row 7
// and the last one passes 8 and 9 to land on 10.
TEST_F(CreditsTest, SelectionWrapsAndSkipsTitlesAndBlanks) {
    auto menu = open();
    press(FlxKey::UP);
    EXPECT_EQ(menu->curSelected, 43);
    press(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 1);
    for (int i = 0; i < 7; ++i)
        press(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 10); // past the blank row and the second title
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[10]->alpha.get(), 1);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[11]->alpha.get(), 0.6);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[9]->alpha.get(), 1); // a title keeps its alpha
}

// The last row counts ENTER presses instead of opening its link. Press 87 resets the count to 0
// and opens the link once; the next press starts again from 1.
TEST_F(CreditsTest, HiddenEntryCountsToEightySeven) {
    auto menu = open();
    press(FlxKey::UP);
    ASSERT_EQ(menu->curSelected, 43);
    for (int i = 0; i < 86; ++i)
        press(FlxKey::ENTER);
    EXPECT_EQ(menu->clickploma, 86);
    EXPECT_TRUE(urls->opened.empty());
    press(FlxKey::ENTER);
    EXPECT_EQ(menu->clickploma, 0);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_NE(urls->opened[0].find(menu->creditsStuff[43][3]), std::string::npos);
    press(FlxKey::ENTER);
    EXPECT_EQ(menu->clickploma, 1);
    EXPECT_EQ(urls->opened.size(), 1u);
    EXPECT_GE(sounds("plom"), 1);
}

TEST_F(CreditsTest, ModRowsComeFirstAndMissingFieldsReadEmpty) {
    write("mods/modA/data/credits.txt", "Mod Team\nSolo::ic\nCR::ic::desc::https://cr.example\r\n");
    write("mods/modB/data/credits.txt", "Full::ic::Two\\nlines::https://full.example::00FF00\n");
    auto menu = open();
    // The first file gives three rows, a blank from its final newline and a blank separator, 5 in
    // all; the second gives 1 + 2 = 3. Its entry therefore sits at index 5.
    ASSERT_EQ(menu->creditsStuff.size(), 44u + 5 + 3);
    EXPECT_EQ(menu->creditsStuff[4], CreditsEntry{""});
    EXPECT_EQ(menu->creditsStuff[5],
              (CreditsEntry{"Full", "ic", "Two\nlines", "https://full.example", "00FF00", "modB"}));
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_EQ(menu->descText->text(), "");
    EXPECT_EQ(menu->bg->color, 0u);
    press(FlxKey::ENTER);
    EXPECT_TRUE(urls->opened.empty());
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    ASSERT_EQ(urls->opened.size(), 1u);
    // The row ends in a carriage return, which must not reach the opened address.
    EXPECT_EQ(urls->opened[0], "https://cr.example");
    press(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 5);
    EXPECT_EQ(menu->descText->text(), "Two\nlines");
    EXPECT_EQ(uint32_t(menu->intendedColor), 0xFF00FF00);
}

TEST_F(CreditsTest, AnotherEntryCancelsTheRunningFadeAndBackCancelsToo) {
    auto menu = open();
    // The second title's first entry has another colour than the first block.
    for (int i = 0; i < 7; ++i)
        press(FlxKey::DOWN);
    // Holding the pointer keeps the fade available for inspection after the screen has replaced
    // it.
    auto first = menu->colorTween;
    ASSERT_TRUE(first);
    press(FlxKey::UP);
    EXPECT_TRUE(first->cancelled());
    ASSERT_TRUE(menu->colorTween);
    EXPECT_NE(menu->colorTween, first);
    auto second = menu->colorTween;
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(second->cancelled());
    EXPECT_EQ(sounds("cancelMenu"), 1);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
}

// With nothing to select, a search that only skipped rows would never end. It stops at -1, and
// ENTER must then not use that as an index.
TEST_F(CreditsTest, WithoutSelectableRowsTheSearchStops) {
    auto menu = open();
    menu->creditsStuff = {{"Only a title"}, {""}};
    menu->changeSelection(1);
    EXPECT_EQ(menu->curSelected, -1);
    press(FlxKey::ENTER);
    EXPECT_TRUE(urls->opened.empty());
}
