/*
 * Checks the short display names that InputFormatter gives to numeric key codes, as a table of
 * codes and expected texts run through getKeyName.
 */
#include "controls/InputFormatter.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(InputFormatter, KeyNames) {
    struct Case {
        int key;
        const char* shown;
    };
    // Codes with no name share the text of the empty slot. Being negative does not decide it: -1
    // and -5 show "---" but -2 shows "Any". Gaps inside a range count too, as 108 has no name
    // between 107 and 109.
    const Case cases[] = {
        // The empty slot and codes without a name.
        {-1, "---"},
        {108, "---"},
        {1000, "---"},
        {-5, "---"},
        // The fixed table.
        {8, "BckSpc"},
        {17, "Ctrl"},
        {18, "Alt"},
        {20, "Caps"},
        {33, "PgUp"},
        {34, "PgDown"},
        {48, "0"},
        {49, "1"},
        {57, "9"},
        {96, "#0"},
        {105, "#9"},
        {106, "#*"},
        {107, "#+"},
        {109, "#-"},
        {110, "#."},
        {186, ";"},
        {188, ","},
        {190, "."},
        {192, "`"},
        {219, "["},
        {221, "]"},
        {222, "'"},
        {301, "PrtScrn"},
        // The engine's names with only the first letter in upper case.
        {-2, "Any"},
        {32, "Space"},
        {27, "Escape"},
        {121, "F10"},
        {112, "F1"},
        {123, "F12"},
        {87, "W"},
        {65, "A"},
        {90, "Z"},
        {189, "Minus"},
        {187, "Plus"},
        {191, "Slash"},
        {220, "Backslash"},
        {13, "Enter"},
        {16, "Shift"},
        {9, "Tab"},
        {36, "Home"},
        {35, "End"},
        {45, "Insert"},
        {46, "Delete"},
        {38, "Up"},
        {40, "Down"},
        {37, "Left"},
        {39, "Right"},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed code tells which row failed.
    for (auto& c : cases)
        EXPECT_EQ(InputFormatter::getKeyName(c.key), c.shown) << c.key;
}

} // namespace
