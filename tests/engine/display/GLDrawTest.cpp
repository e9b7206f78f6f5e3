// Pixel checks on SDL's offscreen GL driver (llvmpipe): small scenes drawn, read back and compared in
// memory with loose tolerances. A failing test writes its frame as a PNG beside the test home.
#include "OffscreenScene.h"
#include "engine/core/Application.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxGradient.h"
#include "engine/display/FlxText.h"
#include "engine/gfx/GLRenderer.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using talvi::test::Rgb;

// Fixture for the pixel tests. A test places sprites, calls frame once, and then probes the
// picture with at or expectColor, so every probe reads the frame last read back.
class GLScene : public ::testing::Test, protected talvi::test::OffscreenScene {
  protected:
    void SetUp() override {
        std::string why;
        // A machine where the scene cannot be opened skips the test instead of failing it. The
        // skip also keeps the test body from running.
        if (!open("display test", why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        // A test that failed before its first frame has no pixels to keep. ADD_FAILURE is used
        // here only to put the path of the picture into a report that is already a failure.
        if (HasFailure() && !pixels.empty())
            ADD_FAILURE() << "frame written to "
                          << keepFrame(std::string("display-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        close();
    }

    // Draws the objects on the current cameras as the frame loop does and reads the frame back.
    void frame(const std::vector<std::shared_ptr<FlxBasic>>& objects) {
        // The base class must be named, because this method hides the base's frame and a plain
        // call would call itself.
        OffscreenScene::frame(objects);
        // Probes are written in game pixels, which match frame pixels only at this size.
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 720);
    }
    // Compares each channel by itself, by default within 12 of 255. EXPECT rather than ASSERT lets
    // one bad probe report all its wrong channels and lets the later probes still run.
    void expectColor(int x, int y, Rgb want, int tol = 12) const {
        Rgb got = at(x, y);
        EXPECT_NEAR(got.r, want.r, tol) << "red at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << "green at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << "blue at " << x << "," << y;
    }
};

// A bitmap painted with one colour per rectangle.
std::shared_ptr<FlxGraphic> painted(int bw, int bh, std::vector<std::pair<FlxRect, uint32_t>> rects,
                                    const char* key) {
    auto bmp = std::make_shared<BitmapData>(bw, bh, true, 0);
    bmp->setPixel32(0, 0, 0); // real pixels from the start
    // Rectangles are painted in list order, so a later one covers an earlier one. The tests use
    // this to put a single marker pixel on a larger area.
    for (auto& [r, c] : rects)
        bmp->fillRect(r, c);
    return FlxGraphic::fromBitmapData(bmp, true, key);
}

std::shared_ptr<FlxSprite> halves(double x, double y) {
    // Left half red, right half blue, 10×10, drawn ×10.
    auto s = std::make_shared<FlxSprite>(x, y);
    s->loadGraphic(painted(10, 10, {{{0, 0, 5, 10}, 0xFFFF0000}, {{5, 0, 5, 10}, 0xFF0000FF}}, "halves"));
    // Scaling works about the frame centre, so scale 10 alone would put a sprite at x = 100 on
    // 55..155. The updateHitbox call below shifts the offset so that it covers 100..200, with the
    // colours meeting at 150.
    s->scale.set(10, 10);
    s->updateHitbox();
    return s;
}

} // namespace

TEST_F(GLScene, TrimmedAndRotatedAtlasFrames) {
    // Regions of trimmed.xml: run0001 at (16,0) 6×4 trimmed into 8×8 at (1,2); "turned" stored at (0,8) 4×8.
    auto g =
        painted(32, 16, {{{16, 0, 6, 4}, 0xFF00FF00}, {{0, 8, 4, 8}, 0xFF0000FF}, {{3, 8, 1, 1}, 0xFFFF0000}},
                "atlas");
    auto frames = FlxAtlasFrames::fromSparrow(g, std::string(TALVI_FIXTURES_DIR) + "/trimmed.xml");
    ASSERT_TRUE(frames);

    auto run = std::make_shared<FlxSprite>(100, 100);
    run->setFrames(frames);
    run->animation.addByIndices("one", "run", {1}, "");
    run->animation.play("one");
    run->scale.set(10, 10);
    // With the origin at 0 the frame grows right and down from its position. Frame pixel (x, y)
    // then covers ten screen pixels from (100 + 10x, 100 + 10y), so the stored green part lands on
    // 110..170 by 120..160.
    run->origin.set(0, 0);

    auto turned = std::make_shared<FlxSprite>(400, 100);
    turned->setFrames(frames);
    turned->animation.setFrameName("turned");
    turned->scale.set(10, 10);
    turned->origin.set(0, 0);
    frame({run, turned});

    expectColor(105, 105, {0, 0, 0});   // trimmed away
    expectColor(115, 125, {0, 255, 0}); // source pixel (1, 2)
    expectColor(165, 155, {0, 255, 0}); // source pixel (6, 5)
    expectColor(175, 165, {0, 0, 0});   // source pixel (7, 6): outside the stored part
    // Upright 8×4: the stored region's top-right pixel is the upright top-left one.
    EXPECT_EQ(turned->frameWidth, 8);
    expectColor(405, 105, {255, 0, 0});
    // Turning upright makes the stored row the x and 3 minus the stored column the y. Screen (475,
    // 135) is upright pixel (7, 3), which comes from column 0 of the last stored row.
    expectColor(475, 135, {0, 0, 255});
    expectColor(485, 105, {0, 0, 0}); // past the upright width
}

TEST_F(GLScene, TintFlipClipAndAlpha) {
    auto plain = halves(100, 100);
    auto flipped = halves(300, 100);
    flipped->flipX = true;
    auto tinted = halves(500, 100);
    tinted->color = 0x00FF00; // red × green = black, blue × green = black
    auto clipped = halves(700, 100);
    // The clip is given in frame pixels, before scaling: 5 of 10 columns leave 700..750 visible.
    clipped->clipRect = FlxRect(0, 0, 5, 10);
    auto faint = halves(900, 100);
    faint->alpha = 0.5;
    auto greenTint = std::make_shared<FlxSprite>(100, 300);
    // White keeps the whole tint, which shows that the black result of the tinted halves comes
    // from multiplying and not from a sprite that failed to draw.
    greenTint->makeGraphic(50, 50, 0xFFFFFFFF);
    greenTint->color = 0x00FF00;
    frame({plain, flipped, tinted, clipped, faint, greenTint});

    expectColor(120, 150, {255, 0, 0});
    expectColor(180, 150, {0, 0, 255});
    expectColor(320, 150, {0, 0, 255}); // mirrored
    expectColor(380, 150, {255, 0, 0});
    expectColor(520, 150, {0, 0, 0});
    expectColor(720, 150, {255, 0, 0});
    expectColor(780, 150, {0, 0, 0}); // clipped away
    // Half of 255 over the black background is about 128. The narrow tolerance catches alpha being
    // applied twice, which would give about 64.
    expectColor(920, 150, {128, 0, 0}, 4);
    expectColor(125, 325, {0, 255, 0});
}

// Blending works on what is already in the frame, so each blended sprite comes after the one it
// overlaps in the list. Red and green share 150..200, and grey and orange share 450..500.
TEST_F(GLScene, BlendModesAndSolidBatches) {
    auto red = std::make_shared<FlxSprite>(100, 100);
    red->makeGraphic(100, 100, 0xFFFF0000);
    auto green = std::make_shared<FlxSprite>(150, 100);
    green->makeGraphic(100, 100, 0xFF00FF00);
    green->blend = talvi::BlendMode::Add;
    auto grey = std::make_shared<FlxSprite>(400, 100);
    grey->makeGraphic(100, 100, 0xFF808080);
    auto mult = std::make_shared<FlxSprite>(450, 100);
    mult->makeGraphic(100, 100, 0xFFFF8000);
    mult->blend = talvi::BlendMode::Multiply;
    frame({red, green, grey, mult});
    expectColor(120, 150, {255, 0, 0});
    expectColor(175, 150, {255, 255, 0}); // added
    // Past the red box, green is added to black and stays as it is.
    expectColor(230, 150, {0, 255, 0});
    // Each channel is the product over 255: 255 × 128 gives 128, 128 × 128 gives 64, and 0 stays
    // 0.
    expectColor(475, 150, {128, 64, 0}); // multiplied
}

TEST_F(GLScene, OutlinedTextAndBar) {
    // A mid grey background can be told from both the white glyphs and the black outline.
    FlxG::camera->bgColor = 0xFF808080;
    auto t = std::make_shared<FlxText>(100, 100, 0, "HI", 64);
    t->setFormat("", 64, 0xFFFFFFFF, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE, 0xFF000000);
    t->setBorderSize(2.4);
    // The range is 0 to 2, so the value 0.5 set below fills 25% of 200 pixels. Filling from the
    // right, that is 250..300, and the probe at 240 sits just outside it.
    auto bar = std::make_shared<FlxBar>(100, 300, FlxBarFillDirection::RIGHT_TO_LEFT, 200, 20, nullptr, 0, 2);
    bar->createFilledBar(0xFFFF0000, 0xFF00FF00);
    bar->setValue(0.5); // a quarter filled, from the right
    frame({t, bar});

    // Glyph shapes depend on the font and its smoothing, so the test counts pixels of each kind
    // instead of probing fixed places. Blended edge pixels that fit no range are left uncounted.
    int white = 0, black = 0, grey = 0;
    for (int y = 100; y < 100 + int(t->height); ++y)
        for (int x = 100; x < 100 + int(t->width); ++x) {
            Rgb c = at(x, y);
            if (c.r > 240 && c.g > 240)
                ++white;
            else if (c.r < 20 && c.g < 20)
                ++black;
            else if (std::abs(c.r - 128) < 8)
                ++grey;
        }
    EXPECT_GT(white, 200) << "glyph pixels";
    EXPECT_GT(black, 100) << "outline pixels";
    EXPECT_GT(grey, 1000) << "background shows around the text";
    expectColor(110, 310, {255, 0, 0});
    expectColor(290, 310, {0, 255, 0});
    expectColor(240, 310, {255, 0, 0});
}

TEST_F(GLScene, TwoCamerasWithZoom) {
    auto hud = std::make_shared<FlxCamera>(640, 0, 640, 360, 2);
    hud->bgColor = 0xFF0000FF;
    FlxG::cameras.add(hud);
    // Each camera gets its own background colour, so a probe on empty ground tells which camera
    // painted there.
    FlxG::camera->bgColor = 0xFF404040;
    auto world = std::make_shared<FlxSprite>(100, 100);
    world->makeGraphic(40, 40, 0xFFFF0000);
    auto onHud = std::make_shared<FlxSprite>(300, 160); // centre of the hud camera is (320, 180)
    onHud->makeGraphic(40, 40, 0xFF00FF00);
    // Limits the sprite to the hud camera, whose zoom and screen position then decide where it
    // appears.
    onHud->cameras = {hud};
    auto gradient = FlxGradient::createGradientFlxSprite(200, 200, {0xFF000000, 0xFFFFFFFF});
    gradient->setPosition(100, 400);
    frame({world, onHud, gradient});

    expectColor(120, 120, {255, 0, 0});
    expectColor(600, 300, {64, 64, 64});
    expectColor(700, 20, {0, 0, 255});
    // Zoom 2 about the hud's centre (960, 180 on the game screen): the box spans 920..1000.
    expectColor(925, 145, {0, 255, 0});
    expectColor(995, 215, {0, 255, 0});
    expectColor(910, 180, {0, 0, 255});
    expectColor(200, 401, {0, 0, 0}, 10);
    expectColor(200, 500, {128, 128, 128}, 10);
    expectColor(200, 598, {255, 255, 255}, 10);
}

TEST_F(GLScene, GameStyleShaderWithParameters) {
    // GLSL 1.x style, as the game writes it.
    auto shader = std::make_shared<FlxGraphicsShader>(R"(
#pragma header
uniform vec3 tint;
uniform float unsetValue;
uniform bool useTint;
uniform int mode;
void main() {
    vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
    if (useTint && mode == 2) c.rgb = tint * c.a;
    c.b += unsetValue;
    gl_FragColor = c;
}
)");
    ASSERT_TRUE(shader->param("tint"));
    EXPECT_EQ(shader->param("tint")->type, "vec3");
    // Only uniforms declared in the source itself become parameters. The source uses bitmap
    // without declaring it, so it is not offered.
    EXPECT_FALSE(shader->param("bitmap"));
    shader->param("tint")->value = {0, 1, 0};
    shader->setBool("useTint", true);
    // Both useTint and mode must reach the shader or the sprite stays red. The uniform unsetValue
    // is deliberately given no value and has to read as 0, or blue would be added to the result.
    shader->setInt("mode", 2);
    auto a = std::make_shared<FlxSprite>(100, 100);
    a->makeGraphic(50, 50, 0xFFFF0000);
    a->shader = shader;
    auto b = std::make_shared<FlxSprite>(200, 100);
    b->makeGraphic(50, 50, 0xFFFF0000);
    b->shader = shader; // shared
    auto broken = std::make_shared<FlxSprite>(300, 100);
    broken->makeGraphic(50, 50, 0xFFFF0000);
    // The name nothing is not declared in the shader, so it cannot compile.
    broken->shader =
        std::make_shared<FlxGraphicsShader>("#pragma header\nvoid main() { gl_FragColor = nothing; }\n");
    frame({a, b, broken});
    expectColor(125, 125, {0, 255, 0});
    expectColor(225, 125, {0, 255, 0});
    expectColor(325, 125, {255, 0, 0}); // drawn without its broken shader
    EXPECT_FALSE(broken->shader->error().empty());
}

TEST_F(GLScene, SpritesOfOneTextureLandInOneBatch) {
    // The one black pixel keeps the picture from being a single colour. Solid colours batch
    // together, so a plain white picture could join the camera background and change the draw
    // count.
    auto g = painted(64, 64, {{{0, 0, 64, 64}, 0xFFFFFFFF}, {{0, 0, 1, 1}, 0xFF000000}}, "batch");
    std::vector<std::shared_ptr<FlxBasic>> sprites;
    for (int i = 0; i < 300; ++i) {
        // Positions run from (0, 0) to (1196, 299), so each 64-pixel sprite is inside the view. A
        // sprite wholly outside would not be queued, and the quad count would fall short.
        auto s = std::make_shared<FlxSprite>(i * 4 % 1200, i % 600);
        s->loadGraphic(g);
        s->alpha = 0.5;
        sprites.push_back(s);
    }
    frame(sprites);
    auto stats = talvi::Application::current()->renderer().lastFrameStats();
    EXPECT_EQ(stats.quads, 301); // and the camera background
    // One call draws the solid background and one draws all 300 textured sprites, whose shared
    // alpha does not split the batch.
    EXPECT_EQ(stats.drawCalls, 2);
}
