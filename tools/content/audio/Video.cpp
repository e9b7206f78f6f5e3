/*
 * Builds a four-second AVI in memory from 96 pictures drawn in code and compressed as JPEG, plus a
 * synthesized mono soundtrack. makeCutscene encodes every frame and renders the sound first,
 * because the headers need the largest frame size and the sample count. It then appends headers,
 * alternating picture and sound chunks, and an index to one growing buffer. A chunk's size field
 * is written as zero when the chunk starts and patched when it ends.
 */
#include "tools/content/audio/Video.h"

#include "tools/content/audio/Synth.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace content::audio {

namespace {

constexpr int kW = 640, kH = 360, kFps = 24, kFrames = kFps * 4, kAudioRate = 22050;

// Integers go out low byte first whatever the host's byte order: u32(0x01020304) appends 04 03 02
// 01. Each position returned by open must be passed to close once, inner chunks before outer ones,
// so that an outer size covers its finished children.
struct Bytes {
    std::vector<uint8_t> v;
    void u32(uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    }
    void u16(uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    }
    void cc(const char* f) { v.insert(v.end(), f, f + 4); }
    void raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        v.insert(v.end(), b, b + n);
    }
    size_t size() const { return v.size(); }
    void patch32(size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
    }
    // Starts a RIFF list or chunk; returns the position of its size field.
    size_t open(const char* id, const char* type = nullptr) {
        cc(id);
        size_t at = size();
        u32(0);
        if (type) cc(type);
        return at;
    }
    // The stored size counts a list's type code but not the id, the size field or this chunk's own
    // padding, which is why patching comes before padding. Five data bytes store 5 and are
    // followed by one zero, so the next chunk starts at an even position.
    void close(size_t at) {
        patch32(at, static_cast<uint32_t>(size() - at - 4));
        if (size() % 2) v.push_back(0);
    }
};

// One picture: a night sky gradient, falling snow and a slowly opening ring of light.
std::vector<uint8_t> picture(int frame) {
    std::vector<uint8_t> rgb(static_cast<size_t>(kW * kH * 3));
    double t = static_cast<double>(frame) / kFps;
    // The radius is 40 pixels at the start and 130 after one second, which is also when the glow's
    // fade-in reaches full strength.
    double ring = 40 + 90 * t;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double k = static_cast<double>(y) / kH;
            double r = 10 + 30 * k, g = 20 + 50 * k, b = 60 + 120 * k;
            double dx = x - kW / 2.0, dy = y - kH / 2.0, d = std::sqrt(dx * dx + dy * dy);
            double glow = std::exp(-std::pow((d - ring) / 10.0, 2)) * std::min(1.0, t);
            r += 200 * glow;
            g += 230 * glow;
            b += 255 * glow;
            size_t i = static_cast<size_t>((y * kW + x) * 3);
            // Blue is already near 180 at the bottom before up to 255 of glow is added, and
            // converting a double above 255 to a byte is undefined, hence the cap.
            rgb[i] = static_cast<uint8_t>(std::min(255.0, r));
            rgb[i + 1] = static_cast<uint8_t>(std::min(255.0, g));
            rgb[i + 2] = static_cast<uint8_t>(std::min(255.0, b));
        }
    // The same seed in every frame gives each flake the same start, speed and size, so only t
    // moves it. Changing the number or order of draws per flake rearranges all the later ones.
    Rng rng(99);
    for (int f = 0; f < 140; ++f) {
        double x0 = rng.uniform() * kW, speed = 30 + rng.uniform() * 60, size = 1 + rng.uniform() * 2.5;
        double y0 = rng.uniform() * kH;
        // Flakes leaving the bottom re-enter at the top: a start of 300 at speed 60 gives 420
        // after two seconds, which wraps to 60.
        double fx = x0 + 12 * std::sin(t * 1.5 + f), fy = std::fmod(y0 + speed * t, static_cast<double>(kH));
        for (int yy = static_cast<int>(fy - size); yy <= static_cast<int>(fy + size); ++yy)
            for (int xx = static_cast<int>(fx - size); xx <= static_cast<int>(fx + size); ++xx) {
                // Flakes may overlap the picture's edges. Without this test a negative xx would
                // paint the end of the previous row, and other overruns could write outside the
                // buffer.
                if (xx < 0 || yy < 0 || xx >= kW || yy >= kH) continue;
                if ((xx - fx) * (xx - fx) + (yy - fy) * (yy - fy) > size * size) continue;
                size_t i = static_cast<size_t>((yy * kW + xx) * 3);
                rgb[i] = rgb[i + 1] = rgb[i + 2] = 245;
            }
    }
    return rgb;
}

// The encoder may deliver one image in several pieces, so each call appends. ctx must point to
// that frame's byte vector.
void appendJpeg(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* b = static_cast<uint8_t*>(data);
    out->insert(out->end(), b, b + size);
}

// Wind and a rising bell chord under the picture.
std::vector<int16_t> soundtrack() {
    size_t n = static_cast<size_t>(kAudioRate) * kFrames / kFps;
    std::vector<int16_t> pcm(n);
    Rng rng(7);
    Biquad wind = Biquad::bandpass(500, 0.8);
    for (size_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kAudioRate;
        double v = 0.25 * wind(rng.bipolar()) * (0.6 + 0.4 * std::sin(s * 1.7));
        const double bells[] = {69, 73, 76, 81};
        for (int k = 0; k < 4; ++k) {
            double at = 0.4 + 0.6 * k;
            // Bells enter at 0.4, 1.0, 1.6 and 2.2 seconds. Measuring the sine from its own entry
            // time starts each at zero, which avoids a click.
            if (s < at) continue;
            double e = std::exp(-(s - at) * 1.5);
            v += 0.15 * e * std::sin(2 * kPi * midiHz(bells[k]) * (s - at));
        }
        // Stays at 1 until the last 0.3 seconds (6615 samples), then falls linearly to almost
        // zero.
        double fade = std::min(1.0, (static_cast<double>(n - i)) / (0.3 * kAudioRate));
        pcm[i] = static_cast<int16_t>(std::clamp(v * fade, -1.0, 1.0) * 30000);
    }
    return pcm;
}

} // namespace

