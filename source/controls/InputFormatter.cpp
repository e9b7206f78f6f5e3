/*
 * Turns a key code into a short label. A fixed table answers first, and a code missing from it
 * takes the engine's own key name, recased to one leading capital. The registration at the end
 * offers the same lookup by name, so both kinds of caller get equal labels for equal codes.
 */
#include "controls/InputFormatter.h"

#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKey.h"

#include <cctype>
#include <unordered_map>

namespace {

// Keys whose own names are long or are symbols.
const std::unordered_map<int, std::string>& shortNames() {
    // Built on the first call and then shared, so a caller running during static initialisation
    // still finds it filled.
    static const std::unordered_map<int, std::string> table = {
        {-1, "---"},    {8, "BckSpc"}, {17, "Ctrl"},     {18, "Alt"}, {20, "Caps"}, {33, "PgUp"},
        {34, "PgDown"}, {48, "0"},     {49, "1"},        {50, "2"},   {51, "3"},    {52, "4"},
        {53, "5"},      {54, "6"},     {55, "7"},        {56, "8"},   {57, "9"},    {96, "#0"},
        {97, "#1"},     {98, "#2"},    {99, "#3"},       {100, "#4"}, {101, "#5"},  {102, "#6"},
        {103, "#7"},    {104, "#8"},   {105, "#9"},      {106, "#*"}, {107, "#+"},  {109, "#-"},
        {110, "#."},    {186, ";"},    {188, ","},       {190, "."},  {192, "`"},   {219, "["},
        {221, "]"},     {222, "'"},    {301, "PrtScrn"},
    };
    return table;
}

} // namespace

std::string InputFormatter::getKeyName(int key) {
    auto& table = shortNames();
    // The table wins over the engine's name: code 8 reads "BckSpc" whatever the engine calls it.
    if (auto it = table.find(key); it != table.end()) return it->second;
    std::string lower = FlxKey::toString(key);
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The engine gives no text for a code without a name; such a code reads as "null".
    if (lower.empty() || lower == "null") return "---";
    // The emptiness check above is what makes lower[0] a real letter here. An engine name "SPACE"
    // comes out as "Space".
    return static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0]))) + lower.substr(1);
}

// By name the argument is turned into an integer first.
void InputFormatter::registerType(talvi::TypeBuilder<InputFormatter>& type) {
    type.name("InputFormatter")
        .staticMethod("getKeyName", [](std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
            const talvi::Dynamic& v = args.empty() ? talvi::Dynamic::nullValue() : args[0];
            // The string "96" becomes 96 and reads "#0". Text that does not parse as a number
            // becomes FlxKey::NONE; it is not looked up as a key name.
            int key =
                v.isString() ? talvi::parseInt(v.asString()).value_or(FlxKey::NONE) : v.asInt(FlxKey::NONE);
            return getKeyName(key);
        });
}
