#include "engine/gfx/Image.h"

#include "engine/gfx/ImagePrefetch.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvi {

namespace {
// Read by the decoding threads too.
std::atomic<int>& maxSide() {
    static std::atomic<int> side{16384};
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
    Image img;
    if (takePrefetchedImage(path, img, error)) return img;
    return decodeImageFile(path, error);
}

Image decodeImageFile(const std::string& path, std::string* error) {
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
// c × a / 255 rounded to nearest, exactly: for t = c × a + 127 (at most 65152), t / 255 equals
// (t + 1 + (t >> 8)) >> 8. Alpha is scaled by 255, which leaves it as it is.
uint8_t scaled(unsigned c, unsigned a) {
    const unsigned t = c * a + 127;
    return uint8_t((t + 1 + (t >> 8)) >> 8);
}

void premultiplyBytes(uint8_t* rgba, size_t size) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits: a sheet's premultiply is on the path of
    // every load, and pixel by pixel it cost as much as a third of the decode.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    auto half4 = [&](__m128i px) {
        __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, a), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 16 <= size; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i));
        __m128i lo = half4(_mm_unpacklo_epi8(v, zero)), hi = half4(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i + 3 < size; i += 4) {
        const unsigned a = rgba[i + 3];
        rgba[i] = scaled(rgba[i], a);
        rgba[i + 1] = scaled(rgba[i + 1], a);
        rgba[i + 2] = scaled(rgba[i + 2], a);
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
