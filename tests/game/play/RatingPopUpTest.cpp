// The judgement and combo pop-up: digits, image keys, sizes, offsets, hiding, fades and reuse.
#include "play/RatingPopUp.h"
#include "PlayFixture.h"
#include "shell/Paths.h"

#include "engine/display/FlxSprite.h"

#include <algorithm>
#include <cmath>

using namespace playtest;

namespace {
// The images live in the shared library, as while a song plays.
class PopUp : public PlayFixture {
  public:
    void SetUp() override {
        PlayFixture::SetUp();
        Paths::setCurrentLevel("shared");
    }
};

// Stands in for the screen that owns the pop-ups: the first callback adds a sprite to `in`, the
// second takes it out. Both lambdas capture `this`, so a Screen must stay where it was built and
// not be copied or moved.
struct Screen {
    std::vector<std::shared_ptr<FlxSprite>> in;
    RatingPopUp popUps{[this](const std::shared_ptr<FlxSprite>& s) { in.push_back(s); },
                       [this](const std::shared_ptr<FlxSprite>& s) {
                           in.erase(std::remove(in.begin(), in.end(), s), in.end());
                       }};
    // Sprites and keys are matched by pointer, because `sprites()` also keeps sprites that have
    // left the screen; the result follows the order in which they were added.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& s : in)
            for (const auto& l : popUps.sprites())
                if (l.sprite == s) out.push_back(l.key);
        return out;
    }
};
} // namespace

TEST(PopUpDigits, ThreeAtLeastAndAFourthFromOneThousand) {
    struct Row {
        int combo;
        std::vector<int> digits;
    };
    // Only the last four digits count: 10000 leaves 0000, while 7 is padded to 007.
    for (const Row& r : {Row{0, {0, 0, 0}}, Row{7, {0, 0, 7}}, Row{10, {0, 1, 0}}, Row{999, {9, 9, 9}},
                         Row{1234, {1, 2, 3, 4}}, Row{10000, {0, 0, 0, 0}}}) {
        int d[4];
        const int n = RatingPopUp::digitsOf(r.combo, d);
        EXPECT_EQ(std::vector<int>(d, d + n), r.digits) << r.combo;
    }
}

TEST_F(PopUp, DigitsShowOnlyAtComboZeroOrFromTen) {
    talvi::test::HeadlessGame g;
    struct Row {
        int combo;
        std::vector<std::string> shown;
    };
    // Zero shows 000, but 1 and 9 show the judgement alone; from 10 on the digits follow it,
    // highest place first.
    for (const Row& r :
         {Row{1, {"sick"}}, Row{9, {"sick"}}, Row{10, {"sick", "num0", "num1", "num0"}},
          Row{1234, {"sick", "num1", "num2", "num3", "num4"}},
          Row{10000, {"sick", "num0", "num0", "num0", "num0"}}, Row{0, {"sick", "num0", "num0", "num0"}}}) {
        Screen screen;
        screen.popUps.show("sick", r.combo, {});
        EXPECT_EQ(screen.keys(), r.shown) << r.combo;
    }
}

TEST_F(PopUp, PlaceSizeAndPixelLook) {
    talvi::test::HeadlessGame g;
    for (bool pixel : {false, true}) {
        SCOPED_TRACE(pixel);
        Screen screen;
        RatingPopUp::Style style;
        style.pixel = pixel;
        style.comboOffset = {10, 20, 30, 40};
        screen.popUps.show("good", 12, style);
        // Combo 12 gives the digits 0, 1 and 2, so with the judgement there are four sprites and
        // `in[2]` is the middle digit.
        ASSERT_EQ(screen.in.size(), 4u);
        EXPECT_EQ(screen.keys()[0], pixel ? "pixelUI/good-pixel" : "good");
        EXPECT_EQ(screen.keys()[1], pixel ? "pixelUI/num0-pixel" : "num0");
        const auto& rating = *screen.in[0];
        const double ratingScale = pixel ? 6 * 0.85 : 0.7;
        EXPECT_EQ(rating.width, std::trunc(rating.frameWidth * ratingScale));
        EXPECT_DOUBLE_EQ(rating.x, 448 - 40 + 10);
        EXPECT_LT(rating.velocity.y, -139);
        EXPECT_DOUBLE_EQ(rating.acceleration.y, 550);
        const auto& digit = *screen.in[2];
        EXPECT_EQ(digit.width, std::trunc(digit.frameWidth * (pixel ? 6 : 0.5)));
        // The third offset value, 30, shifts the digits sideways: 448 + 43 - 90 + 30 = 431.
        EXPECT_DOUBLE_EQ(digit.x, 448 + 43 - 90 + 30);
        // The offsets' y values move the sprites up.
        EXPECT_DOUBLE_EQ(digit.y, (720 - digit.frameHeight) / 2.0 + 80 - 40);
    }
}

TEST_F(PopUp, HiddenSpritesKeepTheirScheduleAndSpritesAreReused) {
    talvi::test::HeadlessGame g;
    Screen screen;
    RatingPopUp::Style style;
    style.hidden = true;
    // A beat of 500 ms is 0.5 s. The updates below add up to 0.6, 0.71, 1.11 and 1.21 s, which lie
    // on either side of the judgement's end at 0.7 s and the digits' end at 1.2 s.
    style.crochet = 500;
    screen.popUps.show("bad", 15, style);
    ASSERT_EQ(screen.in.size(), 4u);
    for (const auto& s : screen.in)
        EXPECT_FALSE(s->visible);
    screen.popUps.update(0.5 + 0.1);
    EXPECT_EQ(screen.in.size(), 4u); // the rating fades
    screen.popUps.update(0.11);
    EXPECT_EQ(screen.in.size(), 3u); // one beat and 0.2 s: the rating is gone
    screen.popUps.update(0.4);
    EXPECT_EQ(screen.in.size(), 3u);
    screen.popUps.update(0.1);
    EXPECT_TRUE(screen.in.empty()); // two beats and 0.2 s: the digits too

    const auto before = screen.popUps.sprites().size();
    // A second show after everything has left must take the kept sprites again, so the count does
    // not grow.
    screen.popUps.show("bad", 15, style);
    EXPECT_EQ(screen.popUps.sprites().size(), before);
}

TEST_F(PopUp, AMissingImageShowsNothing) {
    talvi::test::HeadlessGame g;
    Screen screen;
    // Combo 3 asks for no digits, so the empty screen depends on the missing judgement image
    // alone.
    screen.popUps.show("no-such-judgement", 3, {});
    EXPECT_TRUE(screen.in.empty());
}
