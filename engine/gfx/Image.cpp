#include "engine/gfx/Image.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace talvi {

namespace {
int& maxSide() {
    static int side = 16384;
    return side;
}
} // namespace

void setMaxImageSide(int side) {
    maxSide() = side;
}
int maxImageSide() {
    return maxSide();
}

Image decodeImage(const uint8_t* data, size_t size, std::string* error) {
    Image img;
    int w = 0, h = 0, n = 0;
    if (size > size_t(INT_MAX)) {
        if (error) *error = "file too large";
        return img;
    }
    // A tiny file can claim a huge picture: its size is checked before any pixel is decoded.
    if (stbi_info_from_memory(data, int(size), &w, &h, &n)) {
        std::string why;
        if (w > maxSide() || h > maxSide())
            why = "larger than the maximum texture size " + std::to_string(maxSide());
        else if ((long long)w * h > MAX_IMAGE_PIXELS)
            why = "more than " + std::to_string(MAX_IMAGE_PIXELS) + " pixels";
        if (!why.empty()) {
            if (error) *error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is " + why;
            return img;
        }
    }
    unsigned char* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!px) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image";
        return img;
    }
    img.width = w;
    img.height = h;
    // stb_image allocates with malloc: the buffer is taken over, not copied.
    img.rgba = PixelBuffer::adopt(px, size_t(w) * h * 4);
    return img;
}

namespace {
std::atomic<ImageFileLoader> fileLoader{nullptr};
} // namespace

void setImageFileLoader(ImageFileLoader loader) {
    fileLoader = loader;
}

Image loadImageFile(const std::string& path, std::string* error) {
    if (auto loader = fileLoader.load()) return loader(path, error);
    return readImageFile(path, error);
}

Image readImageFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes.data(), bytes.size(), error);
}

bool writePng(const std::string& path, const Image& img) {
    return stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) != 0;
}

namespace {
void premultiplyBytes(uint8_t* rgba, size_t size) {
    for (size_t i = 0; i + 3 < size; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i] = uint8_t((rgba[i] * a + 127) / 255);
        rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
    }
}

} // namespace

void premultiply(std::vector<uint8_t>& rgba) {
    premultiplyBytes(rgba.data(), rgba.size());
}
void premultiply(PixelBuffer& rgba) {
    premultiplyBytes(rgba.data(), rgba.size());
}

} // namespace talvi
