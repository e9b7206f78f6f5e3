/*
 * Keeps a picture in the smallest form that describes it (one colour, one colour per row, or full
 * pixels) and uploads a texture on demand. Painting part of it goes through materialize(), which
 * expands the smaller forms. Changes set dirty_, so texture() uploads again, and raise version_,
 * which also shows whether the picture is still the one loaded from its file. Pixels of an
 * unchanged file may be let go after upload, and residentPixels() brings them back; kept_ stops
 * that release.
 */
#include "engine/display/BitmapData.h"

#include "engine/core/Application.h"
#include "engine/display/TexturePage.h"
#include "engine/sys/Trace.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {
// Painting into a bitmap larger than this (about 64 MB of pixels) is refused rather than allocated.
constexpr long long kMaxPixels = 4096LL * 4096LL;
// Gradients keep at most this many rows; taller ones are stretched by the texture filter.
constexpr size_t kMaxRows = 4096;

// Bytes lie in R, G, B, A order while the packed colour is 0xAARRGGBB, so the bytes FF 00 00 80
// read as 0x80FF0000.
uint32_t toArgb(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
void fromArgb(uint8_t* p, uint32_t c) {
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
    p[3] = uint8_t(c >> 24);
}

// Size and modification time: a file that still has both is taken to hold the picture it held.
bool fileStamp(const std::string& path, uintmax_t& size, int64_t& modified) {
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    modified = int64_t(time.time_since_epoch().count());
    return true;
}
} // namespace

BitmapData::BitmapData(int w, int h, bool transparent_, uint32_t fillColor)
    : width(std::max(0, w)), height(std::max(0, h)), transparent(transparent_),
      solid_(transparent_ ? fillColor : (fillColor | 0xFF000000)) {}

BitmapData::BitmapData(talvi::Image image)
    : width(image.width), height(image.height), transparent(true), storage_(Storage::Pixels),
      pixels_(std::move(image.rgba)) {}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path, std::string* error) {
    auto img = talvi::loadImageFile(path, error);
    if (img.empty()) return nullptr;
    auto bitmap = std::make_shared<BitmapData>(std::move(img));
    Source source{path};
    // Without a stamp source_ stays empty, so the bitmap is not reloadable and its pixels stay in
    // memory.
    if (fileStamp(path, source.size, source.modified)) {
        source.version = bitmap->version_;
        bitmap->source_ = std::move(source);
    }
    return bitmap;
}

bool BitmapData::reloadable() const {
    // An edit raises version_ past the one recorded at load, so an edited picture is not dropped
    // in favour of its file.
    return source_ && !kept_ && !disposed_ && storage_ == Storage::Pixels && version_ == source_->version;
}

void BitmapData::releaseIfReloadable() {
    if (!reloadable()) return;
    pixels_.clear();
    // clear() alone would keep the allocation.
    pixels_.shrink_to_fit();
}

const talvi::PixelBuffer& BitmapData::residentPixels() const {
    // Nothing to bring back in these cases. Otherwise the file is tried first, then the texture,
    // and transparent pixels are the last resort.
    if (storage_ != Storage::Pixels || !pixels_.empty() || disposed_ || width == 0 || height == 0)
        return pixels_;
    uintmax_t size = 0;
    int64_t modified = 0;
    if (source_ && fileStamp(source_->path, size, modified) && size == source_->size &&
        modified == source_->modified) {
        std::string error;
        auto img = talvi::loadImageFile(source_->path, &error);
        // The decoded size must match because width and height are fixed and callers index the
        // buffer with them.
        if (img.width == width && img.height == height) {
            pixels_ = std::move(img.rgba);
            return pixels_;
        }
    }
    // The file changed or went away: what is on the texture is the picture now.
    if (readBack()) return pixels_;
    talvi::trace("the pixels of " + (source_ ? source_->path : std::string("a bitmap")) +
                 " could not be read again; they read as transparent");
    pixels_.assign(size_t(width) * height * 4, 0);
    // Keeps the blank pixels, so the failed reads are not repeated on each access.
    kept_ = true;
    return pixels_;
}

