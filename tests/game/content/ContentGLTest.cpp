// Pixel checks of the content shaders and receptors on SDL's offscreen GL driver (llvmpipe): frames
// read back and compared in memory. A failing test writes its frame as a PNG in the temp folder.
#include "ContentFixture.h"
#include "content/ColorSwap.h"
#include "content/StrumNote.h"
#include "content/WiggleEffect.h"

#include "OffscreenScene.h"
#include "engine/core/Application.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/gfx/GLRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using Vec3 = std::array<double, 3>;

// The colour-swap maths on the CPU, step by step as the shader is specified.
Vec3 rgb2hsv(Vec3 c) {
    auto mix4 = [](std::array<double, 4> a, std::array<double, 4> b, double t) {
        for (int i = 0; i < 4; ++i)
            a[i] = a[i] * (1 - t) + b[i] * t;
        return a;
    };
    const std::array<double, 4> K{0, -1.0 / 3, 2.0 / 3, -1};
    double r = c[0], g = c[1], b = c[2];
    auto p = mix4({b, g, K[3], K[2]}, {g, b, K[0], K[1]}, g >= b ? 1 : 0);
    auto q = mix4({p[0], p[1], p[3], r}, {r, p[1], p[2], p[0]}, r >= p[0] ? 1 : 0);
    double d = q[0] - std::min(q[3], q[1]);
    double e = 1.0e-10;
    return {std::abs(q[2] + (q[3] - q[1]) / (6 * d + e)), d / (q[0] + e), q[0]};
}

Vec3 hsv2rgb(Vec3 c) {
    const double k[3] = {1, 2.0 / 3, 1.0 / 3};
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        double f = c[0] + k[i];
        double p = std::abs((f - std::floor(f)) * 6 - 3);
        out[i] = c[2] * (1 - c[1] + c[1] * std::clamp(p - 1, 0.0, 1.0));
    }
    return out;
}

// A premultiplied colour after the swap.
Vec3 swapped(Vec3 rgb, double hue, double sat, double brt) {
    Vec3 hsv = rgb2hsv(rgb);
    hsv[0] += hue;
    hsv[1] = std::clamp(hsv[1] + sat, 0.0, 1.0);
    hsv[2] *= 1 + brt;
    return hsv2rgb(hsv);
}

using talvi::test::Rgb;

class ContentGL : public ContentTree, protected talvi::test::OffscreenScene {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        std::string why;
        if (!open("content test", why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty())
            ADD_FAILURE() << "frame written to "
                          << keepFrame(std::string("content-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        close();
        ContentTree::TearDown();
    }
    void expectColor(int x, int y, Vec3 want, const std::string& what, int tol = 4) const {
        Rgb got = at(x, y);
        EXPECT_NEAR(got.r, want[0] * 255, tol) << what << " red at " << x << "," << y;
        EXPECT_NEAR(got.g, want[1] * 255, tol) << what << " green at " << x << "," << y;
        EXPECT_NEAR(got.b, want[2] * 255, tol) << what << " blue at " << x << "," << y;
    }
};

// A bitmap painted with one colour per rectangle (ARGB).
std::shared_ptr<FlxGraphic> painted(int bw, int bh, std::vector<std::pair<FlxRect, uint32_t>> rects,
                                    const char* key) {
    auto bmp = std::make_shared<BitmapData>(bw, bh, true, 0);
    bmp->setPixel32(0, 0, 0);
    for (auto& [r, c] : rects)
        bmp->fillRect(r, c);
    return FlxGraphic::fromBitmapData(bmp, true, key);
}

Vec3 premultiplied(uint32_t argb) {
    double a = (argb >> 24) / 255.0;
    return {((argb >> 16) & 255) / 255.0 * a, ((argb >> 8) & 255) / 255.0 * a, (argb & 255) / 255.0 * a};
}
} // namespace

TEST_F(ContentGL, ColourSwapMatchesTheReference) {
    const std::vector<uint32_t> patches = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080,
                                           0xFFFFFFFF, 0xFF000000, 0xFFC06020, 0x80FF8000};
    std::vector<std::pair<FlxRect, uint32_t>> rects;
    for (size_t i = 0; i < patches.size(); ++i)
        rects.push_back({{double(i) * 8, 0, 8, 8}, patches[i]});
    auto sprite = std::make_shared<FlxSprite>(40, 40);
    sprite->loadGraphic(painted(64, 8, rects, "patches"));
    sprite->antialiasing = false;
    sprite->scale.set(8, 8);
    sprite->updateHitbox();
    auto swap = std::make_shared<ColorSwap>();
    sprite->shader = swap->shader;

