/*
 * Feeds the decoder WAVE and Ogg bytes built or altered in memory, and checks the samples, or the
 * reason given when decoding is refused. The WAVE inputs come from `wav` plus raw sample bytes.
 * The Ogg ones start from a fixture whose header fields are patched and whose page checksum is
 * then recomputed. The cache tests go through real files in the temp directory and capture trace
 * lines with a swapped sink. The cache and the sink are shared by the whole process, so those
 * tests clear the one and put back the other.
 */
#include "engine/sound/SoundDecoder.h"
#include "SoundTestSupport.h"
#include "engine/sound/SoundCache.h"
#include "engine/sys/Trace.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using soundtest::put16;
using soundtest::put32;
using soundtest::wav;
using talvi::SoundCache;
using talvi::SoundDecodeError;
using talvi::SoundDecoder;

namespace {

std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// memcpy keeps the host's byte order, so this is valid WAVE data on a little-endian host.
std::string floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        char b[4];
        std::memcpy(b, &f, 4);
        s.append(b, 4);
    }
    return s;
}

// A file that can't be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string TICK = std::string(TALVI_FIXTURES_DIR) + "/tick.ogg";

} // namespace

TEST(SoundDecoder, WaveEncodingsBecome16Bit) {
    struct Case {
        const char* what;
        std::string file;
        int rate, channels;
        std::vector<int16_t> samples;
    };
    // Worked values: 8-bit 0xFF is (255 - 128) * 256 = 32512; 24-bit 55 34 12 is 0x123455, and
    // dropping the low byte leaves 0x1234; float 0.5 * 32767 = 16383.5 rounds to 16384, and 2.0
    // stops at 32767. The last case has 6 bytes at 4 per stereo frame, so the third sample goes.
    const Case cases[] = {
        {"16-bit stereo",
         wav(1, 2, 44100, 16, bytesOf({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F})),
         44100,
         2,
         {1, -1, -32768, 32767}},
        {"8-bit mono is unsigned",
         wav(1, 1, 22050, 8, bytesOf({0x80, 0x00, 0xFF})),
         22050,
         1,
         {0, -32768, 32512}},
        {"24-bit keeps the top two bytes",
         wav(1, 1, 48000, 24, bytesOf({0x55, 0x34, 0x12, 0x00, 0x00, 0x80})),
         48000,
         1,
         {0x1234, -32768}},
        {"float is scaled and clamped",
         wav(3, 1, 44100, 32, floats({0.5f, -1.0f, 2.0f})),
         44100,
         1,
         {16384, -32767, 32767}},
        {"a partial last frame is dropped",
         wav(1, 2, 44100, 16, bytesOf({1, 0, 2, 0, 3, 0})),
         44100,
         2,
         {1, 2}},
    };
    for (const auto& c : cases) {
        auto b = SoundDecoder::decode(c.file);
        EXPECT_EQ(b.sampleRate, c.rate) << c.what;
        EXPECT_EQ(b.channels, c.channels) << c.what;
        EXPECT_EQ(b.samples, c.samples) << c.what;
    }
}

TEST(SoundDecoder, WaveChunksAreWalked) {
    // An odd-sized chunk before the format is padded to an even size; a data chunk that claims more
    // than the file holds keeps what is there.
    std::string out = "RIFF";
    put32(out, 0);
    out += "WAVE";
    out += "LIST";
    // The size counts only "abc"; the zero byte after it is padding. A walk that doesn't skip the
    // padding looks for the next chunk one byte early.
    put32(out, 3);
    out += "abc";
    out.push_back(0);
    std::string w = wav(1, 1, 8000, 16, "");
    // Offset 12 skips "RIFF", the size and "WAVE"; then come 8 bytes of chunk header and 16 of
    // format.
    out += w.substr(12, 8 + 16); // the fmt chunk
    out += "data";
    // Claims 1000 bytes where 4 follow, which is two 16-bit samples.
    put32(out, 1000);
    put16(out, 7);
    put16(out, 9);
    auto b = SoundDecoder::decode(out);
    EXPECT_EQ(b.sampleRate, 8000);
    EXPECT_EQ(b.samples, (std::vector<int16_t>{7, 9}));
}

