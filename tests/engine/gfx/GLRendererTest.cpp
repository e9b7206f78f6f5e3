#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

using namespace talvi;

namespace {
void quad(std::vector<Vertex>& out, float x, float y, float w, float h, float r, float g, float b, float a) {
    Vertex v{x, y, 0, 0, r, g, b, a, 0, 0, 0, 0};
    v.x = x, v.y = y, v.u = 0, v.v = 0;
    out.push_back(v);
    v.x = x + w, v.u = 1;
    out.push_back(v);
    v.y = y + h, v.v = 1;
    out.push_back(v);
    v.x = x, v.u = 0;
    out.push_back(v);
}

class GLOffscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowAttributes a;
        a.title = "gl test";
        a.hidden = true;
        try {
            window = std::make_unique<Window>(a);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context here: " << e.what();
        }
        renderer = std::make_unique<GLRenderer>(*window);
        renderer->setCapture(true);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
};
} // namespace

TEST_F(GLOffscreen, SolidQuadsBlendPremultipliedAndBatch) {
    std::vector<Vertex> v;
    quad(v, 100, 100, 200, 100, 1, 0, 0, 1);   // opaque red
    quad(v, 150, 120, 200, 100, 0, 0, 1, 0.5); // half blue over it
    renderer->beginFrame(1280, 720, 0xFF000000);
    renderer->drawQuads(DrawState{}, v.data(), 2);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer->lastFrameStats().quads, 2);
    int w = 0, h = 0;
    auto px = renderer->readPixels(w, h);
    ASSERT_EQ(w, 1280);
    auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 4]; };
    EXPECT_GT(at(110, 110)[0], 250);
    EXPECT_LT(at(110, 110)[2], 5);
    // Overlap: red * 0.5 + blue * 0.5.
    EXPECT_NEAR(at(200, 150)[0], 128, 3);
    EXPECT_NEAR(at(200, 150)[2], 128, 3);
    EXPECT_LT(at(50, 50)[0], 3);
}

TEST(NullRendererBatching, EqualStatesShareABatch) {
    NullRenderer r;
    auto t1 = r.createTexture(4, 4, nullptr), t2 = r.createTexture(4, 4, nullptr);
    Vertex v[4]{};
    r.beginFrame(1280, 720, 0);
    DrawState a, b;
    a.texture = t1;
    b.texture = t2;
    r.drawQuads(a, v, 1);
    r.drawQuads(a, v, 1);
    r.drawQuads(b, v, 1);
    a.blend = BlendMode::Add;
    r.drawQuads(a, v, 1);
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().drawCalls, 3);
    EXPECT_EQ(r.lastFrameStats().quads, 4);
}

