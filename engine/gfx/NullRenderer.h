#pragma once
#include "engine/gfx/Renderer.h"

namespace talvi {

// Headless: keeps sizes and counts batches like the GL renderer, draws nothing.
class NullRenderer : public Renderer {
  public:
    bool isNull() const override { return true; }
    TexturePtr createTexture(int w, int h, const uint8_t*) override;
    void updateTexture(Texture&, const uint8_t*) override {}
    ShaderProgramPtr createShader(const std::string&, const std::string&, std::string&) override;
    void beginFrame(int w, int h, uint32_t clearArgb) override;
    void drawQuads(const DrawState& state, const Vertex*, size_t quadCount) override;
    void flush() override;
    void endFrame() override;
    std::vector<uint8_t> readPixels(int& w, int& h) override;
    RendererStats lastFrameStats() const override { return last_; }
    void setOutputSize(int, int) override {}

  private:
    bool pending_ = false;
    DrawState batch_;
    RendererStats current_, last_;
    int w_ = 0, h_ = 0;
    uint32_t clear_ = 0;
};

// True when two draw states may share one batch.
bool sameBatch(const DrawState& a, const DrawState& b);
// The pixels of a w×h logical area that quads write: their bounding boxes, clipped to the area and
// to the state's clip.
double coveredPixels(const DrawState& state, const Vertex* vertices, size_t quadCount, int w, int h);

} // namespace talvi
