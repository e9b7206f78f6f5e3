#pragma once
// The GL objects the renderer draws with, and the programs it compiles.
#include "engine/gfx/Renderer.h"

#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <unordered_map>

namespace talvi::gl {

// The standard programs' sources: the vertex program every program shares, the fragment header of the
// standard one (and of shader classes built on it), its body, and the plain program.
extern const char* const kVertex;
extern const char* const kFragmentHeader;
extern const char* const kFragmentBody;
extern const char* const kPlainFragment;

// Numbers every texture content and program the renderer makes, never reused: a frame that draws the
// same numbers with the same vertices shows the same picture.
uint64_t nextContentSerial();

class GLTexture : public Texture {
  public:
    GLuint id = 0;
    uint64_t content = nextContentSerial(); // taken again whenever the pixels change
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
    const uint64_t serial = nextContentSerial();
    GLint projection = -1, bitmap = -1, textureSize = -1, hasTexture = -1, hasTransform = -1,
          hasColorTransform = -1, openflHasColorTransform = -1;
    std::unordered_map<std::string, UniformSlot> uniforms; // active uniforms by name (arrays without "[0]")
    ~GLProgram() override {
        if (id) glDeleteProgram(id);
    }
};

// Compiles and links a program over the attribute slots the renderer's vertices use; null on error,
// with the compiler's or linker's log in `error`.
std::shared_ptr<GLProgram> linkProgram(const std::string& vs, const std::string& fs, std::string& error);
void applyBlend(BlendMode m);
void setUniform(const GLProgram& prog, const UniformValue& u);

} // namespace talvi::gl
