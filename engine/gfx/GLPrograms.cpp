/*
 * Turns shader source into linked GL programs and sets the blending and uniform state that draws
 * depend on. Linking records each active uniform's location, type and size in the program object,
 * and later uploads look names up in that record instead of asking GL again. The fragment sources
 * here output premultiplied colour, and the blend factors count on that. A GL context must be
 * current throughout, and a program must be in use before its uniforms are set, because GL writes
 * them to the program in use.
 */
#include "engine/gfx/GLPrograms.h"

#include <algorithm>
#include <vector>

namespace talvi::gl {

// The literal opens directly with #version because GLSL allows only whitespace and comments before
// it. The sprite parameters are flat, so a triangle takes them from one corner and they are not
// interpolated.
const char* const kVertex = R"(#version 330 core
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
const char* const kFragmentHeader = R"(#version 330 core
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
const char* const kPlainFragment = R"(#version 330 core
in vec2 openfl_TextureCoordv;
in float openfl_Alphav;
in vec4 openfl_ColorMultiplierv;
uniform sampler2D bitmap;
out vec4 fragColor;
void main() {
    fragColor = texture(bitmap, openfl_TextureCoordv) * vec4(openfl_ColorMultiplierv.rgb * openfl_Alphav, openfl_Alphav);
}
)";

// Compiles only when appended to the header above, which declares flixel_texture2D, bitmap and the
// gl_FragColor alias.
const char* const kFragmentBody = R"(
void main() {
    gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);
}
)";

// The first value handed out is 1, which leaves 0 free to mean "no texture" or "no program" in the
// renderer's batch keys.
uint64_t nextContentSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

namespace {
// Returns 0 on failure, which GL never uses as a shader name. The error text is written only then,
// so callers must test the result and not the string.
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
} // namespace

// Shaders are compiled first, so a failure there leaves no program object behind, only the vertex
// shader to delete.
std::shared_ptr<GLProgram> linkProgram(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return nullptr;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return nullptr;
    }
    // Owned from here on: the early return after a failed link deletes the GL program through the
    // destructor.
    auto p = std::make_shared<GLProgram>();
    p->id = glCreateProgram();
    glAttachShader(p->id, v);
    glAttachShader(p->id, f);
    // Bindings take effect only at link time, so they must come before glLinkProgram. They serve
    // vertex sources that name these attributes without a layout qualifier; a qualifier in the
    // source wins.
    glBindAttribLocation(p->id, 0, "aPosition");
    glBindAttribLocation(p->id, 1, "aTexCoord");
    glBindAttribLocation(p->id, 2, "aColorMultiplier");
    glBindAttribLocation(p->id, 3, "aColorOffset");
    glBindAttribLocation(p->id, 4, "aSpriteParams");
    glLinkProgram(p->id);
    // Attached shaders are only marked for deletion here and go away with the program.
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
    // A uniform that the source lacks or the compiler dropped gives -1, which callers can test to
    // skip it.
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
        // GL reports an array by its first element: "tint[0]" of size 4 is stored as "tint" with
        // size 4.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        slot.location = glGetUniformLocation(p->id, n.c_str());
        // Members of uniform blocks are active too but have no location, so they are left out.
        if (slot.location >= 0) p->uniforms[n] = slot;
    }
    return p;
}

void applyBlend(BlendMode m) {
    glEnable(GL_BLEND);
    // Blend state persists between draws, so the equation is reset before the modes that replace
    // it.
    glBlendEquation(GL_FUNC_ADD);
    switch (m) {
    case BlendMode::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Multiply:
        // Gives src * dst + dst * (1 - alpha). White at alpha 0.5 is 0.5 premultiplied, so over
        // 0.8 it yields 0.4 + 0.4 and changes nothing.
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    case BlendMode::Subtract:
        // Reversed, this is destination minus source.
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Darken:
        // GL_MIN and GL_MAX ignore the blend factors.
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
        // White at alpha 1 over 0.8 gives 0.2; at alpha 0.5 it gives 0.1 + 0.4 = 0.5, halfway
        // there.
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
    // Unknown names are skipped silently, and the uniform keeps its previous value.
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
    // Counts whole elements, capped at the declared array size: 7 floats for a vec3[4] upload 2
    // elements and drop the last float, while 2 floats for a vec3 upload nothing.
    GLsizei n = GLsizei(std::min<size_t>(u.values.size() / comps, size_t(slot.size)));
    if (n <= 0) return;
    if (integer) {
        // Conversion truncates towards zero, so 0.5 sent to a bool arrives as false.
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

} // namespace talvi::gl
