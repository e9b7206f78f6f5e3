#include "engine/gfx/GLRenderer.h"

#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/Window.h"
#include "engine/sys/Trace.h"

#include "engine/gfx/Image.h"
#include <algorithm>

#include <epoxy/gl.h>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace talvi {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColorMultiplier;
layout(location = 3) in vec4 aColorOffset;
layout(location = 4) in vec4 aSpriteParams;
uniform mat4 uProjection;
out vec2 openfl_TextureCoordv;
out float openfl_Alphav;
out vec4 openfl_ColorMultiplierv;
out vec4 openfl_ColorOffsetv;
flat out vec4 talvi_SpriteParamsv;
void main() {
    openfl_TextureCoordv = aTexCoord;
    talvi_SpriteParamsv = aSpriteParams;
    openfl_Alphav = aColorMultiplier.a;
    openfl_ColorMultiplierv = aColorMultiplier;
    openfl_ColorOffsetv = aColorOffset;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Samples are premultiplied; the colour transform works on straight colour and premultiplies again.
const char* kFragmentHeader = R"(#version 330 core
in vec2 openfl_TextureCoordv;
in float openfl_Alphav;
in vec4 openfl_ColorMultiplierv;
in vec4 openfl_ColorOffsetv;
flat in vec4 talvi_SpriteParamsv;
uniform sampler2D bitmap;
uniform vec2 openfl_TextureSize;
uniform bool hasTransform;
uniform bool hasColorTransform;
uniform bool hasTexture;
uniform bool openfl_HasColorTransform;
out vec4 fragColor;
#define gl_FragColor fragColor
#define texture2D texture
#define varying in
vec4 flixel_texture2D(sampler2D tex, vec2 uv) {
    vec4 color = hasTexture ? texture(tex, uv) : vec4(1.0);
    if (color.a == 0.0) return vec4(0.0);
    vec3 straight = color.rgb / color.a;
    vec4 c = clamp(vec4(straight, color.a) * vec4(openfl_ColorMultiplierv.rgb, 1.0) + openfl_ColorOffsetv, 0.0, 1.0);
    return vec4(c.rgb * c.a * openfl_Alphav, c.a * openfl_Alphav);
}
)";

// What the standard program draws when a batch has no colour offsets and no multiplier above one:
// the premultiplied sample times the tint and alpha, without the round trip through straight colour.
// Far fewer instructions per pixel for a software rasteriser.
const char* kPlainFragment = R"(#version 330 core
in vec2 openfl_TextureCoordv;
in float openfl_Alphav;
in vec4 openfl_ColorMultiplierv;
uniform sampler2D bitmap;
out vec4 fragColor;
void main() {
    fragColor = texture(bitmap, openfl_TextureCoordv) * vec4(openfl_ColorMultiplierv.rgb * openfl_Alphav, openfl_Alphav);
}
)";

const char* kFragmentBody = R"(
void main() {
    gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);
}
)";

class GLTexture : public Texture {
  public:
    GLuint id = 0;
    // Every texel of alpha 255: drawn untinted over Normal blending, it replaces what is under it.
    bool opaque = false;
    ~GLTexture() override {
        if (id) glDeleteTextures(1, &id);
    }
};

struct UniformSlot {
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
};

