#include "engine/gfx/GLRenderer.h"

#include "engine/gfx/GLPrograms.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/Window.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <span>
#include <stdexcept>
#include <string>

namespace talvi {

using namespace gl;

// A frame is recorded as it is queued and drawn when it ends, so that one that would draw again what
// the window shows is neither drawn nor shown: a menu waiting for a key repeats its picture in most
// frames, and on a software GL every pass over the screen costs milliseconds of CPU.
struct GLRenderer::Impl {
    Window* window = nullptr;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::shared_ptr<GLProgram> standard, plain;
    struct Batch {
        DrawState state;
        size_t first = 0, count = 0; // in vertices
    };
    // What a batch draws, by the serials of its texture's content and its program.
    struct BatchKey {
        uint64_t texture = 0, program = 0;
        std::shared_ptr<const std::vector<UniformValue>> uniforms;
        BlendMode blend = BlendMode::Normal;
        ClipRect clip;
        bool smooth = true;
        size_t first = 0, count = 0;
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && program == o.program && blend == o.blend && clip == o.clip &&
                   smooth == o.smooth && first == o.first && count == o.count &&
                   (uniforms == o.uniforms || (uniforms && o.uniforms && *uniforms == *o.uniforms));
        }
    };
    struct FrameLayout {
        bool cleared = false;
        uint32_t clearArgb = 0;
        int logicalW = 0, logicalH = 0, outW = 0, outH = 0, vpX = 0, vpY = 0, vpW = 0, vpH = 0;
        bool operator==(const FrameLayout&) const = default;
    };
    std::vector<Vertex> vertices, shownVertices; // this frame's and the shown one's
    std::vector<Batch> batches;
    std::vector<BatchKey> keys, shownKeys;
    FrameLayout shownLayout;
    bool shownValid = false, shownCaptured = false;
    bool cleared = false; // this frame starts with a clear to clearArgb
    bool pending = false; // the last batch takes more quads
    int logicalW = 1280, logicalH = 720;
    int outW = 1280, outH = 720;
    int vpX = 0, vpY = 0, vpW = 1280, vpH = 720;
    float projection[16] = {};
    RendererStats current, last;
    bool capture = false;
    std::vector<uint8_t> captured;
    int capturedW = 0, capturedH = 0;
    size_t indexCapacity = 0;
    GLsync frameFence = nullptr;
    bool clearPending = false, foldedBackgrounds = false;
    uint32_t clearArgb = 0xFF000000;
    void clearNow();
    void skipClear();
    FrameLayout layout() const {
        return {cleared, clearArgb, logicalW, logicalH, outW, outH, vpX, vpY, vpW, vpH};
    }
    void makeKeys();
    bool repeatsShownFrame() const;
    void drawRecorded();
    void drawBatch(const Batch& b);
    bool letterboxed() const { return vpX != 0 || vpY != 0 || vpW != outW || vpH != outH; }

