// Names the screens ask for that are not files of the table: font family names.
#include "PackFixture.h"

#include "engine/display/FlxText.h"

#include <gtest/gtest.h>

using namespace packtest;

TEST(ContentPackScreens, FontFamiliesMapToThePackFonts) {
    struct Case {
        const char* family;
        const char* file;
        const char* askedBy;
    };
    // Each family is resolved twice, once by the static lookup and once by setFormat on a live
    // text, and both must give the same file.
    const Case cases[] = {
        {"VCR OSD Mono", "assets/fonts/vcr.ttf",
         "the flashing-lights warning, the main menu's version lines, the editors' texts"},
        {"Pixel Arial 11 Bold", "assets/fonts/pixel.otf", "the school intro's dialogue box"},
        {"Vividly Regular", "assets/fonts/Vividly-Regular.ttf", "the story menu's score and week title"},
    };
    for (const auto& c : cases) {
        // Names the screen that would show the wrong font when a case fails.
        SCOPED_TRACE(c.askedBy);
        std::string file = FlxText::fontFileFor(c.family);
        EXPECT_EQ(file, c.file) << c.family;
        FlxText text(0, 0, 0, "Talvi", 16);
        text.setFormat(c.family, 16);
        EXPECT_EQ(text.fontFile(), c.file) << c.family;
        // A width above zero shows that the font really measured the glyphs.
        EXPECT_GT(text.textWidth(), 0);
    }
}