class GLProgram : public ShaderProgram {
  public:
    GLuint id = 0;
    GLint projection = -1, bitmap = -1, textureSize = -1, hasTexture = -1, hasTransform = -1,
          hasColorTransform = -1, openflHasColorTransform = -1;
    std::unordered_map<std::string, UniformSlot> uniforms; // active uniforms by name (arrays without "[0]")
    ~GLProgram() override {
        if (id) glDeleteProgram(id);
    }
};

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void applyBlend(BlendMode m) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (m) {
    case BlendMode::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    case BlendMode::Subtract:
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Darken:
        glBlendEquation(GL_MIN);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Lighten:
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Erase:
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Invert:
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Alpha:
        glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
        break;
    default:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// Ints and bools must be set through the integer calls; arrays of scalars may be longer than one.
void setUniform(const GLProgram& prog, const UniformValue& u) {
    auto it = prog.uniforms.find(u.name);
    if (it == prog.uniforms.end() || u.values.empty()) return;
    const UniformSlot& slot = it->second;
    GLint loc = slot.location;
    int comps = 1;
    bool integer = false;
    switch (slot.type) {
    case GL_FLOAT_VEC2:
        comps = 2;
        break;
    case GL_FLOAT_VEC3:
        comps = 3;
        break;
    case GL_FLOAT_VEC4:
        comps = 4;
        break;
    case GL_INT:
    case GL_BOOL:
        integer = true;
        break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        integer = true, comps = 2;
        break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        integer = true, comps = 3;
        break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        integer = true, comps = 4;
        break;
    case GL_FLOAT:
        break;
    default:
        return; // samplers and matrices beyond what the game uses
    }
    GLsizei n = GLsizei(std::min<size_t>(u.values.size() / comps, size_t(slot.size)));
    if (n <= 0) return;
    if (integer) {
        std::vector<GLint> iv(size_t(n) * comps);
        for (size_t i = 0; i < iv.size(); ++i)
            iv[i] = GLint(u.values[i]);
        switch (comps) {
        case 1:
            glUniform1iv(loc, n, iv.data());
            break;
        case 2:
            glUniform2iv(loc, n, iv.data());
            break;
        case 3:
            glUniform3iv(loc, n, iv.data());
            break;
        default:
            glUniform4iv(loc, n, iv.data());
            break;
        }
    } else {
        switch (comps) {
        case 1:
            glUniform1fv(loc, n, u.values.data());
            break;
        case 2:
            glUniform2fv(loc, n, u.values.data());
            break;
        case 3:
            glUniform3fv(loc, n, u.values.data());
            break;
        default:
            glUniform4fv(loc, n, u.values.data());
            break;
        }
    }
}

} // namespace

struct GLRenderer::Impl {
    Window* window = nullptr;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::shared_ptr<GLProgram> standard, plain;
    std::vector<Vertex> vertices;
    DrawState batch;
    bool pending = false;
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
    bool letterboxed() const { return vpX != 0 || vpY != 0 || vpW != outW || vpH != outH; }

    std::shared_ptr<GLProgram> link(const std::string& vs, const std::string& fs, std::string& error) {
        GLuint v = compile(GL_VERTEX_SHADER, vs, error);
        if (!v) return nullptr;
        GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
        if (!f) {
            glDeleteShader(v);
            return nullptr;
        }
        auto p = std::make_shared<GLProgram>();
        p->id = glCreateProgram();
        glAttachShader(p->id, v);
        glAttachShader(p->id, f);
        glBindAttribLocation(p->id, 0, "aPosition");
        glBindAttribLocation(p->id, 1, "aTexCoord");
        glBindAttribLocation(p->id, 2, "aColorMultiplier");
        glBindAttribLocation(p->id, 3, "aColorOffset");
        glBindAttribLocation(p->id, 4, "aSpriteParams");
        glLinkProgram(p->id);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
            error = log;
            return nullptr;
        }
        p->projection = glGetUniformLocation(p->id, "uProjection");
        p->bitmap = glGetUniformLocation(p->id, "bitmap");
        p->textureSize = glGetUniformLocation(p->id, "openfl_TextureSize");
        p->hasTexture = glGetUniformLocation(p->id, "hasTexture");
        p->hasTransform = glGetUniformLocation(p->id, "hasTransform");
        p->hasColorTransform = glGetUniformLocation(p->id, "hasColorTransform");
        p->openflHasColorTransform = glGetUniformLocation(p->id, "openfl_HasColorTransform");
        GLint count = 0;
        glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            GLsizei len = 0;
            UniformSlot slot;
            glGetActiveUniform(p->id, GLuint(i), sizeof name, &len, &slot.size, &slot.type, name);
            std::string n(name, size_t(len));
            if (auto b = n.find('['); b != std::string::npos) n.resize(b);
            slot.location = glGetUniformLocation(p->id, n.c_str());
            if (slot.location >= 0) p->uniforms[n] = slot;
        }
        return p;
    }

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
    d->standard = d->link(kVertex, std::string(kFragmentHeader) + kFragmentBody, error);
    if (!d->standard) throw std::runtime_error("standard shader failed: " + error);
    d->plain = d->link(kVertex, kPlainFragment, error);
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
    return d->link(vs.empty() ? kVertex : vs, fs, error);
}