bool BitmapData::readBack() const {
    auto* app = talvi::Application::current();
    if (!app) return false;
    auto& r = app->renderer();
    talvi::TexturePtr tex;
    int x = 0, y = 0;
    // The shared page is tried first and gives the picture's offset in x and y. The bitmap's own
    // texture counts only if the current renderer made it.
    if (!(page_ && page_->placedNow(*this, r, tex, x, y))) {
        if (!texture_ || textureRenderer_ != r.serial) return false;
        tex = texture_;
    }
    std::vector<uint8_t> all;
    if (!r.readTexture(*tex, all)) return false;
    pixels_.assign(size_t(width) * height * 4, 0);
    for (int row = 0; row < height; ++row) {
        const uint8_t* s = &all[(size_t(y + row) * size_t(tex->width) + size_t(x)) * 4];
        uint8_t* d = &pixels_[size_t(row) * size_t(width) * 4];
        for (int col = 0; col < width; ++col, s += 4, d += 4) {
            // Undoes the premultiplication, with a / 2 rounding to nearest: a stored 64 at alpha
            // 128 gives (64 * 255 + 64) / 128 = 128. At alpha 0 the colour is lost and becomes 0.
            const unsigned a = s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = a ? uint8_t(std::min(255u, (s[c] * 255u + a / 2) / a)) : 0;
            d[3] = uint8_t(a);
        }
    }
    kept_ = true; // the only copy of the picture now
    return true;
}

std::shared_ptr<BitmapData> BitmapData::fromRows(int w, int h, std::vector<uint32_t> rowColors) {
    auto b = std::make_shared<BitmapData>(w, h, true, rowColors.empty() ? 0 : rowColors.front());
    if (rowColors.size() > 1) {
        // Takes evenly spaced rows: of 8192 colours, row i keeps colour 2i.
        if (rowColors.size() > kMaxRows) {
            std::vector<uint32_t> fewer(kMaxRows);
            for (size_t i = 0; i < kMaxRows; ++i)
                fewer[i] = rowColors[i * rowColors.size() / kMaxRows];
            rowColors = std::move(fewer);
        }
        b->storage_ = Storage::Rows;
        b->rows_ = std::move(rowColors);
    }
    return b;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || disposed_) return 0;
    switch (storage_) {
    case Storage::Solid:
        return solid_;
    case Storage::Rows:
        // Scales y to a stored row: with 4 rows and height 100, y = 60 gives 240 / 100 = 2.
        return rows_[size_t(y) * rows_.size() / size_t(height)];
    case Storage::Pixels:
        // One read keeps the pixels for good, so a loop over pixels does not decode the file each
        // time.
        kept_ = true;
        return toArgb(&residentPixels()[(size_t(y) * width + x) * 4]);
    }
    return 0;
}

bool BitmapData::materialize() {
    if (storage_ == Storage::Pixels) {
        kept_ = true;
        residentPixels();
        return true;
    }
    if (disposed_) return false;
    // The cast widens the product before the comparison; 65536 x 65536 would overflow an int.
    if ((long long)width * height > kMaxPixels) {
        talvi::trace("bitmap of " + std::to_string(width) + "x" + std::to_string(height) +
                     " is too large to paint into; left unchanged");
        return false;
    }
    pixels_.assign(size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        uint32_t c = storage_ == Storage::Solid ? solid_ : rows_[size_t(y) * rows_.size() / size_t(height)];
        uint8_t* row = &pixels_[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x)
            fromArgb(row + x * 4, c);
    }
    // Switched only after the loop, which still needs the old form to find each row's colour.
    storage_ = Storage::Pixels;
    rows_.clear();
    dirty_ = true;
    ++version_;
    return true;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (!transparent) argb |= 0xFF000000;
    // Painting a solid bitmap in its own colour changes nothing, so it stays solid and allocates
    // no pixels.
    if (storage_ == Storage::Solid && argb == solid_) return;
    if (!materialize()) return;
    fromArgb(&pixels_[(size_t(y) * width + x) * 4], argb);
    dirty_ = true;
    ++version_;
}

