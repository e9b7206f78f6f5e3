/*
 * Builds a small sprite sheet for tests: an XML frame list and an opaque white PNG, both placed
 * under the given temporary directory. The sizes are scanned first for the largest width and
 * height, because every frame starts at the top-left corner and the image has to cover them all.
 */
#pragma once
#include "TempDir.h"
#include "engine/gfx/Image.h"

#include <map>
#include <string>
#include <vector>

namespace shelltest {

// Writes mods/images/<name>.png and .xml holding one frame per prefix (frames "prefix0000" and
// "prefix0001"), with the given sizes (all frames cut from the top-left of one white image).
inline void writeAtlas(const talvi::test::TempDir& dir, const std::string& name,
                       const std::vector<std::pair<std::string, std::pair<int, int>>>& frames) {
    // Starting from 1 keeps the image at least 1 x 1 even for an empty frame list. Sizes {10, 40}
    // and {30, 20} give 30 x 40.
    int w = 1, h = 1;
    for (const auto& [p, size] : frames) {
        w = std::max(w, size.first);
        h = std::max(h, size.second);
    }
    talvi::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * h * 4, 255);
    // Prefixes land inside a quoted XML attribute, so the five reserved characters become
    // entities: "a&b" is written as "a&amp;b0000".
    auto escape = [](const std::string& s) {
        std::string o;
        for (char c : s) {
            if (c == '<')
                o += "&lt;";
            else if (c == '>')
                o += "&gt;";
            else if (c == '&')
                o += "&amp;";
            else if (c == '"')
                o += "&quot;";
            else if (c == '\'')
                o += "&apos;";
            else
                o += c;
        }
        return o;
    };
    std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"" + name + ".png\">\n";
    for (const auto& [p, size] : frames)
        for (const char* n : {"0000", "0001"})
            xml += "<SubTexture name=\"" + escape(p) + n + "\" x=\"0\" y=\"0\" width=\"" +
                   std::to_string(size.first) + "\" height=\"" + std::to_string(size.second) + "\"/>\n";
    xml += "</TextureAtlas>\n";
    dir.write("mods/images/" + name + ".xml", xml);
    dir.write("mods/images/" + name + ".png", "");
    talvi::writePng((dir.root() / ("mods/images/" + name + ".png")).string(), img);
}

} // namespace shelltest