// A picture whose every texel is opaque, drawn first over the whole screen at alpha 1, paints over the
// clear: the clear is left out (one pass instead of two) and the picture is the same. Anything less
// (see-through texels, alpha below 1, part of the screen) keeps the clear and the blending.
TEST_F(GLOffscreen, AnOpaquePictureOverTheWholeScreenTakesThePlaceOfTheClear) {
    std::vector<uint8_t> opaque(4 * 4 * 4), holed;
    for (size_t i = 0; i < opaque.size(); i += 4) {
        opaque[i] = 200, opaque[i + 1] = uint8_t(i * 3), opaque[i + 2] = 40, opaque[i + 3] = 255;
    }
    holed = opaque;
    holed[0] = holed[1] = holed[2] = holed[3] = 0; // the top-left texel is transparent
    struct Case {
        const char* what;
        const std::vector<uint8_t>* texels;
        float width, alpha;
        double passes;
    } cases[] = {
        {"opaque, whole screen", &opaque, 1280, 1, 1},
        {"opaque at half alpha", &opaque, 1280, 0.5f, 2},
        {"a transparent texel", &holed, 1280, 1, 2},
        {"opaque, half the screen", &opaque, 640, 1, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawState st;
        st.texture = renderer->createTexture(4, 4, c.texels->data());
        st.smooth = false;
        std::vector<Vertex> v;
        quad(v, 0, 0, c.width, 720, 1, 1, 1, c.alpha);
        renderer->beginFrame(1280, 720, 0xFF00FF00);
        renderer->drawQuads(st, v.data(), 1);
        renderer->endFrame();
        EXPECT_NEAR(renderer->lastFrameStats().fullScreenPasses(), c.passes, 1e-9);
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
        int w = 0, h = 0;
        auto px = renderer->readPixels(w, h);
        ASSERT_EQ(w, 1280);
        auto at = [&](int x, int y) { return &px[(size_t(y) * w + x) * 4]; };
        // Texel (1, 1) lands around pixel (480, 270); texel (0, 0) at (100, 50).
        const uint8_t* t = &(*c.texels)[(1 * 4 + 1) * 4];
        const uint8_t* p = at(c.width == 1280 ? 480 : 240, 270);
        const double a = c.alpha;
        EXPECT_NEAR(p[0], t[0] * a, 2);
        EXPECT_NEAR(p[1], t[1] * a + 255 * (1 - a), 2);
        EXPECT_NEAR(p[2], t[2] * a, 2);
        if (c.texels == &holed) {
            EXPECT_EQ(at(100, 50)[1], 255) << "the clear shows through";
        }
        if (c.width < 1280) {
            EXPECT_EQ(at(1000, 400)[1], 255) << "the clear is kept beside the picture";
        }
    }
}

// A frame that would draw again what the window shows draws and shows nothing; any change to what it
// draws (a vertex, a texture's pixels, the clear) or a window that lost its picture draws it again.
TEST_F(GLOffscreen, AFrameThatRepeatsTheShownPictureIsNotDrawnAgain) {
    std::vector<uint8_t> texels(2 * 2 * 4, 255);
    DrawState st;
    st.texture = renderer->createTexture(2, 2, texels.data());
    std::vector<Vertex> v;
    quad(v, 100, 100, 200, 100, 1, 1, 1, 0.5f);
    auto frame = [&](uint32_t clear = 0xFF000000) {
        renderer->beginFrame(1280, 720, clear);
        renderer->drawQuads(st, v.data(), 1);
        renderer->endFrame();
        return renderer->lastFrameStats();
    };
    auto green = [&] {
        int w = 0, h = 0;
        auto px = renderer->readPixels(w, h);
        return int(px[(size_t(150) * w + 150) * 4 + 1]);
    };
    EXPECT_FALSE(frame().repeated);
    EXPECT_NEAR(green(), 128, 3);
    const RendererStats again = frame();
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.drawCalls, 1); // the figures stay those of the picture
    EXPECT_EQ(again.quads, 1);
    EXPECT_NEAR(green(), 128, 3);

    v[0].x += 0.25f;
    EXPECT_FALSE(frame().repeated) << "a vertex moved";
    EXPECT_TRUE(frame().repeated);
    std::fill(texels.begin(), texels.end(), uint8_t(0));
    texels[3] = texels[7] = texels[11] = texels[15] = 255; // opaque black
    renderer->updateTexture(*st.texture, texels.data());
    EXPECT_FALSE(frame().repeated) << "the texture's pixels changed";
    EXPECT_LT(green(), 5);
    EXPECT_FALSE(frame(0xFF00FF00).repeated) << "another clear";
    renderer->redrawNext();
    EXPECT_FALSE(frame(0xFF00FF00).repeated) << "the window lost its picture";
    renderer->setOutputSize(1280, 720);
    EXPECT_FALSE(frame(0xFF00FF00).repeated) << "the window was resized";

    renderer->setCapture(false);
    EXPECT_FALSE(frame().repeated);
    renderer->setCapture(true); // the shown frame was not read back: it is drawn to be
    EXPECT_FALSE(frame().repeated);
    EXPECT_LT(green(), 5);
}