TEST(SoundDecoder, BrokenFilesThrowWithAReason) {
    std::string noData = wav(1, 1, 8000, 16, "").substr(0, 12 + 8 + 16);
    // The zero sizes are built as counted strings because a zero inside a literal would end it.
    std::string noFmt = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
    std::string ogg = readFile(TICK);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // 60 bytes of Ogg hold the whole first page (27 + 1 + 30 = 58) and break off in the second, so
    // the file is still recognised as Ogg.
    const Case cases[] = {
        {"empty", "", "not an Ogg Vorbis or WAVE"},
        {"text", "hello, this is not a sound", "not an Ogg Vorbis or WAVE"},
        {"no data chunk", noData, "without a data chunk"},
        {"no format chunk", noFmt, "without a format chunk"},
        {"ADPCM", wav(2, 1, 8000, 4, "xx"), "unsupported WAVE encoding"},
        {"cut-off Ogg", ogg.substr(0, 60), "Ogg Vorbis"},
    };
    for (const auto& c : cases) {
        try {
            SoundDecoder::decode(c.bytes);
            ADD_FAILURE() << c.what << " decoded";
        } catch (const SoundDecodeError& e) {
            // Other exception types aren't caught here, so they fail the test too.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(SoundDecoder, OggVorbisFile) {
    auto b = SoundDecoder::decodeFile(TICK);
    EXPECT_EQ(b.path, TICK);
    EXPECT_GT(b.sampleRate, 0);
    EXPECT_GE(b.channels, 1);
    EXPECT_GT(b.frames(), 0);
    EXPECT_EQ(b.samples.size() % b.channels, 0u);
    // Silence of the right length would pass all the checks above.
    bool audible = false;
    for (int16_t s : b.samples)
        audible |= s != 0;
    EXPECT_TRUE(audible);
}

TEST(SoundCache, DecodesOncePerPathAndForgetsFailures) {
    SoundCache::clear();
    auto a = SoundCache::load(TICK);
    ASSERT_NE(a, nullptr);
    // Compares pointers: `a` keeps the first buffer alive, so a second decode could not land at
    // the same address.
    EXPECT_EQ(SoundCache::load(TICK), a);

    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto dir = std::filesystem::temp_directory_path() / "talvi-sound-cache";
    std::filesystem::create_directories(dir);
    auto late = (dir / "late.wav").string();
    std::filesystem::remove(late);
    EXPECT_EQ(SoundCache::load(late), nullptr);
    // Restored before the ASSERT below, which can leave the test early while the sink still refers
    // to the local `lines`.
    talvi::setTraceSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(late), std::string::npos);
    EXPECT_NE(lines[0].find("cannot open"), std::string::npos);
    EXPECT_FALSE(SoundCache::contains(late));

    // The file appears later: the next load reads it.
    std::ofstream(late, std::ios::binary) << wav(1, 1, 8000, 16, bytesOf({1, 0}));
    auto b = SoundCache::load(late);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->frames(), 1);
    std::filesystem::remove_all(dir);
    SoundCache::clear();
}

