#pragma once
// The built-in credits: what the game is made of, one entry per library, font package and tool.
#include <string>
#include <vector>

namespace content::art {

struct CreditEntry {
    const char* name;
    const char* icon;  // images/credits/<icon>.png
    const char* badge; // the short word drawn on the icon
    const char* description;
    const char* link;
    const char* colour; // RRGGBB
};

struct CreditSection {
    const char* title;
    std::vector<CreditEntry> entries;
};

// Eight sections; the last holds only the hidden entry.
const std::vector<CreditSection>& creditSections();

} // namespace content::art
