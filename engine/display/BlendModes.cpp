/*
 * Converts blend modes to and from numbers and names through one table, in which an entry's
 * position is its number. Reordering the table or inserting an entry therefore changes the numbers
 * that content uses.
 */
#include "engine/display/BlendModes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace talvi {

namespace {
// In number order.
const std::pair<const char*, BlendMode> kModes[] = {
    {"add", BlendMode::Add},           {"alpha", BlendMode::Alpha},
    {"darken", BlendMode::Darken},     {"difference", BlendMode::Difference},
    {"erase", BlendMode::Erase},       {"hardlight", BlendMode::HardLight},
    {"invert", BlendMode::Invert},     {"layer", BlendMode::Layer},
    {"lighten", BlendMode::Lighten},   {"multiply", BlendMode::Multiply},
    {"normal", BlendMode::Normal},     {"overlay", BlendMode::Overlay},
    {"screen", BlendMode::Screen},     {"shader", BlendMode::Shader},
    {"subtract", BlendMode::Subtract},
};
} // namespace

int blendModeNumber(BlendMode m) {
    for (int i = 0; i < int(std::size(kModes)); ++i)
        if (kModes[i].second == m) return i;
    // A mode missing from the table gets 10, the position of Normal.
    return 10;
}

BlendMode blendModeFromNumber(int n) {
    if (n < 0 || n >= int(std::size(kModes))) return BlendMode::Normal;
    return kModes[n].second;
}

BlendMode blendModeFromName(const std::string& name) {
    size_t a = 0, b = name.size();
    // The cast matters: isspace and tolower are undefined for negative char values, which
    // non-ASCII bytes can be.
    while (a < b && std::isspace(static_cast<unsigned char>(name[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(name[b - 1])))
        --b;
    std::string n;
    for (size_t i = a; i < b; ++i)
        n += char(std::tolower(static_cast<unsigned char>(name[i])));
    // The table's names are lower case, so " Add " is trimmed and lowered to "add" before it is
    // compared.
    for (auto& [k, m] : kModes)
        if (n == k) return m;
    return BlendMode::Normal;
}

} // namespace talvi
