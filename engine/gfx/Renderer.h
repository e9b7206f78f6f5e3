#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvi {

// A GPU texture (or, on the null renderer, just its size). Pixels are premultiplied RGBA.
class Texture {
  public:
    virtual ~Texture() = default;
    int width = 0, height = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

// A compiled shader program; the renderer gives its uniforms by name.
class ShaderProgram {
  public:
    virtual ~ShaderProgram() = default;
    // Quads whose carried values are all zero come out as the standard program draws them (a colour
    // swap of nothing): a batch of only such quads may be drawn with the standard program instead.
    bool standardWhenValuesZero = false;
};
using ShaderProgramPtr = std::shared_ptr<ShaderProgram>;

enum class BlendMode {
    Normal,
    Add,
    Multiply,
    Screen,
    Subtract,
    Darken,
    Lighten,
    Difference,
    Erase,
    Invert,
    Alpha,
    Layer,
    Overlay,
    HardLight,
    Shader
};

// True for the modes GL blending draws as named; the others are drawn as Normal.
bool blendModeIsExact(BlendMode m);

// One corner of a quad in screen pixels (of the logical game area). Textures hold premultiplied pixels.
struct Vertex {
    float x, y;           // position
    float u, v;           // texture coordinate 0..1
    float r, g, b, a;     // colour multiplier (straight tint) and alpha; the shader premultiplies
    float ro, go, bo, ao; // colour offset, 0..1
    // Values of the sprite's shader that differ from sprite to sprite (the same at all four corners), so
    // that sprites sharing a program batch whatever their values.
    float sp[4] = {0, 0, 0, 0};
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

// Uniform values of a custom shader: name -> float array (ints and bools as floats); a texture unit
// beyond the sprite's own bitmap is not needed by the game.
struct UniformValue {
    std::string name;
    std::vector<float> values;
    bool operator==(const UniformValue&) const = default;
};

// Everything that must be equal for two quads to land in one batch.
struct DrawState {
    TexturePtr texture;      // null draws a solid colour (the vertex colour)
    ShaderProgramPtr shader; // null = the standard program
    std::shared_ptr<const std::vector<UniformValue>> uniforms;
    BlendMode blend = BlendMode::Normal;
    ClipRect clip;
    bool smooth = true; // linear filtering (antialiasing)
};

struct RendererStats {
    int drawCalls = 0;
    int quads = 0;
    // Pixels written by clears and quads (their bounding boxes, clipped), in output pixels, and the
    // output's size: on a software GL their ratio is what a frame costs.
    double filledPixels = 0;
    double outputPixels = 0;
    double fullScreenPasses() const { return outputPixels > 0 ? filledPixels / outputPixels : 0; }
    // The frame would have drawn the picture the window already shows, so it drew and showed nothing;
    // the figures above are those of the picture.
    bool repeated = false;
};

class Renderer {
  public:
    Renderer();
    virtual ~Renderer() = default;

    // Unique per renderer instance for the process, so caches of textures and programs can tell a
    // new renderer from an old one that happened to live at the same address.
    const uint64_t serial;

    virtual bool isNull() const = 0;
    virtual TexturePtr createTexture(int w, int h, const uint8_t* rgba) = 0;
    virtual void updateTexture(Texture& t, const uint8_t* rgba) = 0;
    // The texture's premultiplied RGBA rows, top row first; false where textures hold no pixels.
    virtual bool readTexture(const Texture&, std::vector<uint8_t>&) { return false; }
    // Compiles a program from the game's fragment source (over the standard vertex program); null on error,
    // with the compiler's log in `error`.
    virtual ShaderProgramPtr createShader(const std::string& vertexSrc, const std::string& fragmentSrc,
                                          std::string& error) = 0;

    // Starts a frame over a logical game area of w×h pixels, cleared to an ARGB colour.
    virtual void beginFrame(int w, int h, uint32_t clearArgb) = 0;
    // Queues quads (4 vertices each, corners in order top-left, top-right, bottom-right, bottom-left).
    virtual void drawQuads(const DrawState& state, const Vertex* vertices, size_t quadCount) = 0;
    virtual void flush() = 0;
    virtual void endFrame() = 0;
    // The window lost what it showed (uncovered, restored): the next frame is drawn even if it repeats.
    virtual void redrawNext() {}

    // The last finished frame as straight (not premultiplied) RGBA rows, top row first.
    virtual std::vector<uint8_t> readPixels(int& w, int& h) = 0;

    virtual RendererStats lastFrameStats() const = 0;

    // Size of the drawable in device pixels (the window); the logical area is letterboxed into it.
    virtual void setOutputSize(int w, int h) = 0;

    // The largest texture side the renderer takes.
    virtual int maxTextureSize() const { return 8192; }
};

} // namespace talvi
