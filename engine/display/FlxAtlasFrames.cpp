#include "engine/display/FlxAtlasFrames.h"

#include "engine/display/AssetSource.h"
#include "engine/sys/Trace.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool parseNumber(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    return end && *end == '\0';
}

double attribute(const pugi::xml_node& n, const char* name, const std::string& frameName) {
    auto a = n.attribute(name);
    double v = 0;
    if (!a) throw AtlasError("SubTexture \"" + frameName + "\" has no " + name);
    if (!parseNumber(a.value(), v))
        throw AtlasError("SubTexture \"" + frameName + "\" has a bad " + name + " \"" + a.value() + "\"");
    return v;
}

// The description as text: given inline (Sparrow starts with '<'), or read from the file it names.
struct Description {
    std::string text, cacheKey;
};

std::optional<Description> readDescription(const std::string& description, bool looksInline,
                                           const char* kind) {
    if (looksInline)
        return Description{description, std::string(kind) +
                                            "-text:" + std::to_string(std::hash<std::string>{}(description))};
    auto text = talvi::readAssetText(description);
    if (!text) return std::nullopt;
    return Description{*text, std::string(kind) + ":" + talvi::resolveAsset(description)};
}

std::shared_ptr<FlxFramesCollection> build(const std::shared_ptr<FlxGraphic>& graphic,
                                           const std::string& description, bool sparrow) {
    if (!graphic) {
        talvi::trace("atlas \"" + description + "\": no graphic");
        return nullptr;
    }
    std::string t = trim(description);
    bool looksInline = sparrow ? (!t.empty() && t[0] == '<') : false;
    const char* kind = sparrow ? "sparrow" : "packer";
    if (!looksInline) {
        // Many sprites share one sheet (a note each): a cached parse is found without reading the file again.
        auto hit = graphic->framesCache.find(std::string(kind) + ":" + talvi::resolveAsset(description));
        if (hit != graphic->framesCache.end() && hit->second) return hit->second;
    }
    auto desc = readDescription(description, looksInline, kind);
    if (!desc && !sparrow && t.find('=') != std::string::npos)
        desc = readDescription(description, true, "packer");
    if (!desc) {
        talvi::trace("atlas \"" + description + "\" cannot be read");
        return nullptr;
    }
    auto& slot = graphic->framesCache[desc->cacheKey];
    if (slot) return slot;
    try {
        auto frames =
            sparrow ? FlxAtlasFrames::parseSparrow(desc->text) : FlxAtlasFrames::parsePacker(desc->text);
        auto c = std::make_shared<FlxAtlasFrames>(graphic);
        for (auto& f : frames)
            c->addFrame(std::move(f));
        slot = c;
        return c;
    } catch (const AtlasError& e) {
        graphic->framesCache.erase(desc->cacheKey);
        talvi::trace("atlas \"" + (looksInline ? std::string("(text)") : description) + "\": " + e.what());
        return nullptr;
    }
}

} // namespace

std::vector<FlxFrame> FlxAtlasFrames::parseSparrow(const std::string& xmlText) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!res)
        throw AtlasError(std::string("malformed XML at offset ") + std::to_string(res.offset) + ": " +
                         res.description());
    auto root = doc.child("TextureAtlas");
    if (!root) throw AtlasError("no TextureAtlas element");
    std::vector<FlxFrame> out;
    for (auto n : root.children("SubTexture")) {
        FlxFrame f;
        auto nameAttr = n.attribute("name");
        if (!nameAttr) throw AtlasError("SubTexture " + std::to_string(out.size()) + " has no name");
        f.name = nameAttr.value();
        f.frame = {attribute(n, "x", f.name), attribute(n, "y", f.name), attribute(n, "width", f.name),
                   attribute(n, "height", f.name)};
        std::string rot = n.attribute("rotated").value();
        f.rotated = rot == "true" || rot == "1";
        if (n.attribute("frameWidth") || n.attribute("frameHeight")) {
            double fx = n.attribute("frameX") ? attribute(n, "frameX", f.name) : 0;
            double fy = n.attribute("frameY") ? attribute(n, "frameY", f.name) : 0;
            f.offset = {-fx, -fy};
            f.sourceSize = {attribute(n, "frameWidth", f.name), attribute(n, "frameHeight", f.name)};
        } else {
            f.sourceSize = {f.uprightWidth(), f.uprightHeight()};
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<FlxFrame> FlxAtlasFrames::parsePacker(const std::string& text) {
    std::vector<FlxFrame> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        line = trim(line);
        if (line.empty()) continue;
        size_t eq = line.rfind('=');
        if (eq == std::string::npos) throw AtlasError("line " + std::to_string(lineNo) + ": no '='");
        FlxFrame f;
        f.name = trim(line.substr(0, eq));
        std::istringstream nums(line.substr(eq + 1));
        double v[4];
        for (double& d : v)
            if (!(nums >> d)) throw AtlasError("line " + std::to_string(lineNo) + ": expected four numbers");
        std::string rest;
        if (nums >> rest)
            throw AtlasError("line " + std::to_string(lineNo) + ": unexpected \"" + rest + "\"");
        f.frame = {v[0], v[1], v[2], v[3]};
        f.sourceSize = {v[2], v[3]};
        out.push_back(std::move(f));
    }
    return out;
}

std::shared_ptr<FlxFramesCollection> FlxAtlasFrames::fromSparrow(const std::shared_ptr<FlxGraphic>& graphic,
                                                                 const std::string& description) {
    return build(graphic, description, true);
}

std::shared_ptr<FlxFramesCollection> FlxAtlasFrames::fromSparrow(const std::string& graphicId,
                                                                 const std::string& description) {
    return build(FlxGraphic::fromAssetKey(graphicId), description, true);
}

std::shared_ptr<FlxFramesCollection>
FlxAtlasFrames::fromSpriteSheetPacker(const std::shared_ptr<FlxGraphic>& graphic,
                                      const std::string& description) {
    return build(graphic, description, false);
}

std::shared_ptr<FlxFramesCollection> FlxAtlasFrames::fromSpriteSheetPacker(const std::string& graphicId,
                                                                           const std::string& description) {
    return build(FlxGraphic::fromAssetKey(graphicId), description, false);
}
