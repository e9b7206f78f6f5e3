/*
 * Turns a Sparrow XML or packer text description into a collection of frames tied to a graphic.
 * The public from... functions lead to build or buildFromText, which pick a cache key and hand the
 * text to parseInto; that runs the parser and stores the result on the graphic. The parsers throw
 * AtlasError for a malformed description, and parseInto turns it into a trace and a null result. A
 * frame whose numbers are merely out of range is dropped alone, so the rest of the atlas still
 * loads.
 */
#include "engine/display/FlxAtlasFrames.h"

#include "engine/display/AssetSource.h"
#include "engine/sys/Trace.h"

#include "engine/dyn/Dynamic.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace {

// The three bytes of a UTF-8 byte order mark count as leading blanks, so a description saved with
// one still shows '<' or its first frame name at the front.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Succeeds only when the number takes up the whole text, apart from trailing blanks: "12 " gives
// 12, "12px" fails. strtod also accepts "inf" and "nan"; badNumbers rejects those later.
bool parseNumber(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    return end && *end == '\0';
}

// Reads a required number. A missing or unreadable one throws, which gives up the whole atlas, so
// callers check for optional attributes first.
double attribute(const pugi::xml_node& n, const char* name, const std::string& frameName) {
    auto a = n.attribute(name);
    double v = 0;
    if (!a) throw AtlasError("SubTexture \"" + frameName + "\" has no " + name);
    if (!parseNumber(a.value(), v))
        throw AtlasError("SubTexture \"" + frameName + "\" has a bad " + name + " \"" + a.value() + "\"");
    return v;
}

// What a trace calls a description: its file, or "(text)" for a description given as text, so that a
// large atlas never becomes one huge trace line.
std::string label(const std::string& description) {
    // Besides length, the characters '<', '=' and newline mark a description as text, since both
    // atlas forms contain some of them.
    if (description.empty() || description.size() > 256 ||
        description.find_first_of("<\n=") != std::string::npos)
        return "(text)";
    return description;
}

// Why a frame cannot be drawn (its numbers would not fit the sprite's int sizes), or empty.
std::string badNumbers(const FlxFrame& f) {
    // The offsets are negated back here because parseSparrow stores them with the opposite sign;
    // the trace then shows the value as the atlas file has it.
    struct Num {
        const char* name;
        double v;
        bool size;
    } nums[] = {{"x", f.frame.x, false},
                {"y", f.frame.y, false},
                {"width", f.frame.width, true},
                {"height", f.frame.height, true},
                {"frameX", -f.offset.x, false},
                {"frameY", -f.offset.y, false},
                {"frameWidth", f.sourceSize.x, true},
                {"frameHeight", f.sourceSize.y, true}};
    for (const auto& n : nums) {
        // The limit itself is allowed: 16777216 passes and 16777217 does not. Positions may be
        // negative, sizes may not.
        bool ok = std::isfinite(n.v) && std::fabs(n.v) <= FlxAtlasFrames::MAX_COORD && (!n.size || n.v >= 0);
        if (!ok) return std::string(n.name) + " " + talvi::Dynamic(n.v).toString() + " is out of range";
    }
    return {};
}

// Both parsers add their frames through here, so the range check is the same for both formats. The
// name is cut to 100 characters to keep the trace short.
void keepDrawable(std::vector<FlxFrame>& out, FlxFrame f, const std::string& source) {
    if (auto why = badNumbers(f); !why.empty()) {
        talvi::trace("atlas \"" + (source.empty() ? std::string("(text)") : source) + "\": frame \"" +
                     f.name.substr(0, 100) + "\" skipped: " + why);
        return;
    }
    out.push_back(std::move(f));
}

// Returns the collection cached under the key while someone still holds it, else parses the text
// and caches the result. The cache entry does not keep the collection alive, so once its last user
// lets go the next call parses again.
std::shared_ptr<FlxFramesCollection> parseInto(const std::shared_ptr<FlxGraphic>& graphic,
                                               const std::string& text, const std::string& cacheKey,
                                               bool sparrow, const std::string& name) {
    // Indexing creates an empty entry when the key is new; the catch block below erases it, so a
    // failed parse leaves nothing behind and the next call tries again.
    auto& slot = graphic->framesCache[cacheKey];
    if (auto hit = slot.lock()) return hit;
    try {
        auto frames =
            sparrow ? FlxAtlasFrames::parseSparrow(text, name) : FlxAtlasFrames::parsePacker(text, name);
        auto c = std::make_shared<FlxAtlasFrames>(graphic);
        for (auto& f : frames)
            c->addFrame(std::move(f));
        slot = c;
        return c;
    } catch (const AtlasError& e) {
        graphic->framesCache.erase(cacheKey);
        talvi::trace("atlas \"" + name + "\": " + e.what());
        return nullptr;
    }
}

// Keys inline text by its hash, which keeps the key short for a large atlas. The kind and the
// "-text:" part keep it apart from file keys and from the other format.
std::string textKey(const char* kind, const std::string& text) {
    return std::string(kind) + "-text:" + std::to_string(std::hash<std::string>{}(text));
}

