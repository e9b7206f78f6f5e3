#include "tools/content/art/Output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace content::art {

namespace {

std::mutex registryMutex;

uint64_t hashCanvas(const Canvas& c) {
    uint64_t h = 1469598103934665603ull;
    auto mixIn = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mixIn(uint64_t(c.width()));
    mixIn(uint64_t(c.height()));
    for (uint8_t b : c.pixels())
        mixIn(b);
    return h;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string frameName(const std::string& prefix, int i) {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", i);
    return prefix + num;
}

} // namespace

void writePng(const Pack& pack, const std::string& rel, const Canvas& c) {
    auto bytes = encodePng(c);
    pack.writeBytes(rel + ".png", bytes.data(), bytes.size());
    recordFile(rel + ".png");
}

void writeText(const Pack& pack, const std::string& rel, const std::string& text) {
    pack.writeText(rel, text);
    recordFile(rel);
}

void copyFile(const Pack& pack, const std::string& rel, const std::string& from) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + from + " (is its font package installed?)");
    std::stringstream ss;
    ss << in.rdbuf();
    writeText(pack, rel, ss.str());
}

void Atlas::add(const std::string& prefix, const Canvas& frame) {
    Region r;
    r.frameW = frame.width(), r.frameH = frame.height();
    int x0 = 0, y0 = 0, x1 = frame.width() - 1, y1 = frame.height() - 1;
    if (trim_ && !frame.opaqueBounds(x0, y0, x1, y1)) x0 = y0 = x1 = y1 = 0;
    r.trimX = x0, r.trimY = y0, r.w = x1 - x0 + 1, r.h = y1 - y0 + 1;
    r.pixels = (r.w == frame.width() && r.h == frame.height()) ? frame : frame.crop(x0, y0, r.w, r.h);
    uint64_t h = hashCanvas(r.pixels);
    int found = -1;
    for (int idx : byHash_[h]) {
        const Region& o = regions_[size_t(idx)];
        if (o.trimX == r.trimX && o.trimY == r.trimY && o.frameW == r.frameW && o.frameH == r.frameH &&
            o.pixels.pixels() == r.pixels.pixels()) {
            found = idx;
            break;
        }
    }
    if (found < 0) {
        found = int(regions_.size());
        byHash_[h].push_back(found);
        regions_.push_back(std::move(r));
    }
    int& n = counts_[prefix];
    frames_.push_back({frameName(prefix, n), found});
    ++n;
}

void Atlas::add(const std::string& prefix, const Canvas& frame, int n) {
    for (int i = 0; i < n; ++i)
        add(prefix, frame);
}

int Atlas::count(const std::string& prefix) const {
    auto it = counts_.find(prefix);
    return it == counts_.end() ? 0 : it->second;
}

Canvas Atlas::pack(std::vector<Region>& regions) const {
    const int pad = 2;
    std::vector<size_t> order(regions.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return regions[a].h > regions[b].h; });
    double area = 0;
    int maxW = 1;
    for (auto& r : regions)
        area += double(r.w + pad) * (r.h + pad), maxW = std::max(maxW, r.w + pad);
    int width = std::max(maxW, int(std::ceil(std::sqrt(area) * 1.1)));
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        for (size_t i : order) {
            Region& r = regions[i];
            if (x + r.w > width) x = 0, y += shelf + pad, shelf = 0;
            r.x = x, r.y = y;
            x += r.w + pad;
            shelf = std::max(shelf, r.h);
        }
        int height = y + shelf;
        if (height <= 8192 || width >= 8192) {
            if (width > 8192 || height > 8192) throw std::runtime_error("atlas too large");
            Canvas out(width, std::max(1, height));
            for (auto& r : regions)
                for (int yy = 0; yy < r.h; ++yy)
                    for (int xx = 0; xx < r.w; ++xx)
                        out.set(r.x + xx, r.y + yy, r.pixels.get(xx, yy));
            return out;
        }
        width = std::min(8192, width * 3 / 2);
    }
}

Atlas::Packed Atlas::sparrow(const std::string& rel) const {
    if (frames_.empty()) throw std::runtime_error("atlas " + rel + " has no frames");
    std::vector<Region> regions = regions_;
    Canvas image = this->pack(regions);
    std::string file = rel.substr(rel.find_last_of('/') + 1) + ".png";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + xmlEscape(file) + "\">\n";
    for (auto& f : frames_) {
        const Region& r = regions[size_t(f.region)];
        if (r.x + r.w > image.width() || r.y + r.h > image.height())
            throw std::runtime_error("frame outside " + rel);
        xml += "\t<SubTexture name=\"" + xmlEscape(f.name) + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
               std::to_string(r.y) + "\" width=\"" + std::to_string(r.w) + "\" height=\"" +
               std::to_string(r.h) + "\"";
        if (trim_)
            xml += " frameX=\"" + std::to_string(-r.trimX) + "\" frameY=\"" + std::to_string(-r.trimY) +
                   "\" frameWidth=\"" + std::to_string(r.frameW) + "\" frameHeight=\"" +
                   std::to_string(r.frameH) + "\"";
        xml += "/>\n";
    }
    xml += "</TextureAtlas>\n";
    return {std::move(image), std::move(xml)};
}

void Atlas::writeSparrow(const Pack& pack, const std::string& rel) const {
    Packed p = sparrow(rel);
    writePng(pack, rel, p.image);
    writeText(pack, rel + ".xml", p.description);
    recordAtlas(rel + ".xml", counts_);
}

void Atlas::writePacker(const Pack& pack, const std::string& rel) const {
    if (frames_.empty()) throw std::runtime_error("atlas " + rel + " has no frames");
    std::vector<Region> regions = regions_;
    Canvas image = this->pack(regions);
    std::string txt;
    std::map<std::string, int> seen;
    for (auto& f : frames_) {
        const Region& r = regions[size_t(f.region)];
        // Packer names have no fixed digits: prefix_0, prefix_1, ...
        std::string base = f.name.substr(0, f.name.size() - 4);
        txt += base + "_" + std::to_string(seen[base]++) + " = " + std::to_string(r.x) + " " +
               std::to_string(r.y) + " " + std::to_string(r.w) + " " + std::to_string(r.h) + "\n";
    }
    writePng(pack, rel, image);
    writeText(pack, rel + ".txt", txt);
    recordAtlas(rel + ".txt", counts_);
}

Written& written() {
    static Written w;
    return w;
}

void recordFile(const std::string& rel) {
    std::lock_guard lock(registryMutex);
    written().files[rel] = true;
}

void recordAtlas(const std::string& rel, const std::map<std::string, int>& prefixes) {
    std::lock_guard lock(registryMutex);
    written().atlases[rel] = prefixes;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\')
            out += '\\', out += ch;
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\t')
            out += "\\t";
        else
            out += ch;
    }
    return out + "\"";
}

} // namespace content::art
