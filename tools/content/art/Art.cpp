#include "tools/content/Pack.h"

namespace content {
std::vector<RequiredAsset> requiredArt() { return {}; }
void generateArt(const Pack&) {}
} // namespace content