    void ensureIndices(size_t quads) {
        if (quads <= indexCapacity) return;
        size_t cap = std::max<size_t>(quads, indexCapacity * 2);
        std::vector<uint32_t> idx(cap * 6);
        for (size_t q = 0; q < cap; ++q) {
            uint32_t b = uint32_t(q * 4);
            uint32_t* o = &idx[q * 6];
            o[0] = b;
            o[1] = b + 1;
            o[2] = b + 2;
            o[3] = b;
            o[4] = b + 2;
            o[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        indexCapacity = cap;
    }

    void updateViewport() {
        // Letterbox the logical area into the output, keeping its aspect ratio.
        double scale = std::min(double(outW) / logicalW, double(outH) / logicalH);
        vpW = std::max(1, int(logicalW * scale + 0.5));
        vpH = std::max(1, int(logicalH * scale + 0.5));
        vpX = (outW - vpW) / 2;
        vpY = (outH - vpH) / 2;
        float l = 0, r = float(logicalW), t = 0, b = float(logicalH);
        float m[16] = {2 / (r - l),        0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, -(r + l) / (r - l),
                       -(t + b) / (t - b), 0, 1};
        std::copy(m, m + 16, projection);
    }
};

GLRenderer::GLRenderer(Window& window) : d(std::make_unique<Impl>()) {
    d->window = &window;
    std::string error;
    d->standard = linkProgram(kVertex, std::string(kFragmentHeader) + kFragmentBody, error);
    if (!d->standard) throw std::runtime_error("standard shader failed: " + error);
    d->plain = linkProgram(kVertex, kPlainFragment, error);
    glGenVertexArrays(1, &d->vao);
    glGenBuffers(1, &d->vbo);
    glGenBuffers(1, &d->ibo);
    glBindVertexArray(d->vao);
    glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, r));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, ro));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, sp));
    d->ensureIndices(1024);
    // A bigger picture could never become a texture: it is refused when decoded.
    if (int side = maxTextureSize(); side > 0) setMaxImageSide(side);
    int w = 0, h = 0;
    window.drawableSize(w, h);
    setOutputSize(w, h);
}

GLRenderer::~GLRenderer() {
    if (d->frameFence) glDeleteSync(d->frameFence);
    if (d->vbo) glDeleteBuffers(1, &d->vbo);
    if (d->ibo) glDeleteBuffers(1, &d->ibo);
    if (d->vao) glDeleteVertexArrays(1, &d->vao);
}

const char* GLRenderer::standardVertexSource() {
    return kVertex;
}
const char* GLRenderer::standardFragmentHeader() {
    return kFragmentHeader;
}

namespace {
// Stops at the first see-through texel, which most pictures with transparency have near their start.
bool everyTexelOpaque(const uint8_t* rgba, int w, int h) {
    if (!rgba) return false;
    const size_t n = size_t(w) * size_t(h) * 4;
    for (size_t i = 3; i < n; i += 4)
        if (rgba[i] != 255) return false;
    return n > 0;
}
} // namespace

