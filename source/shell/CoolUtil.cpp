/*
 * Turns the chosen difficulty into display text and file suffixes, and holds small text, number,
 * colour and link helpers that scripts reach through registerType. The difficulty functions use
 * PlayState::storyDifficulty as an index into a list that can be replaced at run time, so they
 * check the range on each call. A text list passes from coolTextFile through listFromString to
 * trim.
 */
#include "shell/CoolUtil.h"

#include "engine/display/FlxSprite.h"
#include "engine/sys/Trace.h"
#include "play/PlayState.h"
#include "shell/Paths.h"

#include "engine/sys/Url.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

using talvi::Dynamic;

std::vector<std::string> CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
std::string CoolUtil::defaultDifficulty = "Normal";

void CoolUtil::resetToDefaults() {
    difficulties = {"Easy", "Normal", "Hard"};
    defaultDifficulty = "Normal";
}

std::string CoolUtil::difficultyString() {
    int i = PlayState::storyDifficulty;
    if (i < 0 || i >= int(difficulties.size())) return "";
    std::string name = difficulties[i];
    // toupper needs an unsigned value: a negative char from a non-ASCII name would be undefined
    // behaviour.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

std::string CoolUtil::getDifficultyFilePath(std::optional<int> num) {
    int i = num.value_or(PlayState::storyDifficulty);
    // Outside the list there is no name, so no suffix.
    if (i < 0 || i >= int(difficulties.size())) return "";
    const std::string& name = difficulties[i];
    // The default is matched by name, not by position: with the starting list, index 1 gives ""
    // and index 2 gives "-Hard" before path formatting.
    std::string suffix = name == defaultDifficulty ? std::string() : "-" + name;
    return Paths::formatToSongPath(suffix);
}

double CoolUtil::boundTo(double value, double min, double max) {
    if (value != value || min != min || max != max) return value + min + max; // NaN in, NaN out
    // The lower limit is applied last, so it wins when the limits cross: boundTo(5, 10, 0) gives
    // 10.
    return std::max(min, std::min(max, value));
}

std::string CoolUtil::trim(const std::string& s) {
    auto blank = [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Trimming the whole text first drops blank lines at both ends, but blank lines inside stay as
// empty entries: "a\r\n\r\nb\n" gives "a", "" and "b". Empty text still gives one empty entry.
std::vector<std::string> CoolUtil::listFromString(const std::string& text) {
    std::vector<std::string> out;
    std::string all = trim(text);
    size_t start = 0;
    while (true) {
        size_t nl = all.find('\n', start);
        out.push_back(trim(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
    auto found = Paths::existingFile(path);
    // A missing file gives no entries, unlike an empty one, which gives a single empty entry.
    if (!found) return {};
    std::ifstream in(*found, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) {
        // An unreadable list reads as empty: the caller goes on without it.
        talvi::trace("could not read " + path);
        return {};
    }
    return listFromString(ss.str());
}

// max comes first and is itself left out: numberArray(5, 2) gives 2, 3, 4. A min at or above max
// gives an empty list.
std::vector<int> CoolUtil::numberArray(int max, int min) {
    std::vector<int> out;
    for (int i = min; i < max; ++i)
        out.push_back(i);
    return out;
}

int32_t CoolUtil::dominantColor(const uint32_t* argb, int width, int height, int stride) {
    std::unordered_map<uint32_t, int> counts;
    std::vector<uint32_t> order; // first-seen order, so ties resolve the same way every run
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            uint32_t c = argb[size_t(row) * stride + col];
            // Only a pixel with all four bytes zero is skipped; a transparent pixel that still
            // carries a colour is counted.
            if (c == 0) continue;
            auto [it, fresh] = counts.try_emplace(c, 0);
            if (fresh) order.push_back(c);
            ++it->second;
        }
    // Opaque black takes part with a count of 0, so it wins only when no other colour was counted,
    // as in an empty or all-black image.
    if (!counts.contains(0xFF000000u)) order.push_back(0xFF000000u);
    counts[0xFF000000u] = 0;
    int best = 0;
    uint32_t bestColor = 0;
    // With >= a tie goes to the colour first seen later: red 3 and blue 3, red met first, gives
    // blue.
    for (uint32_t c : order)
        if (counts[c] >= best) {
            best = counts[c];
            bestColor = c;
        }
    return int32_t(bestColor);
}

std::string CoolUtil::browserAddress(const std::string& site) {
    if (site.starts_with("http://") || site.starts_with("https://")) return site;
    return "http://" + site;
}

void CoolUtil::browserLoad(const std::string& site) {
    auto address = browserAddress(site);
    // Opened by the desktop's handler directly; nothing here goes through a shell.
    talvi::openURL(address);
}

void CoolUtil::registerType(talvi::TypeBuilder<CoolUtil>& type) {
    using Args = std::span<const Dynamic>;
    type.name("CoolUtil")
        .staticField("difficulties", &difficulties)
        .staticField("defaultDifficulty", &defaultDifficulty)
        .staticMethod("difficultyString", &difficultyString)
        .staticMethod("getDifficultyFilePath", &getDifficultyFilePath, talvi::args("num"))
        .staticMethod("boundTo", &boundTo, talvi::args("value", "min", "max"))
        .staticMethod("coolTextFile", &coolTextFile, talvi::args("path"))
        .staticMethod("listFromString", &listFromString, talvi::args("string"))
        .staticMethod("numberArray", &numberArray, talvi::args("max", "min"), talvi::defaults(0))
        .staticMethod("dominantColor",
                      [](Args a) -> Dynamic {
                          // A call without a sprite answers opaque black, as a null sprite does.
                          // The lambda also settles which dominantColor overload is meant.
                          return a.empty() ? Dynamic(int32_t(0xFF000000))
                                           : Dynamic(dominantColor(a[0].asObject<FlxSprite>()));
                      })
        .staticMethod("precacheSound", &precacheSound, talvi::args("sound", "library"), talvi::defaults(""))
        .staticMethod("browserLoad", &browserLoad, talvi::args("site"));
}
