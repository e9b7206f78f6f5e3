// The audio share of the required table, in a file of its own so that the content tests can build
// it without the encoder.
#include "tools/content/Pack.h"
#include "tools/content/audio/Catalog.h"

namespace content {

std::vector<RequiredAsset> requiredAudio() {
    return audio::audioRows();
}

} // namespace content
