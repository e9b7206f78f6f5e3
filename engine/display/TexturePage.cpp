/*
 * Packs member bitmaps into one shared texture, on demand: add only marks the page stale, and
 * place rebuilds it when a member has joined, changed or expired, or when the renderer is a
 * different one. build drops members that no longer belong, lays out the rest in shelves, copies
 * their pixels with repeated edges and uploads the result. placedNow answers from the last layout
 * and never rebuilds.
 */
#include "engine/display/TexturePage.h"

#include "engine/core/Application.h"
#include "engine/display/BitmapData.h"
#include "engine/gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void TexturePage::add(const std::shared_ptr<BitmapData>& bitmap) {
    if (!bitmap) return;
    // The address alone is not enough: a new bitmap may sit where an expired one was.
    for (const auto& m : members_)
        if (m.raw == bitmap.get() && !m.bitmap.expired()) return;
    members_.push_back({bitmap, bitmap.get()});
    // Needs the page to be owned by a shared_ptr. This link also decides membership: another page
    // that still lists the bitmap drops it at its next build.
    bitmap->page_ = shared_from_this();
    stale_ = true;
}

bool TexturePage::place(const BitmapData& bitmap, talvi::TexturePtr& texture, int& x, int& y) {
    auto* app = talvi::Application::current();
    if (!app) return false;
    auto& r = app->renderer();
    auto member = [&]() -> Member* {
        for (auto& m : members_)
            if (m.raw == &bitmap) return &m;
        return nullptr;
    };
    Member* m = member();
    if (!m) return false;
    if (r.serial != renderer_) stale_ = true;
    // Any member that changed, so that every sprite of this frame draws from the same new texture.
    for (const auto& other : members_) {
        if (stale_) break;
        // expired() must come first, since raw dangles once the bitmap is gone.
        if (other.bitmap.expired() || other.raw->version() != other.version) stale_ = true;
    }
    if (stale_) {
        build(r);
        // build may erase members and shift the others, so the earlier pointer cannot be used.
        m = member();
    }
    if (!m || !m->placed || !texture_) return false;
    texture = texture_;
    x = m->x;
    y = m->y;
    return true;
}

void TexturePage::build(talvi::Renderer& r) {
    // Cleared before the early returns below, so a page that comes out empty or too large is not
    // rebuilt on every call.
    stale_ = false;
    renderer_ = r.serial;
    texture_ = nullptr;
    // Only real pixels go on the page: one-colour bitmaps and gradients need no texture of that size.
    std::erase_if(members_, [this](const Member& m) {
        auto b = m.bitmap.lock();
        return !b || b->disposed() || b->page_.get() != this;
    });
    std::vector<std::shared_ptr<BitmapData>> bitmaps;
    double area = 0;
    int widest = 0;
    for (auto& m : members_) {
        m.placed = false;
        auto b = m.bitmap.lock();
        m.version = b->version(); // a bitmap left off the page is not tried again until it changes
        bitmaps.push_back(b);
        if (!b->hasPixels()) continue;
        area += double(b->width + 2 * BORDER) * (b->height + 2 * BORDER);
        widest = std::max(widest, b->width + 2 * BORDER);
    }
    if (area == 0) return;
    // Shelves of about a square's width, in the order the bitmaps joined.
    int rowLimit = std::max(widest, int(std::ceil(std::sqrt(area))));
    int cx = 0, cy = 0, rowH = 0, pageW = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        auto& b = bitmaps[i];
        if (!b->hasPixels()) continue;
        int w = b->width + 2 * BORDER, h = b->height + 2 * BORDER;
        // Four 92x92 bitmaps take 100x100 cells, so rowLimit is 200: the third cell would end at
        // 300 and opens a second shelf, its pixels starting at (4, 104).
        if (cx > 0 && cx + w > rowLimit) {
            cy += rowH;
            cx = rowH = 0;
        }
        members_[i].x = cx + BORDER;
        members_[i].y = cy + BORDER;
        cx += w;
        rowH = std::max(rowH, h);
        pageW = std::max(pageW, cx);
    }
    int pageH = cy + rowH;
    // Every member is still unplaced here, so place returns false for all of them.
    if (pageW > r.maxTextureSize() || pageH > r.maxTextureSize()) return;

    std::vector<uint8_t> px(size_t(pageW) * size_t(pageH) * 4, 0);
    for (size_t i = 0; i < members_.size(); ++i) {
        auto& b = bitmaps[i];
        if (!b->hasPixels()) continue;
        const talvi::PixelBuffer& src = b->residentPixels();
        int w = b->width, h = b->height;
        auto& m = members_[i];
        for (int row = -BORDER; row < h + BORDER; ++row) {
            // Clamping makes the border rows above and below repeat the first and last pixel rows.
            const uint8_t* s = &src[size_t(std::clamp(row, 0, h - 1)) * size_t(w) * 4];
            uint8_t* d = &px[(size_t(m.y + row) * size_t(pageW) + size_t(m.x - BORDER)) * 4];
            for (int k = 0; k < BORDER; ++k, d += 4)
                std::memcpy(d, s, 4);
            std::memcpy(d, s, size_t(w) * 4);
            d += size_t(w) * 4;
            for (int k = 0; k < BORDER; ++k, d += 4)
                std::memcpy(d, s + size_t(w - 1) * 4, 4);
        }
        m.placed = true;
    }
    // Done on the page's copy, so the members' own pixels stay as they were.
    talvi::premultiply(px);
    texture_ = r.createTexture(pageW, pageH, px.data());
    for (auto& b : bitmaps)
        b->releaseIfReloadable();
}

bool TexturePage::placedNow(const BitmapData& bitmap, talvi::Renderer& renderer, talvi::TexturePtr& texture,
                            int& x, int& y) const {
    // A texture made by another renderer does not count as placed.
    if (!texture_ || renderer_ != renderer.serial) return false;
    for (const auto& m : members_)
        if (m.raw == &bitmap && m.placed) {
            texture = texture_;
            x = m.x;
            y = m.y;
            return true;
        }
    return false;
}
