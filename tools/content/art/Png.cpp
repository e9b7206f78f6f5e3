// PNG encoding through zlib: much faster than the single-header encoder on the big sheets.
#include "tools/content/art/Output.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace content::art {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(v >> (i * 8)));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

} // namespace

std::vector<uint8_t> encodePng(const Canvas& c) {
    const int w = c.width(), h = c.height();
    if (w <= 0 || h <= 0) throw std::runtime_error("empty image");
    const size_t stride = size_t(w) * 4;
    const uint8_t* px = c.pixels().data();
    std::vector<uint8_t> raw((stride + 1) * size_t(h));
    std::vector<uint8_t> best(stride), trial(stride);
    std::vector<uint8_t> zero(stride, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + stride * size_t(y);
        const uint8_t* up = y ? row - stride : zero.data();
        long bestScore = -1;
        int bestFilter = 0;
        // Sub, Up and Paeth, each in its own tight loop; the row that sums to the smallest magnitudes wins.
        for (int f : {1, 2, 4}) {
            uint8_t* t = trial.data();
            switch (f) {
            case 0:
                std::copy(row, row + stride, t);
                break;
            case 1:
                for (size_t i = 0; i < 4; ++i)
                    t[i] = row[i];
                for (size_t i = 4; i < stride; ++i)
                    t[i] = uint8_t(row[i] - row[i - 4]);
                break;
            case 2:
                for (size_t i = 0; i < stride; ++i)
                    t[i] = uint8_t(row[i] - up[i]);
                break;
            case 3:
                for (size_t i = 0; i < 4; ++i)
                    t[i] = uint8_t(row[i] - up[i] / 2);
                for (size_t i = 4; i < stride; ++i)
                    t[i] = uint8_t(row[i] - (row[i - 4] + up[i]) / 2);
                break;
            default:
                for (size_t i = 0; i < 4; ++i)
                    t[i] = uint8_t(row[i] - up[i]);
                for (size_t i = 4; i < stride; ++i)
                    t[i] = uint8_t(row[i] - paeth(row[i - 4], up[i], up[i - 4]));
                break;
            }
            long score = 0;
            for (size_t i = 0; i < stride; ++i)
                score += std::abs(int(int8_t(t[i])));
            if (bestScore < 0 || score < bestScore) bestScore = score, bestFilter = f, best.swap(trial);
        }
        uint8_t* dst = raw.data() + (stride + 1) * size_t(y);
        dst[0] = uint8_t(bestFilter);
        std::copy(best.begin(), best.end(), dst + 1);
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("PNG encoding failed");
    z.resize(zlen);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

} // namespace content::art
