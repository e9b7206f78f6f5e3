/*
 * Makes sound fixtures in memory: either a ready buffer whose samples are zero, or the bytes of a
 * WAVE file that a decoder can be given.
 */
#pragma once
#include "engine/sound/SoundBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

// A silent-valued buffer of a given length, made in memory.
inline std::shared_ptr<const talvi::SoundBuffer> buffer(double seconds, int rate = 44100, int channels = 2) {
    auto b = std::make_shared<talvi::SoundBuffer>();
    b->sampleRate = rate;
    b->channels = channels;
    // The frame count is cut to a whole number before it is multiplied by the channels, so no
    // frame is left half filled: 0.5 s at 44100 Hz in stereo gives 22050 frames and 44100 samples.
    b->samples.assign(static_cast<size_t>(seconds * rate) * channels, 0);
    return b;
}

inline void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
}

// A RIFF WAVE file around raw sample bytes.
inline std::string wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string fmt;
    put16(fmt, uint16_t(format));
    put16(fmt, uint16_t(channels));
    put32(fmt, uint32_t(rate));
    put32(fmt, uint32_t(rate * channels * bits / 8));
    put16(fmt, uint16_t(channels * bits / 8));
    put16(fmt, uint16_t(bits));
    std::string out = "RIFF";
    // The size leaves out the "RIFF" tag and itself: 4 bytes of "WAVE", two 8-byte chunk headers
    // and both bodies. With the 16-byte fmt body and 4 data bytes that is 40.
    put32(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    out += "WAVE";
    out += "fmt ";
    put32(out, uint32_t(fmt.size()));
    out += fmt;
    out += "data";
    put32(out, uint32_t(data.size()));
    out += data;
    return out;
}

} // namespace soundtest