void BitmapData::fillRect(const FlxRect& r, uint32_t argb) {
    if (!transparent) argb |= 0xFF000000;
    // Both edges are floored: x = 0.6 with width 1 covers pixel 0 only, and with width 0.3 covers
    // nothing.
    int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
    int x1 = std::min(width, int(std::floor(r.x + r.width))),
        y1 = std::min(height, int(std::floor(r.y + r.height)));
    if (x0 >= x1 || y0 >= y1 || disposed_) return;
    if (x0 == 0 && y0 == 0 && x1 == width && y1 == height) {
        // Covering the whole bitmap makes it one colour again.
        storage_ = Storage::Solid;
        solid_ = argb;
        pixels_.clear();
        pixels_.shrink_to_fit();
        rows_.clear();
        dirty_ = true;
        ++version_;
        return;
    }
    if (storage_ == Storage::Solid && argb == solid_) return;
    if (!materialize()) return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            fromArgb(&pixels_[(size_t(y) * width + x) * 4], argb);
    dirty_ = true;
    ++version_;
}

std::optional<uint32_t> BitmapData::solidColor() const {
    if (storage_ == Storage::Solid && !disposed_) return solid_;
    return std::nullopt;
}

talvi::PixelBuffer& BitmapData::rgba() {
    // When this refuses, because the bitmap is too large or disposed, the caller gets an empty
    // buffer.
    materialize();
    kept_ = true;
    return pixels_;
}

talvi::TexturePtr BitmapData::texture() {
    if (disposed_ || storage_ == Storage::Solid || width == 0 || height == 0) return nullptr;
    auto* app = talvi::Application::current();
    if (!app) return nullptr;
    auto& r = app->renderer();
    // A texture made by another renderer is not reused, even if the pixels have not changed.
    if (texture_ && textureRenderer_ == r.serial && !dirty_) return texture_;
    std::vector<uint8_t> px;
    talvi::PixelBuffer spent;
    const uint8_t* upload = nullptr;
    int tw = width, th = height;
    if (storage_ == Storage::Rows) {
        // One texel per stored row; drawing stretches it to the bitmap's size.
        tw = 1;
        th = int(rows_.size());
        px.resize(rows_.size() * 4);
        for (size_t i = 0; i < rows_.size(); ++i)
            fromArgb(&px[i * 4], rows_[i]);
        talvi::premultiply(px);
        upload = px.data();
    } else if (residentPixels(); reloadable()) {
        // Nothing reads these pixels again: premultiplied where they are, uploaded and let go.
        spent = std::move(pixels_);
        // spent owns the bytes until the function returns, so upload stays valid for the renderer
        // call below.
        talvi::premultiply(spent);
        upload = spent.data();
    } else {
        // Works on a copy, because pixels_ must stay straight RGBA.
        px.assign(pixels_.begin(), pixels_.end());
        talvi::premultiply(px);
        upload = px.data();
    }
    // Updating in place needs the same size: a 1x4 gradient texture cannot take the 100x100 pixels
    // the bitmap holds once painted.
    if (texture_ && textureRenderer_ == r.serial && texture_->width == tw && texture_->height == th)
        r.updateTexture(*texture_, upload);
    else
        texture_ = r.createTexture(tw, th, upload);
    textureRenderer_ = r.serial;
    dirty_ = false;
    return texture_;
}

BitmapData::TextureRegion BitmapData::textureRegion() {
    TextureRegion region;
    int x = 0, y = 0;
    if (page_ && hasPixels() && page_->place(*this, region.texture, x, y)) {
        region.x = x;
        region.y = y;
        // On a shared page the size is that of the whole page, while x and y locate the bitmap in
        // it.
        region.width = region.texture->width;
        region.height = region.texture->height;
        return region;
    }
    region.texture = texture();
    // The bitmap's own size is given even when a gradient's texture is one texel wide; the minimum
    // of 1 keeps it nonzero.
    region.width = std::max(1, width);
    region.height = std::max(1, height);
    return region;
}

void BitmapData::dispose() {
    // storage_, width and height keep their values, so this flag is what makes reads return 0 and
    // stops the pixels from being fetched again.
    disposed_ = true;
    source_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
    rows_.clear();
    texture_ = nullptr;
    page_ = nullptr;
    ++version_;
}