void GLRenderer::setOutputSize(int w, int h) {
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
    // The clear waits for the first real draw: opaque solid backgrounds drawn before it (a camera's
    // colour, a black sprite the size of the screen) become its colour instead of passes of their own.
    d->clearPending = true;
    d->clearArgb = argb | 0xFF000000;
    d->foldedBackgrounds = false;
}

void GLRenderer::Impl::clearNow() {
    if (!clearPending) return;
    clearPending = false;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, outW, outH);
    const bool letterboxed = this->letterboxed();
    // Bars around a letterboxed picture are black; an unboxed one is cleared to its colour at once.
    const uint32_t first = letterboxed ? 0xFF000000 : clearArgb;
    glClearColor(((first >> 16) & 255) / 255.f, ((first >> 8) & 255) / 255.f, (first & 255) / 255.f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(vpX, vpY, vpW, vpH);
    if (letterboxed && (clearArgb & 0xFFFFFF) != 0) {
        current.filledPixels += double(vpW) * vpH;
        glEnable(GL_SCISSOR_TEST);
        glScissor(vpX, vpY, vpW, vpH);
        glClearColor(((clearArgb >> 16) & 255) / 255.f, ((clearArgb >> 8) & 255) / 255.f,
                     (clearArgb & 255) / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // A background folded into the clear is still the frame's first draw.
    if (foldedBackgrounds) current.drawCalls++;
}

void GLRenderer::Impl::skipClear() {
    clearPending = false;
    current.filledPixels -= current.outputPixels;
    glViewport(vpX, vpY, vpW, vpH);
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
BatchColours batchColours(const std::vector<Vertex>& vertices) {
    BatchColours c;
    for (const Vertex& v : vertices) {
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
    if (!d->pending || !sameBatch(d->batch, state)) {
        flush();
        d->batch = state;
        d->pending = true;
    }
    d->vertices.insert(d->vertices.end(), v, v + quads * 4);
    d->current.quads += int(quads);
    d->current.filledPixels += coveredPixels(state, v, quads, d->logicalW, d->logicalH) * d->vpW * d->vpH /
                               (double(d->logicalW) * d->logicalH);
}

void GLRenderer::flush() {
    if (!d->pending || d->vertices.empty()) {
        d->pending = false;
        return;
    }
    d->pending = false;
    const DrawState& s = d->batch;
    auto prog = s.shader ? std::static_pointer_cast<GLProgram>(s.shader) : d->standard;
    const BatchColours colours = batchColours(d->vertices);
    // A colour swap of nothing is the standard program's picture, at a fraction of the cost per pixel.
    const bool standard = !s.shader || (prog->standardWhenValuesZero && colours.valuesZero);
    if (standard) prog = d->standard;
    if (standard && s.texture && d->plain && colours.plain) prog = d->plain;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->projection, 1, GL_FALSE, d->projection);
    glActiveTexture(GL_TEXTURE0);
    auto tex = std::static_pointer_cast<GLTexture>(s.texture);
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
    if (s.uniforms && !standard)
        for (auto& u : *s.uniforms)
            setUniform(*prog, u);
    // Blending an opaque picture at alpha 1 gives the picture itself; without it the driver skips reading
    // what is under it.
    if (prog == d->plain && tex && tex->opaque && colours.opaque && s.blend == BlendMode::Normal)
        glDisable(GL_BLEND);
    else
        applyBlend(s.blend);
    if (s.clip.enabled) {
        // The clip is in logical pixels, top-left origin.
        double sx = double(d->vpW) / d->logicalW, sy = double(d->vpH) / d->logicalH;
        glEnable(GL_SCISSOR_TEST);
        glScissor(d->vpX + int(s.clip.x * sx), d->vpY + int((d->logicalH - s.clip.y - s.clip.h) * sy),
                  std::max(0, int(s.clip.w * sx + 0.5)), std::max(0, int(s.clip.h * sy + 0.5)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    size_t quads = d->vertices.size() / 4;
    d->ensureIndices(quads);
    glBindVertexArray(d->vao);
    glBindBuffer(GL_ARRAY_BUFFER, d->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d->vertices.size() * sizeof(Vertex)), d->vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->ibo);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    d->vertices.clear();
    d->current.drawCalls++;
}

void GLRenderer::endFrame() {
    flush();
    d->clearNow();
    d->last = d->current;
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
