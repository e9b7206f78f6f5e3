#pragma once
#include "engine/gfx/Renderer.h"

#include <memory>

namespace talvi {

class Window;

// OpenGL 3.3 core: one batched quad renderer. Quads with equal DrawState are drawn in one call.
class GLRenderer : public Renderer {
  public:
    explicit GLRenderer(Window& window);
    ~GLRenderer() override;

    bool isNull() const override { return false; }
    TexturePtr createTexture(int w, int h, const uint8_t* rgba) override;
    void updateTexture(Texture& t, const uint8_t* rgba) override;
    bool readTexture(const Texture& t, std::vector<uint8_t>& rgba) override;
    ShaderProgramPtr createShader(const std::string& vertexSrc, const std::string& fragmentSrc,
                                  std::string& error) override;
    void beginFrame(int w, int h, uint32_t clearArgb) override;
    void drawQuads(const DrawState& state, const Vertex* vertices, size_t quadCount) override;
    void flush() override;
    void endFrame() override;
    void redrawNext() override;
    std::vector<uint8_t> readPixels(int& w, int& h) override;
    RendererStats lastFrameStats() const override;
    void setOutputSize(int w, int h) override;
    int maxTextureSize() const override;

    // Reads every finished frame back before it is shown (tests and screenshots).
    void setCapture(bool on);

    // The standard programs' sources, for shader classes that build on them.
    static const char* standardVertexSource();
    static const char* standardFragmentHeader();

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace talvi
