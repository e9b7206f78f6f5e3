#pragma once
#include "engine/gfx/PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvi {

// Decoded pixels, straight RGBA, top row first.
struct Image {
    int width = 0, height = 0;
    PixelBuffer rgba;
    bool empty() const { return width == 0 || height == 0; }
};

// Pictures are refused before decoding when a side passes the renderer's maximum texture size (set
// by the renderer; 16384 until then) or they hold more than MAX_IMAGE_PIXELS (256 MB decoded).
constexpr long long MAX_IMAGE_PIXELS = 8192LL * 8192LL;
void setMaxImageSide(int side);
int maxImageSide();

// Decodes PNG (and the other formats stb_image reads); empty image and an error text on failure.
Image decodeImage(const uint8_t* data, size_t size, std::string* error = nullptr);
// Takes the picture prefetched for this path (ImagePrefetch.h) when there is one, else decodes.
Image loadImageFile(const std::string& path, std::string* error = nullptr);
// loadImageFile without looking for a prefetched picture (what the decoding threads run).
Image decodeImageFile(const std::string& path, std::string* error = nullptr);
// What loadImageFile reads and decodes with: readImageFile unless a loader is set (tests keep the
// pictures they decoded). Null sets readImageFile back.
using ImageFileLoader = Image (*)(const std::string& path, std::string* error);
void setImageFileLoader(ImageFileLoader loader);
// Reads the file and decodes it.
Image readImageFile(const std::string& path, std::string* error = nullptr);
bool writePng(const std::string& path, const Image& img);

// In place: straight RGBA -> premultiplied RGBA.
void premultiply(std::vector<uint8_t>& rgba);
void premultiply(PixelBuffer& rgba);

} // namespace talvi
