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
