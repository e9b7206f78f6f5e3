/*
 * Turns Ogg Vorbis and WAVE bytes into interleaved 16-bit samples. A file is first read whole into
 * memory, its opening bytes pick the decoder, and that decoder returns a buffer it filled itself,
 * so nothing refers to the input afterwards. Vorbis data goes through libvorbisfile by way of
 * callbacks over the memory block; WAVE chunks are walked by hand. Both check the sample rate
 * before allocating samples and hand back whole frames only.
 */
#include "engine/sound/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace talvi {

namespace {

// Does not own its bytes, so they must outlive the decoder reading them. pos stays within 0 to
// data.size(), which the subtraction in readMem relies on.
struct MemoryFile {
    std::string_view data;
    size_t pos = 0;
};

// Follows fread: the result counts items, and 0 means the end. With 10 bytes left, a request for
// 4096 items of size 1 copies 10 and returns 10; the next returns 0.
size_t readMem(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* f = static_cast<MemoryFile*>(src);
    size_t want = size * nmemb;
    size_t n = std::min(want, f->data.size() - f->pos);
    std::memcpy(ptr, f->data.data() + f->pos, n);
    f->pos += n;
    return size ? n / size : 0;
}

// A refused seek leaves pos alone, and the end itself is a valid target. In 100 bytes, offset -20
// from the end gives 80.
int seekMem(void* src, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(src);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(f->pos)
                                        : static_cast<int64_t>(f->data.size());
    int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(f->data.size())) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long tellMem(void* src) {
    return static_cast<long>(static_cast<MemoryFile*>(src)->pos);
}

uint32_t le32(const char* p) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    // The top byte is widened first, as shifting 128 or more by 24 would overflow an int. Bytes 44
    // AC 00 00 in hex give 44100.
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}
uint16_t le16(const char* p) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

// Rates a sound card plays; anything else is a damaged header (a rate past 2^31 would also wrap).
bool plausibleRate(long long rate) {
    return rate >= SoundDecoder::MIN_RATE && rate <= SoundDecoder::MAX_RATE;
}

std::string rateError(long long rate) {
    return "implausible sample rate " + std::to_string(rate) + " Hz";
}

} // namespace

SoundBuffer SoundDecoder::decode(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeOgg(bytes);
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
        return decodeWav(bytes);
    throw SoundDecodeError("not an Ogg Vorbis or WAVE file");
}

SoundBuffer SoundDecoder::decodeOgg(std::string_view bytes) {
    MemoryFile mem{bytes};
    OggVorbis_File vf;
    ov_callbacks cb{readMem, seekMem, nullptr, tellMem};
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0)
        throw SoundDecodeError("not a readable Ogg Vorbis stream");
    // Declared only after a successful open, so ov_clear runs on each later exit, throws included.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};

    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1)
        throw SoundDecodeError("Ogg Vorbis stream without audio");
    if (!plausibleRate(info->rate)) throw SoundDecodeError(rateError(info->rate));
    SoundBuffer out;
    out.sampleRate = static_cast<int>(info->rate);
    out.channels = info->channels;
    // The length comes from the last page's header, which a damaged file can set to anything: reserve
    // no more than the file could plausibly hold and let the buffer grow past that as it decodes.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) {
        uint64_t plausible = uint64_t(bytes.size()) * 32;
        // Counted in frames: a 1000-byte stereo file claiming a billion frames gets 32000 / 2 + 1
        // = 16001, so 32002 values are reserved.
        uint64_t values = std::min<uint64_t>(uint64_t(total), plausible / uint64_t(out.channels) + 1);
        out.samples.reserve(size_t(values * uint64_t(out.channels)));
    }

    // Links of a chained stream with another channel count or rate are not mixed into this buffer.
    std::vector<char> chunk(65536);
    int section = 0;
    for (;;) {
        // n is a byte count, two per value, and section receives the index of the link the bytes
        // came from.
        long n = ov_read(&vf, chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue; // a gap in the data: skip it
        if (n < 0) throw SoundDecodeError("damaged Ogg Vorbis data");
        vorbis_info* cur = ov_info(&vf, section);
        if (cur && (cur->channels != out.channels || cur->rate != out.sampleRate)) continue;
        size_t values = static_cast<size_t>(n) / 2;
        size_t at = out.samples.size();
        out.samples.resize(at + values);
        std::memcpy(out.samples.data() + at, chunk.data(), values * 2);
    }
    // Whole frames only.
    out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
    return out;
}

// Gathers the format and the data first and checks them after the walk, so the two chunks may come
// in either order; if one repeats, the last counts.
SoundBuffer SoundDecoder::decodeWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw SoundDecodeError("not a RIFF WAVE file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(pos, 4);
        uint32_t size = le32(bytes.data() + pos + 4);
        size_t body = pos + 8;
        size_t avail =
            std::min<size_t>(size, bytes.size() - body); // a cut-off last chunk keeps what is there
        if (id == "fmt ") {
            if (avail < 16) throw SoundDecodeError("WAVE format chunk too short");
            format = le16(bytes.data() + body);
            channels = le16(bytes.data() + body + 2);
            rate = le32(bytes.data() + body + 4);
            bits = le16(bytes.data() + body + 14);
            // The actual code sits 24 bytes into the body, hence the need for 26.
            if (format == 0xFFFE && avail >= 26) format = le16(bytes.data() + body + 24); // extensible
            haveFmt = true;
        } else if (id == "data") {
            data = bytes.substr(body, avail);
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 bytes. The declared
        // size is used, so a cut-off chunk ends the walk.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) throw SoundDecodeError("WAVE file without a format chunk");
    if (!haveData) throw SoundDecodeError("WAVE file without a data chunk");
    if (channels < 1 || rate < 1) throw SoundDecodeError("WAVE file without audio");
    if (!plausibleRate(rate)) throw SoundDecodeError(rateError(rate));
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        throw SoundDecodeError("unsupported WAVE encoding (format " + std::to_string(format) + ", " +
                               std::to_string(bits) + " bits)");

    SoundBuffer out;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    size_t step = static_cast<size_t>(bits / 8);
    size_t count = data.size() / step;
    // Drops a partial last frame: 10 bytes of 16-bit stereo hold 5 values, of which 4 stay.
    count -= count % channels;
    out.samples.resize(count);
    auto* u = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = u + i * step;
        int16_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            // Clamping first keeps the product within 16 bits: 1.5 becomes 32767 and -1 becomes
            // -32767.
            v = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
            // 32512.
            v = static_cast<int16_t>((s[0] - 128) << 8);
        } else {
            // The top two bytes of a little-endian sample are its 16-bit value.
            v = static_cast<int16_t>(s[step - 2] | (s[step - 1] << 8));
        }
        out.samples[i] = v;
    }
    return out;
}

SoundBuffer SoundDecoder::decodeFile(const std::string& path) {
    // Opened at the end so that tellg gives the size; seekg then returns to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw SoundDecodeError("cannot open the file");
    std::streamoff size = in.tellg();
    if (size < 0) throw SoundDecodeError("cannot read the file");
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) throw SoundDecodeError("cannot read the file");
    SoundBuffer out = decode(bytes);
    out.path = path;
    return out;
}

} // namespace talvi