    struct Case {
        const char* name;
        double hue, sat, brt;
    } cases[] = {
        {"identity", 0, 0, 0},        {"quarter turn", 0.25, 0, 0}, {"full turn", 1.0, 0, 0},
        {"backwards", -0.25, 0, 0},   {"grey", 0, -1, 0},           {"black", 0, 0, -1},
        {"tinted grey", 0.6, 0.5, 0}, {"brighter", 0.1, 0.2, 0.5},
    };
    for (const auto& c : cases) {
        swap->set(c.hue, c.sat, c.brt);
        frame({sprite});
        for (size_t i = 0; i < patches.size(); ++i) {
            Vec3 want = swapped(premultiplied(patches[i]), c.hue, c.sat, c.brt);
            for (double& v : want)
                v = std::clamp(v, 0.0, 1.0);
            expectColor(40 + int(i) * 64 + 32, 72, want, std::string(c.name) + " patch " + std::to_string(i));
        }
    }
    // A turn of 1 and of -0.25 are those of 0 and 0.75.
    swap->set(0.75, 0, 0);
    frame({sprite});
    auto threeQuarters = pixels;
    swap->set(-0.25, 0, 0);
    frame({sprite});
    EXPECT_EQ(pixels, threeQuarters);
    // No shift at all is the sprite as drawn without the shader.
    swap->set(0, 0, 0);
    frame({sprite});
    auto unshifted = pixels;
    sprite->shader = nullptr;
    frame({sprite});
    EXPECT_EQ(pixels, unshifted);
}

TEST_F(ContentGL, OutlineWhitensNearlyClearPixelsNextToOpaqueOnes) {
    // A red column at x 8 of a clear 17 x 9 picture, drawn 1:1; on row 4 a faint pixel at x 5 and a
    // mostly opaque black one at x 11, both 3 texels from the column.
    auto sprite = std::make_shared<FlxSprite>(100, 100);
    sprite->loadGraphic(
        painted(17, 9, {{{8, 0, 1, 9}, 0xFFFF0000}, {{5, 4, 1, 1}, 0x60000000}, {{11, 4, 1, 1}, 0xA0000000}},
                "column"));
    sprite->antialiasing = false;
    auto swap = std::make_shared<ColorSwap>();
    sprite->shader = swap->shader;
    swap->shader->awesomeOutline().value = {1};
    frame({sprite});
    struct Case {
        int x, y;
        Vec3 want;
    } cases[] = {
        {8, 1, {1, 0, 0}}, {5, 1, {1, 1, 1}}, {11, 1, {1, 1, 1}}, {4, 1, {0, 0, 0}},  {12, 1, {0, 0, 0}},
        {7, 1, {0, 0, 0}}, {6, 1, {0, 0, 0}}, {5, 4, {1, 1, 1}},  {11, 4, {0, 0, 0}},
    };
    for (const auto& c : cases)
        expectColor(100 + c.x, 100 + c.y, c.want, "at " + std::to_string(c.x) + "," + std::to_string(c.y));
    swap->shader->awesomeOutline().value = {0};
    frame({sprite});
    expectColor(105, 101, {0, 0, 0}, "outline off");
}

