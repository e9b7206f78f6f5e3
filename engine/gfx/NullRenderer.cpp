#include "engine/gfx/NullRenderer.h"

#include <atomic>

namespace talvi {

namespace {
std::atomic<uint64_t> rendererCount{0};
}

Renderer::Renderer() : serial(++rendererCount) {}

bool blendModeIsExact(BlendMode m) {
    switch (m) {
    case BlendMode::Difference:
    case BlendMode::Overlay:
    case BlendMode::HardLight:
    case BlendMode::Shader:
        return false;
    default:
        return true;
    }
}

bool sameBatch(const DrawState& a, const DrawState& b) {
    if (a.texture != b.texture || a.shader != b.shader || a.blend != b.blend || !(a.clip == b.clip) ||
        a.smooth != b.smooth)
        return false;
    if (a.uniforms == b.uniforms) return true;
    if (!a.uniforms || !b.uniforms) return false;
    return *a.uniforms == *b.uniforms;
}

TexturePtr NullRenderer::createTexture(int w, int h, const uint8_t*) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    return t;
}

ShaderProgramPtr NullRenderer::createShader(const std::string&, const std::string&, std::string&) {
    return std::make_shared<ShaderProgram>();
}

void NullRenderer::beginFrame(int w, int h, uint32_t clearArgb) {
    w_ = w;
    h_ = h;
    clear_ = clearArgb;
    current_ = {};
    pending_ = false;
}

void NullRenderer::drawQuads(const DrawState& state, const Vertex*, size_t quadCount) {
    if (quadCount == 0) return;
    if (!pending_ || !sameBatch(batch_, state)) {
        flush();
        batch_ = state;
        pending_ = true;
    }
    current_.quads += int(quadCount);
}

void NullRenderer::flush() {
    if (!pending_) return;
    pending_ = false;
    current_.drawCalls++;
}

void NullRenderer::endFrame() {
    flush();
    last_ = current_;
}

std::vector<uint8_t> NullRenderer::readPixels(int& w, int& h) {
    w = w_;
    h = h_;
    std::vector<uint8_t> px(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(clear_ >> 16);
        px[i + 1] = uint8_t(clear_ >> 8);
        px[i + 2] = uint8_t(clear_);
        px[i + 3] = 255;
    }
    return px;
}

} // namespace talvi