namespace {
// Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its CRC field zero.
uint32_t oggCrc(std::string_view page) {
    // Starts at zero and has no final inversion, unlike the common zip CRC-32, so that routine
    // would not match.
    uint32_t crc = 0;
    for (unsigned char c : page) {
        crc ^= uint32_t(c) << 24;
        for (int i = 0; i < 8; ++i)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// `at` must be the start of a page. Byte 26 holds the number of segments, and one length byte for
// each follows the 27-byte header; their sum is the body. The uint8_t casts keep lengths above 127
// from turning negative.
size_t pageLength(const std::string& ogg, size_t at) {
    auto segments = size_t(uint8_t(ogg[at + 26]));
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += uint8_t(ogg[at + 27 + i]);
    return 27 + segments + body;
}

// Call after every edit to a page: an Ogg reader discards a page whose checksum doesn't match, and
// the edited field would never be looked at.
void refreshCrc(std::string& ogg, size_t at) {
    std::memset(&ogg[at + 22], 0, 4);
    uint32_t crc = oggCrc(std::string_view(ogg).substr(at, pageLength(ogg, at)));
    for (int i = 0; i < 4; ++i)
        ogg[at + 22 + i] = char(crc >> (8 * i));
}

// tick.ogg with its last page claiming `granule` samples.
std::string tickClaiming(uint64_t granule) {
    std::string ogg = readFile(TICK);
    size_t last = ogg.rfind("OggS");
    // The granule position is 8 bytes, low byte first, at offset 6 of the page header.
    for (int i = 0; i < 8; ++i)
        ogg[last + 6 + i] = char(granule >> (8 * i));
    refreshCrc(ogg, last);
    return ogg;
}

// tick.ogg whose identification header states `rate`.
std::string tickAtRate(uint32_t rate) {
    std::string ogg = readFile(TICK);
    // The packet follows the segment table. Its rate sits at 12: type (1), "vorbis" (6), version
    // (4), channels (1).
    size_t packet = 27 + size_t(uint8_t(ogg[26]));
    for (int i = 0; i < 4; ++i)
        ogg[packet + 12 + i] = char(rate >> (8 * i));
    refreshCrc(ogg, 0);
    return ogg;
}

std::string wavAtRate(uint32_t rate) {
    std::string w = wav(1, 1, 8000, 16, bytesOf({1, 0}));
    // 24 = RIFF header (12) + chunk header (8) + format tag (2) + channels (2).
    for (int i = 0; i < 4; ++i)
        w[24 + i] = char(rate >> (8 * i));
    return w;
}
} // namespace

TEST(SoundDecoder, HugeClaimedOggLengthDecodesWhatIsThere) {
    auto plain = SoundDecoder::decodeOgg(readFile(TICK));
    for (uint64_t granule : {uint64_t(1) << 33, uint64_t(1) << 62}) {
        SCOPED_TRACE(granule);
        auto b = SoundDecoder::decodeOgg(tickClaiming(granule));
        // Only the last packet's trim is lost: what the file holds, not what it claims.
        EXPECT_GE(b.frames(), plain.frames());
        // 8192 is the largest Vorbis block, so a lost trim stays below it.
        EXPECT_LT(b.frames(), plain.frames() + 8192);
        // Capacity shows memory reserved from the claimed length even when few samples were
        // decoded.
        EXPECT_LT(b.samples.capacity(), size_t(1) << 24);
    }
}

// 2^31 and 4294967295 turn negative in a signed 32-bit int, while 10 and 3000000 fit and need a
// range check.
TEST(SoundDecoder, ImplausibleSampleRatesAreRefused) {
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"WAVE 2^31", wavAtRate(0x80000000u)},
        {"WAVE 4294967295", wavAtRate(0xFFFFFFFFu)},
        {"WAVE 10", wavAtRate(10)},
        {"Ogg 2^31", tickAtRate(0x80000000u)},
        {"Ogg 3000000", tickAtRate(3000000)},
    };
    for (const auto& c : cases) {
        try {
            SoundDecoder::decode(c.file);
            ADD_FAILURE() << c.what << " decoded";
        } catch (const SoundDecodeError& e) {
            EXPECT_NE(std::string(e.what()).find("sample rate"), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// A load never lets an exception out: the game gets silence and a trace naming the file.
TEST(SoundCache, DamagedFileIsSilenceWithATrace) {
    SoundCache::clear();
    // The process id keeps test processes running at once out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("talvi-sound-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = (dir / "rate.ogg").string();
    std::ofstream(file, std::ios::binary) << tickAtRate(0x80000000u);
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(SoundCache::load(file), nullptr);
    talvi::setTraceSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file), std::string::npos);
    std::filesystem::remove_all(dir);
}
