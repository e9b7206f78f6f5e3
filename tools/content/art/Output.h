#pragma once
// Writing the art: PNG encoding, Sparrow and packer atlases, and a record of
// everything written so the generator can check its required table at the end.
#include "tools/content/Pack.h"
#include "tools/content/art/Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace content::art {

std::vector<uint8_t> encodePng(const Canvas& c);
// Writes assets/<rel>.png (rel without extension) and records it.
void writePng(const Pack& pack, const std::string& rel, const Canvas& c);
void writeText(const Pack& pack, const std::string& rel, const std::string& text);
void copyFile(const Pack& pack, const std::string& rel, const std::string& from);

// Frames named prefix + 4-digit index, packed into one image. Identical frames
// share one region; with trimming, transparent borders are cut and given back
// through frameX/frameY/frameWidth/frameHeight.
class Atlas {
  public:
    explicit Atlas(bool trim = false) : trim_(trim) {}
    // Appends one frame to the prefix (index = frames of that prefix so far).
    void add(const std::string& prefix, const Canvas& frame);
    // Appends the frame n times.
    void add(const std::string& prefix, const Canvas& frame, int n);
    int count(const std::string& prefix) const;
    // rel without extension, e.g. "shared/images/NOTE_assets"; writes .png and .xml.
    void writeSparrow(const Pack& pack, const std::string& rel) const;
    // The packed image and its XML, without writing them.
    struct Packed {
        Canvas image;
        std::string description;
    };
    Packed sparrow(const std::string& rel) const;
    // Packer text form ("name = x y w h"): frames named prefix + "_" + index.
    void writePacker(const Pack& pack, const std::string& rel) const;

  private:
    struct Region {
        int x = 0, y = 0, w = 0, h = 0; // in the packed image
        int trimX = 0, trimY = 0;       // where the region starts in the frame
        int frameW = 0, frameH = 0;     // untrimmed size
        Canvas pixels;
    };
    struct Frame {
        std::string name;
        int region = 0;
    };
    Canvas pack(std::vector<Region>& regions) const;
    bool trim_;
    std::vector<Region> regions_;
    std::vector<Frame> frames_;
    std::map<std::string, int> counts_;
    std::map<uint64_t, std::vector<int>> byHash_;
};

// What the generator wrote, for its own end-of-run check.
struct Written {
    std::map<std::string, std::map<std::string, int>> atlases; // xml/txt path -> prefix -> frames
    std::map<std::string, bool> files;
};
Written& written();
void recordFile(const std::string& rel);
void recordAtlas(const std::string& rel, const std::map<std::string, int>& prefixes);

// Compact JSON text helpers for the data files we write by hand.
std::string jsonString(const std::string& s);

} // namespace content::art