// The description is inline text (Sparrow starts with '<'; packer text that names no readable file)
// or an asset id / path, read through the asset resolver.
std::shared_ptr<FlxFramesCollection> build(const std::shared_ptr<FlxGraphic>& graphic,
                                           const std::string& description, bool sparrow) {
    // The overloads taking a graphic id pass on whatever the lookup gave, so a null graphic ends
    // here with a trace.
    if (!graphic) {
        talvi::trace("atlas \"" + label(description) + "\": no graphic");
        return nullptr;
    }
    // The trimmed copy only helps decide what the description is; the parsers get the untrimmed
    // text.
    std::string t = trim(description);
    const char* kind = sparrow ? "sparrow" : "packer";
    if (sparrow && !t.empty() && t[0] == '<')
        return parseInto(graphic, description, textKey(kind, description), sparrow, "(text)");
    // Many sprites share one sheet (a note each): a cached parse is found without reading the file again.
    std::string fileKey = std::string(kind) + ":" + talvi::resolveAsset(description);
    // Uses find rather than indexing, so looking up a file that turns out to be unreadable adds no
    // entry.
    auto hit = graphic->framesCache.find(fileKey);
    if (hit != graphic->framesCache.end())
        if (auto c = hit->second.lock()) return c;
    // Packer text has no telltale first character, so it is tried as a file first and taken as
    // inline text only when that fails and it contains '='.
    if (auto text = talvi::readAssetText(description))
        return parseInto(graphic, *text, fileKey, sparrow, label(description));
    if (!sparrow && t.find('=') != std::string::npos)
        return parseInto(graphic, description, textKey(kind, description), sparrow, "(text)");
    talvi::trace("atlas \"" + label(description) + "\" cannot be read");
    return nullptr;
}

// Never asks the asset resolver. The key comes from the text and not from the file name, so two
// different texts given under one name do not share an entry by that name.
std::shared_ptr<FlxFramesCollection> buildFromText(const std::shared_ptr<FlxGraphic>& graphic,
                                                   const FlxAtlasFrames::Text& description, bool sparrow) {
    std::string name = description.file.empty() ? std::string("(text)") : description.file;
    if (!graphic) {
        talvi::trace("atlas \"" + name + "\": no graphic");
        return nullptr;
    }
    return parseInto(graphic, description.text, textKey(sparrow ? "sparrow" : "packer", description.text),
                     sparrow, name);
}

} // namespace

// Reads the SubTexture elements directly under TextureAtlas, in document order. Broken XML, a
// missing root or a missing required attribute throws and yields no frames at all.
std::vector<FlxFrame> FlxAtlasFrames::parseSparrow(const std::string& xmlText, const std::string& source) {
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
        // An absent attribute reads as an empty string in pugixml, which leaves the frame
        // unrotated.
        std::string rot = n.attribute("rotated").value();
        f.rotated = rot == "true" || rot == "1";
        // One of the two size attributes is enough to treat the frame as trimmed, and then both
        // are required. frameX and frameY stay optional and default to 0.
        if (n.attribute("frameWidth") || n.attribute("frameHeight")) {
            double fx = n.attribute("frameX") ? attribute(n, "frameX", f.name) : 0;
            double fy = n.attribute("frameY") ? attribute(n, "frameY", f.name) : 0;
            // The file gives the frame's position relative to the trimmed picture, so the sign
            // flips: frameX="-5" becomes an offset of 5, the picture sitting 5 pixels inside its
            // full frame.
            f.offset = {-fx, -fy};
            f.sourceSize = {attribute(n, "frameWidth", f.name), attribute(n, "frameHeight", f.name)};
        } else {
            // An untrimmed frame is its own full size, taken upright so that a rotated one reports
            // its dimensions as drawn and not as packed.
            f.sourceSize = {f.uprightWidth(), f.uprightHeight()};
        }
        keepDrawable(out, std::move(f), source);
    }
    return out;
}

std::vector<FlxFrame> FlxAtlasFrames::parsePacker(const std::string& text, const std::string& source) {
    std::vector<FlxFrame> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches the line in the file.
        ++lineNo;
        line = trim(line);
        if (line.empty()) continue;
        // Splits at the last '=', so a name may contain one: "a=b = 0 0 16 32" gives the name
        // "a=b" and a 16 by 32 frame at 0, 0.
        size_t eq = line.rfind('=');
        if (eq == std::string::npos) throw AtlasError("line " + std::to_string(lineNo) + ": no '='");
        FlxFrame f;
        f.name = trim(line.substr(0, eq));
        std::istringstream nums(line.substr(eq + 1));
        double v[4];
        for (double& d : v)
            if (!(nums >> d)) throw AtlasError("line " + std::to_string(lineNo) + ": expected four numbers");
        std::string rest;
        // Anything after the fourth number is an error, so a line with five values is refused
        // instead of being cut short.
        if (nums >> rest)
            throw AtlasError("line " + std::to_string(lineNo) + ": unexpected \"" + rest + "\"");
        f.frame = {v[0], v[1], v[2], v[3]};
        // This form has no trimming data, so the full size equals the packed size and the offset
        // keeps its default.
        f.sourceSize = {v[2], v[3]};
        keepDrawable(out, std::move(f), source);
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

std::shared_ptr<FlxFramesCollection> FlxAtlasFrames::fromSparrow(const std::shared_ptr<FlxGraphic>& graphic,
                                                                 const Text& description) {
    return buildFromText(graphic, description, true);
}

std::shared_ptr<FlxFramesCollection>
FlxAtlasFrames::fromSpriteSheetPacker(const std::shared_ptr<FlxGraphic>& graphic, const Text& description) {
    return buildFromText(graphic, description, false);
}
