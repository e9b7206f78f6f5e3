#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TexturePage;

// Pixels of a graphic (straight RGBA), uploaded to the current renderer as a premultiplied texture
// when drawn. A bitmap made in one colour stays a colour and needs no texture (so a 3840×2160 backdrop
// costs nothing); a vertical gradient keeps one pixel per row. Either turns into real pixels the first
// time something paints part of it.
// A picture read from a file and never changed lets its pixels go once they are on a texture: a song's
// sheets would otherwise sit on the CPU beside their textures. Reading or writing pixels (a script, an
// editor, a colour picked from an icon) decodes the file again (or reads the texture back when the
// file changed) and keeps them from then on.
class BitmapData {
  public:
    // A bitmap filled with one ARGB colour; `transparent` false makes it opaque.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(talvi::Image image);

    // Null (and the reason in `error`) when the file cannot be read or decoded.
    static std::shared_ptr<BitmapData> fromFile(const std::string& path, std::string* error = nullptr);
    // Rows of one colour each, top to bottom (row i of `rowColors` spans height / rowColors.size() rows).
    static std::shared_ptr<BitmapData> fromRows(int width, int height, std::vector<uint32_t> rowColors);

    const int width, height;
    const bool transparent;

    // ARGB of a pixel; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // RGB only (alpha byte 0).
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, uint32_t argb);
    // The rectangle clipped to the bitmap, set to the colour (no blending).
    void fillRect(const FlxRect& rect, uint32_t argb);
    FlxRect rect() const { return {0, 0, double(width), double(height)}; }

    // The colour of a bitmap that is one colour throughout and has no texture.
    std::optional<uint32_t> solidColor() const;

    // Straight RGBA pixels, made real if needed and kept; call markDirty after changing them.
    talvi::PixelBuffer& rgba();
    // True while the pixels are in memory (false once a picture from a file let them go).
    bool pixelsResident() const { return storage_ != Storage::Pixels || !pixels_.empty(); }
    void markDirty() {
        dirty_ = true;
        ++version_;
    }
    // True when the bitmap holds a picture of its own (not one colour, not a gradient).
    bool hasPixels() const { return storage_ == Storage::Pixels && !disposed_; }
    // Counts the changes of the pixels.
    uint64_t version() const { return version_; }

    // The texture for the current renderer; null for a solid bitmap, after dispose, or with no renderer.
    talvi::TexturePtr texture();

    // What sprites draw the bitmap from: its own texture, or its place on the shared page it is on
    // (TexturePage), with the size of that texture.
    struct TextureRegion {
        talvi::TexturePtr texture;
        double x = 0, y = 0;
        double width = 1, height = 1;
    };
    TextureRegion textureRegion();
    void dispose();
    bool disposed() const { return disposed_; }

  private:
    friend class TexturePage;
    enum class Storage { Solid, Rows, Pixels };
    bool materialize();
    // The pixels, brought back if they were let go (without keeping them for good).
    const talvi::PixelBuffer& residentPixels() const;
    // The pixels from the texture they were drawn from (premultiplied there, so nearly exact).
    bool readBack() const;
    // Lets the pixels go when the file can give them again and nothing asked to keep them.
    void releaseIfReloadable();
    bool reloadable() const;

    Storage storage_ = Storage::Solid;
    uint32_t solid_ = 0;
    std::vector<uint32_t> rows_;        // ARGB, Storage::Rows
    mutable talvi::PixelBuffer pixels_; // straight RGBA, Storage::Pixels; empty while let go
    // The file the picture came from, what it looked like then, and the version it gave.
    struct Source {
        std::string path;
        uintmax_t size = 0;
        int64_t modified = 0;
        uint64_t version = 0;
    };
    std::optional<Source> source_;
    mutable bool kept_ = false; // something reads the pixels: they stay
    bool dirty_ = true;
    bool disposed_ = false;
    talvi::TexturePtr texture_;
    uint64_t textureRenderer_ = 0;
    uint64_t version_ = 0;
    std::shared_ptr<TexturePage> page_;
};
