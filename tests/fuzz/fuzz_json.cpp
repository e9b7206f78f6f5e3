// Reader and writer round trip: whatever parses must write in both layouts, and each written text
// must parse back to the same compact text.
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)talvi::parseInt(text);
    (void)talvi::parseFloat(text);
    talvi::Dynamic value;
    try {
        value = talvi::parseJson(text);
    } catch (const talvi::JsonError&) {
        return 0;
    }
    (void)value.toString();
    const std::string compact = talvi::toJsonCompact(value);
    const std::string pretty = talvi::toJsonPretty(value);
    try {
        if (talvi::toJsonCompact(talvi::parseJson(compact)) != compact) std::abort();
        if (talvi::toJsonCompact(talvi::parseJson(pretty)) != compact) std::abort();
    } catch (const talvi::JsonError&) {
        std::abort(); // our own output must always read back
    }
    return 0;
}
