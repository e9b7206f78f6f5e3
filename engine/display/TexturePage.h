#pragma once
#include "engine/gfx/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

class BitmapData;

// Bitmaps drawn from one texture, so that sprites of different bitmaps (the note skins of a chart)
// batch together. Each bitmap keeps its own pixels and sits at its own place on the page, ringed by
// BORDER pixels that repeat its edge, so filtering and nearby samples read as at the edge of a texture
// of its own. The page is laid out again when a bitmap joins or changes; bitmaps that are gone drop out
// then. Bitmaps that do not fit the renderer's largest texture draw from textures of their own.
class TexturePage : public std::enable_shared_from_this<TexturePage> {
  public:
    static constexpr int BORDER = 4;

    // Puts a bitmap on this page (a bitmap is on one page at most; a later page takes it over).
    void add(const std::shared_ptr<BitmapData>& bitmap);
    size_t size() const { return members_.size(); }

    // The page texture and the bitmap's place on it; false when the bitmap is not on the page now.
    bool place(const BitmapData& bitmap, talvi::TexturePtr& texture, int& x, int& y);
    // The same as the page stands, without laying it out again; false when it is not there now.
    bool placedNow(const BitmapData& bitmap, talvi::Renderer& renderer, talvi::TexturePtr& texture, int& x,
                   int& y) const;

  private:
    struct Member {
        std::weak_ptr<BitmapData> bitmap;
        const BitmapData* raw = nullptr;
        int x = 0, y = 0;
        uint64_t version = 0;
        bool placed = false;
    };
    void build(talvi::Renderer& renderer);

    std::vector<Member> members_;
    talvi::TexturePtr texture_;
    uint64_t renderer_ = 0;
    bool stale_ = true;
};