namespace {
// Receptor frames: solid red arrows, presses and confirms.
void redReceptors() {
    std::vector<ContentTree::AtlasAnim> anims;
    for (const char* d : {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"})
        anims.push_back({d, 1, 100, 100});
    for (const char* d : {"left", "down", "up", "right"}) {
        anims.push_back({std::string(d) + " press", 2, 100, 100});
        anims.push_back({std::string(d) + " confirm", 2, 100, 100});
    }
    ContentTree::atlas("assets/images/NOTE_assets", anims);
}
} // namespace

TEST_F(ContentGL, ReceptorRowsWearTheLaneColourWhenPressed) {
    // The fixture's PNG writer paints white; tint the rows red so the hue shifts show.
    redReceptors();
    ClientPrefs::arrowHSV = {{0, 0, 0}, {120, 0, 0}, {240, 0, 0}, {0, 0, -50}};
    std::vector<std::shared_ptr<StrumNote>> strums;
    std::vector<std::shared_ptr<FlxBasic>> all;
    for (int player = 0; player < 2; ++player)
        for (int lane = 0; lane < 4; ++lane) {
            auto s = std::make_shared<StrumNote>(PlayState::STRUM_X, 50, lane, player);
            s->postAddedToGroup();
            s->color = 0xFF0000;
            strums.push_back(s);
            all.push_back(s);
        }
    int one = frame({all[0]});
    int rows = frame(all);
    EXPECT_EQ(rows, one); // eight receptors in their own colours draw as one batch

    strums[5]->playAnim("pressed");
    strums[6]->playAnim("confirm");
    strums[7]->playAnim("pressed");
    int pressed = frame(all);
    EXPECT_EQ(pressed, one); // other colours ride in the vertices: still one batch

    const int cy = 50 + 35;
    for (int i = 0; i < 8; ++i) {
        int cx = int(strums[size_t(i)]->x) + 35;
        Vec3 want = i == 5   ? Vec3{0, 1, 0}
                    : i == 6 ? Vec3{0, 0, 1}
                    : i == 7 ? Vec3{0.5, 0, 0}
                             : Vec3{1, 0, 0};
        expectColor(cx, cy, want, "receptor " + std::to_string(i));
        expectColor(cx + 40, cy, {0, 0, 0}, "beside receptor " + std::to_string(i));
    }
    strums[5]->playAnim("static");
    frame(all);
    expectColor(int(strums[5]->x) + 35, cy, {1, 0, 0}, "released");
}

TEST_F(ContentGL, WiggleDrawsAtFullOpacityAndMovesRows) {
    auto wiggle = std::make_shared<WiggleEffect>();
    ASSERT_TRUE(wiggle->shader->program()) << wiggle->shader->error();
    ASSERT_TRUE(ColorSwap().shader->program());
    // Left half red, right half blue, 16 x 16 drawn x 8.
    auto sprite = std::make_shared<FlxSprite>(100, 100);
    sprite->loadGraphic(
        painted(16, 16, {{{0, 0, 8, 16}, 0xFFFF0000}, {{8, 0, 8, 16}, 0xFF0000FF}}, "halves"));
    sprite->antialiasing = false;
    sprite->scale.set(8, 8);
    sprite->updateHitbox();
    sprite->alpha = 0.5;
    sprite->shader = wiggle->shader;
    wiggle->set_waveAmplitude(0.01); // speed and frequency 0: sin(0) shifts nothing
    frame({sprite});
    expectColor(100 + 60, 164, {1, 0, 0}, "left half, full opacity");
    expectColor(100 + 68, 164, {0, 0, 1}, "right half");

    // DREAMY shifts rows sideways: a quarter of the texture pulls blue into the left half's edge.
    wiggle->set_waveAmplitude(0.25);
    wiggle->set_waveFrequency(0);
    wiggle->setValue(1);
    wiggle->set_waveSpeed(3.14159265 / 2); // phase pi/2: every row shifts by the whole amplitude
    frame({sprite});
    expectColor(100 + 40, 164, {0, 0, 1}, "shifted");
    wiggle->set_effectType(static_cast<WiggleEffectType>(7)); // no such pattern: undistorted
    frame({sprite});
    expectColor(100 + 40, 164, {1, 0, 0}, "unknown pattern");
}
