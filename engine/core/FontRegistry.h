#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvi {

// Font files registered at start-up, in order. Text objects may name a registered file or a family
// that the display layer maps to one.
class FontRegistry {
  public:
    // Returns false (and traces) when the file does not exist; it is still recorded.
    static bool registerFile(const std::string& path);
    static const std::vector<std::string>& files();
    static bool isRegistered(const std::string& path);
    static void clear();
    // Moves whenever the list changes.
    static uint64_t generation();
};

} // namespace talvi