TexturePtr GLRenderer::createTexture(int w, int h, const uint8_t* rgba) {
    auto t = std::make_shared<GLTexture>();
    t->width = w;
    t->height = h;
    t->opaque = everyTexelOpaque(rgba, w, h);
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

void GLRenderer::updateTexture(Texture& t, const uint8_t* rgba) {
    auto& g = static_cast<GLTexture&>(t);
    g.content = nextContentSerial();
    g.opaque = everyTexelOpaque(rgba, t.width, t.height);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool GLRenderer::readTexture(const Texture& t, std::vector<uint8_t>& rgba) {
    auto* g = dynamic_cast<const GLTexture*>(&t);
    if (!g || !g->id) return false;
    rgba.resize(size_t(t.width) * size_t(t.height) * 4);
    glBindTexture(GL_TEXTURE_2D, g->id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

ShaderProgramPtr GLRenderer::createShader(const std::string& vs, const std::string& fs, std::string& error) {
    return linkProgram(vs.empty() ? kVertex : vs, fs, error);
}

void GLRenderer::setOutputSize(int w, int h) {
    d->shownValid = false;
    d->outW = std::max(1, w);
    d->outH = std::max(1, h);
    d->updateViewport();
}

void GLRenderer::setCapture(bool on) {
    d->capture = on;
}

void GLRenderer::beginFrame(int w, int h, uint32_t argb) {
    if (w != d->logicalW || h != d->logicalH) {
        d->logicalW = w;
        d->logicalH = h;
        d->updateViewport();
    }
    d->current = {};
    d->current.outputPixels = double(d->outW) * d->outH;
    d->current.filledPixels = d->current.outputPixels;
    d->pending = false;
    d->vertices.clear();
    d->batches.clear();
    d->cleared = false;
    // The clear waits for the first real draw: opaque solid backgrounds drawn before it (a camera's
    // colour, a black sprite the size of the screen) become its colour instead of passes of their own.
    d->clearPending = true;
    d->clearArgb = argb | 0xFF000000;
    d->foldedBackgrounds = false;
}

void GLRenderer::Impl::clearNow() {
    if (!clearPending) return;
    clearPending = false;
    cleared = true;
    if (letterboxed() && (clearArgb & 0xFFFFFF) != 0) current.filledPixels += double(vpW) * vpH;
    // A background folded into the clear is still the frame's first draw.
    if (foldedBackgrounds) current.drawCalls++;
}

void GLRenderer::Impl::skipClear() {
    clearPending = false;
    cleared = false;
    current.filledPixels -= current.outputPixels;
    if (foldedBackgrounds) current.drawCalls++;
}

namespace {
// An axis-aligned quad over the whole w×h area that no clip cuts.
bool coversWholeArea(const DrawState& s, const Vertex* p, int w, int h) {
    if (s.clip.enabled &&
        (s.clip.x > 0 || s.clip.y > 0 || s.clip.x + s.clip.w < w || s.clip.y + s.clip.h < h))
        return false;
    const float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
                x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (x0 > 0 || y0 > 0 || x1 < float(w) || y1 < float(h)) return false;
    // Every corner on the bounding box's corners, and four distinct ones: each diagonal joins opposite ones.
    for (int i = 0; i < 4; ++i)
        if ((p[i].x != x0 && p[i].x != x1) || (p[i].y != y0 && p[i].y != y1)) return false;
    return p[0].x != p[2].x && p[0].y != p[2].y && p[1].x != p[3].x && p[1].y != p[3].y;
}

bool hasColourOffset(const Vertex& c) {
    return c.ro != 0 || c.go != 0 || c.bo != 0 || c.ao != 0;
}

// An untextured opaque quad over the whole w×h area, drawn as Normal: the same as a clear to its colour.
bool coversAsClear(const DrawState& s, const Vertex* p, int w, int h, uint32_t& argb) {
    if (s.texture || s.shader || s.blend != BlendMode::Normal || !coversWholeArea(s, p, w, h)) return false;
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = p[i];
        if (c.a < 1 || hasColourOffset(c)) return false;
        if (c.r != p[0].r || c.g != p[0].g || c.b != p[0].b) return false;
    }
    auto channel = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    argb = 0xFF000000 | channel(p[0].r) << 16 | channel(p[0].g) << 8 | channel(p[0].b);
    return true;
}

// What a corner's colour asks of the program: the plain one draws it when it has no offset and a tint
// within [0, 1]; with alpha 1 as well, an opaque texture drawn with it hides what is under it.
bool plainColour(const Vertex& v) {
    return !hasColourOffset(v) && v.r <= 1 && v.g <= 1 && v.b <= 1 && v.r >= 0 && v.g >= 0 && v.b >= 0 &&
           v.a <= 1 && v.a >= 0;
}
bool plainOpaqueColour(const Vertex& v) {
    return plainColour(v) && v.a == 1;
}

struct BatchColours {
    bool plain = true, opaque = true, valuesZero = true;
};
BatchColours batchColours(const Vertex* vertices, size_t count) {
    BatchColours c;
    for (const Vertex& v : std::span(vertices, count)) {
        c.valuesZero = c.valuesZero && v.sp[0] == 0 && v.sp[1] == 0 && v.sp[2] == 0 && v.sp[3] == 0;
        if (!plainColour(v)) c.plain = c.opaque = false;
        c.opaque = c.opaque && v.a == 1;
        if (!c.plain && !c.valuesZero) break;
    }
    return c;
}

// A textured quad over the whole w×h area that leaves nothing of what was drawn before it showing.
bool coversAsOpaque(const DrawState& s, const Vertex* p, int w, int h) {
    auto* tex = static_cast<const GLTexture*>(s.texture.get());
    if (!tex || !tex->opaque || s.shader || s.blend != BlendMode::Normal) return false;
    for (int i = 0; i < 4; ++i)
        if (!plainOpaqueColour(p[i])) return false;
    return coversWholeArea(s, p, w, h);
}
} // namespace

void GLRenderer::drawQuads(const DrawState& state, const Vertex* v, size_t quads) {
    if (quads == 0) return;
    for (uint32_t argb = 0;
         d->clearPending && quads > 0 && coversAsClear(state, v, d->logicalW, d->logicalH, argb);
         v += 4, --quads) {
        d->clearArgb = argb;
        d->foldedBackgrounds = true;
        d->current.quads++;
    }
    if (quads == 0) return;
    // An opaque picture over the whole screen as the first thing drawn: the clear would be painted over.
    if (d->clearPending && !d->letterboxed() && coversAsOpaque(state, v, d->logicalW, d->logicalH))
        d->skipClear();
    d->clearNow();
    if (!d->pending || !sameBatch(d->batches.back().state, state)) {
        flush();
        d->batches.push_back({state, d->vertices.size(), 0});
        d->pending = true;
    }
    d->vertices.insert(d->vertices.end(), v, v + quads * 4);
    d->batches.back().count += quads * 4;
    d->current.quads += int(quads);
    d->current.filledPixels += coveredPixels(state, v, quads, d->logicalW, d->logicalH) * d->vpW * d->vpH /
                               (double(d->logicalW) * d->logicalH);
}

void GLRenderer::flush() {
    if (d->pending) d->current.drawCalls++;
    d->pending = false;
}

void GLRenderer::Impl::makeKeys() {
    keys.clear();
    for (const Batch& b : batches) {
        auto* tex = static_cast<const GLTexture*>(b.state.texture.get());
        auto* prog = static_cast<const GLProgram*>(b.state.shader.get());
        keys.push_back({tex ? tex->content : 0, prog ? prog->serial : 0, b.state.uniforms, b.state.blend,
                        b.state.clip, b.state.smooth, b.first, b.count});
    }
}

bool GLRenderer::Impl::repeatsShownFrame() const {
    if (!shownValid || (capture && !shownCaptured) || !(layout() == shownLayout) || keys != shownKeys)
        return false;
    return vertices.size() == shownVertices.size() &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), shownVertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

void GLRenderer::Impl::drawBatch(const Batch& b) {
    const DrawState& s = b.state;
    auto prog = s.shader ? std::static_pointer_cast<GLProgram>(s.shader) : standard;
    const BatchColours colours = batchColours(&vertices[b.first], b.count);
    // A colour swap of nothing is the standard program's picture, at a fraction of the cost per pixel.
    const bool isStandard = !s.shader || (prog->standardWhenValuesZero && colours.valuesZero);
    if (isStandard) prog = standard;
    if (isStandard && s.texture && plain && colours.plain) prog = plain;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->projection, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    auto* tex = static_cast<const GLTexture*>(s.texture.get());
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : 0);
    if (tex) {
        GLint filter = s.smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    if (prog->bitmap >= 0) glUniform1i(prog->bitmap, 0);
    if (prog->hasTexture >= 0) glUniform1i(prog->hasTexture, tex ? 1 : 0);
    if (prog->hasTransform >= 0) glUniform1i(prog->hasTransform, 1);
    if (prog->hasColorTransform >= 0) glUniform1i(prog->hasColorTransform, 1);
    if (prog->textureSize >= 0)
        glUniform2f(prog->textureSize, tex ? float(tex->width) : 1.f, tex ? float(tex->height) : 1.f);
    if (prog->openflHasColorTransform >= 0) glUniform1i(prog->openflHasColorTransform, 1);
    if (s.uniforms && !isStandard)
        for (auto& u : *s.uniforms)
            setUniform(*prog, u);
    // Blending an opaque picture at alpha 1 gives the picture itself; without it the driver skips reading
    // what is under it.
    if (prog == plain && tex && tex->opaque && colours.opaque && s.blend == BlendMode::Normal)
        glDisable(GL_BLEND);
    else
        applyBlend(s.blend);
    if (s.clip.enabled) {
        // The clip is in logical pixels, top-left origin.
        double sx = double(vpW) / logicalW, sy = double(vpH) / logicalH;
        glEnable(GL_SCISSOR_TEST);
        glScissor(vpX + int(s.clip.x * sx), vpY + int((logicalH - s.clip.y - s.clip.h) * sy),
                  std::max(0, int(s.clip.w * sx + 0.5)), std::max(0, int(s.clip.h * sy + 0.5)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(b.count / 4 * 6), GL_UNSIGNED_INT, nullptr,
                             GLint(b.first));
}

void GLRenderer::Impl::drawRecorded() {
    glDisable(GL_SCISSOR_TEST);
    if (cleared) {
        glViewport(0, 0, outW, outH);
        const bool boxed = letterboxed();
        // Bars around a letterboxed picture are black; an unboxed one is cleared to its colour at once.
        auto clearColour = [](uint32_t argb) {
            glClearColor(((argb >> 16) & 255) / 255.f, ((argb >> 8) & 255) / 255.f, (argb & 255) / 255.f, 1);
        };
        clearColour(boxed ? 0xFF000000 : clearArgb);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (boxed && (clearArgb & 0xFFFFFF) != 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(vpX, vpY, vpW, vpH);
            clearColour(clearArgb);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    glViewport(vpX, vpY, vpW, vpH);
    if (batches.empty()) return;
    size_t largest = 0;
    for (const Batch& b : batches)
        largest = std::max(largest, b.count / 4);
    ensureIndices(largest);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    for (const Batch& b : batches)
        drawBatch(b);
}

void GLRenderer::endFrame() {
    flush();
    d->clearNow();
    d->last = d->current;
    d->makeKeys();
    if (d->repeatsShownFrame()) {
        d->last.repeated = true;
        d->batches.clear();
        return;
    }
    d->drawRecorded();
    if (d->capture) {
        d->capturedW = d->outW;
        d->capturedH = d->outH;
        d->captured.resize(size_t(d->outW) * d->outH * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, d->outW, d->outH, GL_RGBA, GL_UNSIGNED_BYTE, d->captured.data());
        // GL rows start at the bottom.
        size_t row = size_t(d->outW) * 4;
        std::vector<uint8_t> tmp(row);
        for (int y = 0; y < d->outH / 2; ++y) {
            uint8_t* a = &d->captured[size_t(y) * row];
            uint8_t* b = &d->captured[size_t(d->outH - 1 - y) * row];
            std::copy(a, a + row, tmp.data());
            std::copy(b, b + row, a);
            std::copy(tmp.data(), tmp.data() + row, b);
        }
        for (size_t i = 3; i < d->captured.size(); i += 4)
            d->captured[i] = 255;
    }
    d->window->swap();
    // At most one frame queued behind the one being drawn: a software rasteriser holds the memory of
    // every frame it has yet to draw (hundreds of MB on a busy machine), and frees deleted textures
    // only once the frames that drew them are waited for; a queued frame is late besides.
    if (d->frameFence) {
        glClientWaitSync(d->frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        glDeleteSync(d->frameFence);
        d->frameFence = nullptr;
    }
    d->frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // What the window shows now; the textures are let go until the next frame names them again.
    d->shownLayout = d->layout();
    d->shownValid = true;
    d->shownCaptured = d->capture;
    std::swap(d->vertices, d->shownVertices);
    std::swap(d->keys, d->shownKeys);
    d->batches.clear();
}

void GLRenderer::redrawNext() {
    d->shownValid = false;
}

std::vector<uint8_t> GLRenderer::readPixels(int& w, int& h) {
    w = d->capturedW;
    h = d->capturedH;
    return d->captured;
}

RendererStats GLRenderer::lastFrameStats() const {
    return d->last;
}

int GLRenderer::maxTextureSize() const {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? int(size) : 1024;
}

} // namespace talvi
