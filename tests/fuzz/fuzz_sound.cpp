// The Ogg Vorbis and WAVE decoders on any bytes: a SoundDecodeError is the only way out.
#include "engine/sound/SoundDecoder.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto decode :
         {&talvi::SoundDecoder::decode, &talvi::SoundDecoder::decodeOgg, &talvi::SoundDecoder::decodeWav}) {
        try {
            talvi::SoundBuffer b = decode(bytes);
            if (b.channels < 1 || b.samples.size() % size_t(b.channels) != 0) std::abort();
        } catch (const talvi::SoundDecodeError&) {
        }
    }
    return 0;
}