std::vector<uint8_t> makeCutscene() {
    std::vector<std::vector<uint8_t>> jpegs(kFrames);
    size_t biggest = 0;
    for (int f = 0; f < kFrames; ++f) {
        auto rgb = picture(f);
        if (!stbi_write_jpg_to_func(appendJpeg, &jpegs[static_cast<size_t>(f)], kW, kH, 3, rgb.data(), 80))
            throw std::runtime_error("cannot encode a video frame");
        biggest = std::max(biggest, jpegs[static_cast<size_t>(f)].size());
    }
    auto pcm = soundtrack();
    size_t perFrame = pcm.size() / kFrames;

    Bytes a;
    size_t riff = a.open("RIFF", "AVI ");
    size_t hdrl = a.open("LIST", "hdrl");
    size_t avih = a.open("avih");
    a.u32(1000000 / kFps); // microseconds per frame
    a.u32(static_cast<uint32_t>(biggest * kFps + kAudioRate * 2));
    a.u32(0);
    a.u32(0x10 | 0x100); // has index, interleaved
    a.u32(kFrames);
    a.u32(0);
    a.u32(2); // streams
    a.u32(static_cast<uint32_t>(biggest));
    a.u32(kW);
    a.u32(kH);
    for (int i = 0; i < 4; ++i)
        a.u32(0);
    a.close(avih);

    size_t strl = a.open("LIST", "strl");
    size_t strh = a.open("strh");
    a.cc("vids");
    a.cc("MJPG");
    a.u32(0);
    a.u16(0);
    a.u16(0);
    a.u32(0);
    a.u32(1);    // scale
    a.u32(kFps); // rate
    a.u32(0);
    a.u32(kFrames);
    a.u32(static_cast<uint32_t>(biggest));
    a.u32(0xFFFFFFFFu);
    a.u32(0);
    a.u16(0);
    a.u16(0);
    a.u16(kW);
    a.u16(kH);
    a.close(strh);
    size_t strf = a.open("strf");
    // Size of this header itself: the fields from here to the close add up to 40 bytes, so it must
    // change if a field is added.
    a.u32(40);
    a.u32(kW);
    a.u32(kH);
    a.u16(1);
    a.u16(24);
    a.cc("MJPG");
    a.u32(kW * kH * 3);
    for (int i = 0; i < 4; ++i)
        a.u32(0);
    a.close(strf);
    a.close(strl);

    strl = a.open("LIST", "strl");
    strh = a.open("strh");
    a.cc("auds");
    a.u32(0);
    a.u32(0);
    a.u16(0);
    a.u16(0);
    a.u32(0);
    // Rate divided by scale gives 22050 blocks per second, so 88200 blocks last 4 seconds,
    // matching 96 pictures at 24 per second.
    a.u32(2);              // scale: block align
    a.u32(kAudioRate * 2); // rate: bytes per second
    a.u32(0);
    a.u32(static_cast<uint32_t>(pcm.size())); // length in blocks
    a.u32(static_cast<uint32_t>(perFrame * 2 + 2));
    a.u32(0xFFFFFFFFu);
    a.u32(2); // sample size
    for (int i = 0; i < 4; ++i)
        a.u16(0);
    a.close(strh);
    strf = a.open("strf");
    a.u16(1); // PCM
    a.u16(1);
    a.u32(kAudioRate);
    a.u32(kAudioRate * 2);
    a.u16(2);
    a.u16(16);
    a.u16(0);
    a.close(strf);
    a.close(strl);
    a.close(hdrl);

    struct Entry {
        const char* id;
        uint32_t offset, size;
    };
    std::vector<Entry> index;
    size_t movi = a.open("LIST", "movi");
    size_t moviBase = movi + 4; // offsets count from the "movi" type code
    for (int f = 0; f < kFrames; ++f) {
        const auto& j = jpegs[static_cast<size_t>(f)];
        // The entry is taken before open, so the offset points at the chunk's id. The first is 4,
        // just past the type code; after a 101-byte JPEG the next is 114, counting 8 header bytes
        // and 1 of padding.
        index.push_back(
            {"00dc", static_cast<uint32_t>(a.size() - moviBase), static_cast<uint32_t>(j.size())});
        size_t c = a.open("00dc");
        a.raw(j.data(), j.size());
        a.close(c);
        size_t from = static_cast<size_t>(f) * perFrame;
        // 88200 samples over 96 frames round down to 918 each, so the last frame takes the
        // remaining 990 and no sound is lost.
        size_t count = f == kFrames - 1 ? pcm.size() - from : perFrame;
        index.push_back(
            {"01wb", static_cast<uint32_t>(a.size() - moviBase), static_cast<uint32_t>(count * 2)});
        c = a.open("01wb");
        a.raw(pcm.data() + from, count * 2);
        a.close(c);
    }
    a.close(movi);
    size_t idx = a.open("idx1");
    for (const auto& e : index) {
        a.cc(e.id);
        a.u32(0x10);
        a.u32(e.offset);
        a.u32(e.size);
    }
    a.close(idx);
    a.close(riff);
    // A member is not moved implicitly on return, so without std::move the whole file would be
    // copied.
    return std::move(a.v);
}

} // namespace content::audio
