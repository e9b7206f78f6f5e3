// Laying text out into lines: wrapping at spaces, and the font a name stands for following a reload.
#include "HeadlessGame.h"
#include "engine/display/FlxText.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

// A field 1 pixel wide breaks at every space it can; a wide one at none.
TEST(TextLayout, WrapsAtSpacesAndKeepsWhatALineHolds) {
    talvi::test::HeadlessGame game;
    struct Row {
        const char* text;
        double field;
        Lines lines;
    };
    for (const auto& row : {
             Row{"one two three", 1, {"one", "two", "three"}},
             Row{"a  b", 1, {"a", "b"}},    // the blank between two spaces starts no line
             Row{"a  b", 2000, {"a  b"}},   // inside a line both spaces stay
             Row{"  lead", 2000, {"lead"}}, // spaces before a line's first word go
             Row{"trail ", 1, {"trail"}},   // a space at the end makes no line
             Row{"x\n\ny\r\nz", 1, {"x", "", "y", "z"}}, Row{"", 1, {""}},
             Row{"averyveryverylongword", 1, {"averyveryverylongword"}}, // a word too long overflows
         }) {
        auto t = std::make_shared<FlxText>(0, 0, row.field, row.text, 16);
        EXPECT_EQ(t->lines(), row.lines) << '"' << row.text << "\" in " << row.field;
    }
}

TEST(TextLayout, FewerLinesAfterMoreLeaveNoneBehind) {
    talvi::test::HeadlessGame game;
    auto t = std::make_shared<FlxText>(0, 0, 1, "first second third", 16);
    ASSERT_EQ(t->lines().size(), 3u);
    const double tall = t->height;
    t->setText("only");
    EXPECT_EQ(t->lines(), Lines{"only"});
    EXPECT_LT(t->height, tall);
    t->setText("x y");
    EXPECT_EQ(t->lines(), (Lines{"x", "y"}));
}

// A font file that appears later (a mod installed meanwhile) is taken once the folders are read again.
TEST(TextLayout, AFontFoundAfterAReloadIsUsed) {
    talvi::test::HeadlessGame game;
    talvi::setTraceSink([](const std::string&) {}); // the missing font is reported
    const auto dir = std::filesystem::temp_directory_path() / "talvi-text-layout-font";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string font = (dir / "late.ttf").string();

    auto t = std::make_shared<FlxText>(0, 0, 0, "x", 12);
    t->setFont(font);
    EXPECT_EQ(t->fontFile(), FlxText::defaultFont());
    std::filesystem::copy_file(FlxText::defaultFont(), font);
    talvi::files::invalidate();
    t->setText("y");
    EXPECT_EQ(t->fontFile(), font);

    std::filesystem::remove(font);
    talvi::files::invalidate();
    t->setText("z");
    EXPECT_EQ(t->fontFile(), FlxText::defaultFont());
    std::filesystem::remove_all(dir);
    talvi::setTraceSink(nullptr);
}
} // namespace
