// Bitmaps on one shared texture page, and shader values carried per sprite: sprites that differ in
// either still draw in one batch, and each shows its own pixels and values.
#include "engine/display/TexturePage.h"
#include "OffscreenScene.h"
#include "engine/display/FlxSprite.h"

#include <gtest/gtest.h>

namespace {

using talvi::test::Rgb;

// Red, with the green channel given per sprite; `flag` turns the red off.
const char* kTint = R"(
#pragma header
uniform float uGreen;
uniform bool uNoRed;
uniform float uGain;
void main() {
    vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
    gl_FragColor = vec4(uNoRed ? 0.0 : c.r * uGain, uGreen * c.a, c.b, c.a);
}
)";

std::shared_ptr<FlxGraphic> solid(int w, int h, uint32_t argb, const char* key) {
    auto bmp = std::make_shared<BitmapData>(w, h, true, argb);
    bmp->setPixel32(0, 0, argb ^ 0x01000000); // real pixels
    bmp->setPixel32(0, 0, argb);
    return FlxGraphic::fromBitmapData(bmp, true, key);
}

std::shared_ptr<FlxSprite> sprite(double x, std::shared_ptr<FlxGraphic> g) {
    auto s = std::make_shared<FlxSprite>(x, 100);
    s->loadGraphic(std::move(g));
    s->scale.set(4, 4);
    s->updateHitbox();
    return s;
}

class TexturePageGL : public ::testing::Test, protected talvi::test::OffscreenScene {
  protected:
    void SetUp() override {
        std::string why;
        if (!open("texture page test", why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty())
            ADD_FAILURE() << "frame written to "
                          << keepFrame(std::string("page-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        close();
    }
    void expectColor(int x, int y, Rgb want, int tol = 12) const {
        Rgb got = at(x, y);
        EXPECT_NEAR(got.r, want.r, tol) << "red at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << "green at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << "blue at " << x << "," << y;
    }
};

} // namespace

TEST_F(TexturePageGL, BitmapsOfOnePageDrawInOneBatchWithTheirOwnPixels) {
    auto red = solid(20, 20, 0xFFFF0000, "page-red");
    auto blue = solid(30, 10, 0xFF0000FF, "page-blue");
    std::vector<std::shared_ptr<FlxBasic>> both = {sprite(100, red), sprite(400, blue)};
    int apart = frame(both);
    EXPECT_EQ(apart, 3); // background, then one batch per texture

    auto page = std::make_shared<TexturePage>();
    page->add(red->bitmap);
    page->add(blue->bitmap);
    EXPECT_EQ(frame(both), 2);
    expectColor(140, 140, {255, 0, 0});
    expectColor(460, 110, {0, 0, 255});
    // The edges read as the bitmap's own edge, not its neighbour on the page.
    expectColor(101, 101, {255, 0, 0});
    expectColor(178, 178, {255, 0, 0});
    expectColor(518, 138, {0, 0, 255});
    expectColor(90, 120, {0, 0, 0});

    // Painting into a bitmap of the page shows at the next frame.
    blue->bitmap->fillRect({0, 0, 15, 10}, 0xFF00FF00);
    EXPECT_EQ(frame(both), 2);
    expectColor(410, 120, {0, 255, 0});
    expectColor(500, 120, {0, 0, 255});
}

TEST_F(TexturePageGL, ValuesCarriedPerSpriteKeepOneBatch) {
    auto white = solid(20, 20, 0xFFFFFFFF, "page-white");
    std::vector<std::shared_ptr<FlxBasic>> row;
    const double greens[] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        auto s = sprite(100 + 200 * i, white);
        s->shader =
            std::make_shared<FlxGraphicsShader>(kTint, "", std::vector<std::string>{"uGreen", "uNoRed"});
        s->shader->setFloat("uGreen", greens[i]);
        s->shader->setBool("uNoRed", i == 2);
        s->shader->setFloat("uGain", 1);
        ASSERT_TRUE(s->shader->carriesSpriteValues());
        row.push_back(s);
    }
    EXPECT_EQ(frame(row), 2);
    expectColor(140, 140, {255, 0, 255});
    expectColor(340, 140, {255, 128, 255});
    expectColor(540, 140, {0, 255, 255});

    // A value that stays a uniform still splits the batch where it differs.
    static_cast<FlxSprite&>(*row[1]).shader->setFloat("uGain", 0.5);
    EXPECT_EQ(frame(row), 4);
    expectColor(340, 140, {128, 128, 255});
}

TEST(SpriteValues, OnlyNamedScalarsAndVectorsWithinFourNumbersTravel) {
    const char* src = R"(
#pragma header
uniform vec3 uA;
uniform float uB[2];
uniform vec2 uC;
uniform int uD;
void main() { gl_FragColor = vec4(uA, uB[0] + uC.x + float(uD)); }
)";
    FlxGraphicsShader s(src, "", {"uA", "uB", "uC", "uD"});
    ASSERT_TRUE(s.carriesSpriteValues());
    s.setFloatArray("uA", {0.1, 0.2, 0.3});
    s.setFloatArray("uB", {5, 6});
    s.setFloatArray("uC", {7, 8});
    s.setInt("uD", 3);
    float v[4] = {-1, -1, -1, -1};
    s.spriteValues(v);
    EXPECT_FLOAT_EQ(v[0], 0.1f);
    EXPECT_FLOAT_EQ(v[2], 0.3f);
    EXPECT_FLOAT_EQ(v[3], 3); // uB is an array and uC does not fit after uA: both stay uniforms
    std::vector<std::string> uniforms;
    for (const auto& u : *s.uniforms())
        uniforms.push_back(u.name);
    EXPECT_EQ(uniforms, (std::vector<std::string>{"uB", "uC"}));
    EXPECT_EQ(s.glFragmentSource().find("uniform vec3 uA"), std::string::npos);

    // Without the standard header (a program of its own) nothing travels.
    FlxGraphicsShader own(
        "uniform sampler2D bitmap;\nuniform float uA;\nvoid main() { gl_FragColor = vec4(uA); }\n", "",
        {"uA"});
    EXPECT_FALSE(own.carriesSpriteValues());
    EXPECT_EQ(own.uniforms()->size(), 1u);
}
