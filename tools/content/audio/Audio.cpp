#include "tools/content/Pack.h"

namespace content {
std::vector<RequiredAsset> requiredAudio() { return {}; }
void generateAudio(const Pack&) {}
} // namespace content
