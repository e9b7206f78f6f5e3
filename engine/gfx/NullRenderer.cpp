/*
 * Does a renderer's bookkeeping without drawing: consecutive quads with matching state form a
 * batch, and each batch counts as one draw call when it is flushed. beginFrame resets the
 * counters, and endFrame closes the open batch and publishes the totals, so lastFrameStats keeps
 * the previous frame's numbers until then.
 */
#include "engine/gfx/NullRenderer.h"

#include <algorithm>
#include <atomic>

namespace talvi {

namespace {
// Incremented atomically, so renderers built on different threads still get distinct serials,
// starting at 1.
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
    // The same object, or none on both sides, settles it; otherwise contents are compared, so
    // equal uniforms held in separate objects still share a batch.
    if (a.uniforms == b.uniforms) return true;
    if (!a.uniforms || !b.uniforms) return false;
    return *a.uniforms == *b.uniforms;
}

// In a 100x100 area without a clip, a quad from (-10, 20) to (30, 60) is cut to 30x40 and adds
// 1200. Overlapping quads are each counted in full.
double coveredPixels(const DrawState& state, const Vertex* v, size_t quads, int w, int h) {
    float x0 = 0, y0 = 0, x1 = float(w), y1 = float(h);
    if (state.clip.enabled) {
        x0 = std::max(x0, float(state.clip.x));
        y0 = std::max(y0, float(state.clip.y));
        x1 = std::min(x1, float(state.clip.x + state.clip.w));
        y1 = std::min(y1, float(state.clip.y + state.clip.h));
    }
    double area = 0;
    for (const Vertex* p = v; p != v + quads * 4; p += 4) {
        float minX = std::max(x0, std::min({p[0].x, p[1].x, p[2].x, p[3].x}));
        float maxX = std::min(x1, std::max({p[0].x, p[1].x, p[2].x, p[3].x}));
        float minY = std::max(y0, std::min({p[0].y, p[1].y, p[2].y, p[3].y}));
        float maxY = std::min(y1, std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
        // Both extents must be positive: a quad outside on both axes would otherwise multiply two
        // negatives into a positive area.
        if (maxX > minX && maxY > minY) area += double(maxX - minX) * (maxY - minY);
    }
    return area;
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
    // The clear counts as one fill of the whole output, so a frame without quads has both values
    // equal.
    current_.outputPixels = current_.filledPixels = double(w) * h;
    pending_ = false;
}

void NullRenderer::drawQuads(const DrawState& state, const Vertex* v, size_t quadCount) {
    if (quadCount == 0) return;
    // After a flush batch_ is stale, so pending_ is tested first and the same state starts a new
    // draw call.
    if (!pending_ || !sameBatch(batch_, state)) {
        flush();
        batch_ = state;
        pending_ = true;
    }
    current_.quads += int(quadCount);
    current_.filledPixels += coveredPixels(state, v, quadCount, w_, h_);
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
        // The clear colour is ARGB and the output RGBA: 0x80FF4000 gives 255, 64, 0, 255, its
        // alpha replaced by opaque.
        px[i] = uint8_t(clear_ >> 16);
        px[i + 1] = uint8_t(clear_ >> 8);
        px[i + 2] = uint8_t(clear_);
        px[i + 3] = 255;
    }
    return px;
}

} // namespace talvi
