/*
 * Checks how atlas descriptions become frames laid over a graphic, from Sparrow XML, from sprite
 * sheet packer text and from a plain grid of tiles. The loaders take a graphic and a description,
 * and return a shared collection that is reused when the same graphic and description come again.
 * The tests cover frame geometry, that reuse, the lifetime of graphic and frames, and input that
 * is unreadable or out of range. Problems are reported as trace lines and not as exceptions, so
 * those tests install a TraceCapture before the load and count what it collected.
 */
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxTileFrames.h"
#include "engine/sys/Trace.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {
std::string fixture(const char* name) {
    return std::string(TALVI_FIXTURES_DIR) + "/" + name;
}

// Only the size matters to these tests; none of them reads the pixels.
std::shared_ptr<FlxGraphic> blank(int w, int h) {
    return FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(w, h, true, 0xFF102030), true,
                                      "atlas-test");
}

// Collects trace lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to remove it, and a copy would leave the sink bound to the first object. There is
// one sink: a second capture inside the scope of another would take over its lines and then leave
// no sink at all.
struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        talvi::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() { talvi::setTraceSink(nullptr); }
};
} // namespace

TEST(SparrowAtlas, ReadsTrimmedAndRotatedFrames) {
    auto frames = FlxAtlasFrames::fromSparrow(blank(32, 16), fixture("trimmed.xml"));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->numFrames(), 7);
    // A 6×4 piece cut from an 8×8 picture; the offset (1, 2) says where the piece sits inside that
    // picture.
    const FlxFrame* trimmed = &frames->frames[2];
    EXPECT_EQ(trimmed->name, "run0001");
    EXPECT_EQ(trimmed->frame, FlxRect(16, 0, 6, 4));
    EXPECT_EQ(trimmed->offset, FlxPoint(1, 2));
    // Compares addresses, not contents: the atlas has another run0001 right after this one, at
    // position 3.
    EXPECT_EQ(trimmed->sourceSize, FlxPoint(8, 8));
    // A name used twice finds the first.
    EXPECT_EQ(frames->getByName("run0001"), trimmed);

    const FlxFrame* turned = frames->getByName("turned");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->sourceSize, FlxPoint(8, 4));
    EXPECT_EQ(frames->getByName("missing"), nullptr);
}

TEST(SparrowAtlas, SameDescriptionIsParsedOnce) {
    auto g = blank(32, 16);
    auto a = FlxAtlasFrames::fromSparrow(g, fixture("trimmed.xml"));
    auto b = FlxAtlasFrames::fromSparrow(g, fixture("trimmed.xml"));
    EXPECT_EQ(a, b);
    std::string text =
        "<TextureAtlas><SubTexture name=\"x\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
    // The description may be a path or the XML itself. Another description on the same graphic
    // must not be answered with the collection already stored for the file.
    auto c = FlxAtlasFrames::fromSparrow(g, text);
    ASSERT_TRUE(c);
    // Both collections are still alive, so different addresses do mean different objects.
    EXPECT_NE(c, a);
    EXPECT_EQ(c->numFrames(), 1);
}

TEST(SparrowAtlas, ConformanceFileWithNegativeFrameOffsets) {
    std::string path = std::string(TALVI_CONFORMANCE_DIR) + "/sparrow/atlas.xml";
    // The conformance data is optional, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "conformance data not present: " << path;
    auto frames = FlxAtlasFrames::fromSparrow(blank(1024, 1024), path);
    ASSERT_TRUE(frames);
    EXPECT_GT(frames->numFrames(), 20);
    const FlxFrame* f = frames->getByName("flight_00");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->frame, FlxRect(1, 145, 165, 163));
    // The file gives the trim as negative numbers and the frame holds it as a positive offset. The
    // piece fits its source: 42 + 165 = 207 and 21 + 163 = 184, both within 220.
    EXPECT_EQ(f->offset, FlxPoint(42, 21));
    EXPECT_EQ(f->sourceSize, FlxPoint(220, 220));
    const FlxFrame* plain = frames->getByName("benchmark_object");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->sourceSize, FlxPoint(32, 32));
    EXPECT_EQ(plain->offset, FlxPoint(0, 0));
}

TEST(SparrowAtlas, BadInputGivesNullAndOneClearTrace) {
    // The description is a path for the first two rows and inline XML for the rest; both kinds
    // must fail in the same way.
    struct Case {
        const char* what;
        std::string description;
        const char* expectInTrace;
    } cases[] = {
        {"truncated file", fixture("broken.xml"), "malformed XML"},
        {"missing file", fixture("nothing-here.xml"), "cannot be read"},
        {"no root", "<Atlas/>", "no TextureAtlas"},
        {"bad number",
         "<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"2\" width=\"w\" height=\"3\"/></TextureAtlas>",
         "bad width"},
        {"no name", "<TextureAtlas><SubTexture x=\"1\" y=\"2\" width=\"3\" height=\"3\"/></TextureAtlas>",
         "no name"},
        {"missing height",
         "<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"2\" width=\"3\"/></TextureAtlas>", "no height"},
    };
    for (auto& c : cases) {
        // Made anew for each row, so the count below covers one load.
        TraceCapture trace;
        EXPECT_EQ(FlxAtlasFrames::fromSparrow(blank(8, 8), c.description), nullptr) << c.what;
        // Stops here if nothing was traced, since the next check reads the first line.
        ASSERT_EQ(trace.lines.size(), 1u) << c.what;
        EXPECT_NE(trace.lines[0].find(c.expectInTrace), std::string::npos)
            << c.what << ": " << trace.lines[0];
    }
}

TEST(PackerAtlas, ReadsTextOrFile) {
    auto fromFile = FlxAtlasFrames::fromSpriteSheetPacker(blank(32, 32), fixture("packer.txt"));
    ASSERT_TRUE(fromFile);
    ASSERT_EQ(fromFile->numFrames(), 3);
    EXPECT_EQ(fromFile->frames[2].name, "up");
    EXPECT_EQ(fromFile->frames[2].frame, FlxRect(0, 16, 16, 8));
    // A line reads name = x y width height.
    auto fromText = FlxAtlasFrames::fromSpriteSheetPacker(blank(32, 32), "a = 1 2 3 4\nb = 5 6 7 8");
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->frames[1].frame, FlxRect(5, 6, 7, 8));

    TraceCapture trace;
    // With one number too few or too many the whole load gives null, and each of the two loads
    // leaves one trace.
    EXPECT_EQ(FlxAtlasFrames::fromSpriteSheetPacker(blank(8, 8), "a = 1 2 3\n"), nullptr);
    EXPECT_EQ(FlxAtlasFrames::fromSpriteSheetPacker(blank(8, 8), "a = 1 2 3 4 5\n"), nullptr);
    EXPECT_EQ(trace.lines.size(), 2u);
}

TEST(TileFrames, CutsRowByRowAndDropsPartialTiles) {
    auto g = blank(50, 20);
    auto tiles = FlxTileFrames::fromGraphic(g, 16, 10);
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->numFrames(), 6); // 3 columns (2 px left over) × 2 rows
    // Frame 4 is row 1, column 1, because 4 = 1 × 3 + 1. With 16×10 tiles that puts it at (16,
    // 10).
    EXPECT_EQ(tiles->frames[4].frame, FlxRect(16, 10, 16, 10));
    // A tile width of zero gives null; there is no number of columns to work out from it.
    EXPECT_EQ(FlxTileFrames::fromGraphic(g, 0, 10), nullptr);
    EXPECT_EQ(FlxTileFrames::fromGraphic(g, 16, 10), tiles);
}

// The frames hold their graphic; the graphic's cache must not hold the frames back, or neither is
// ever freed once the state switch drops the graphic.
TEST(SparrowAtlas, GraphicAndFramesAreFreedAfterTheSwitchDropsThem) {
    // Weak pointers watch both objects without keeping them alive, so expired() tells when the
    // last real owner has gone.
    std::weak_ptr<FlxGraphic> graphic;
    std::weak_ptr<FlxFramesCollection> frames;
    auto sprite = std::make_shared<FlxSprite>();
    {
        auto g = FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(32, 16), false, "switch-sheet");
        // Lets clearCache() below drop the graphic, as a state switch would.
        g->persist = false;
        auto f = FlxAtlasFrames::fromSparrow(g, fixture("trimmed.xml"));
        ASSERT_TRUE(f);
        EXPECT_EQ(FlxAtlasFrames::fromSparrow(g, fixture("trimmed.xml")), f); // still parsed once
        sprite->setFrames(f);
        graphic = g;
        frames = f;
    }
    // The local pointers ended with the block, so after this the sprite's frames are what keeps
    // the graphic alive.
    FlxG::bitmap.clearCache();
    EXPECT_FALSE(graphic.expired()); // the sprite still shows it
    sprite.reset();
    EXPECT_TRUE(graphic.expired());
    EXPECT_TRUE(frames.expired());
}

// Numbers the sprite could not hold as int sizes skip their frame, with a trace naming the atlas file
// and the frame; the other frames stay.
TEST(SparrowAtlas, FramesWithNumbersOutOfRangeAreSkipped) {
    // 2147483648 is one more than the largest 32-bit int. 1e9 would fit into one and is still
    // refused, so the accepted range ends lower than that.
    const char* values[] = {"nan", "inf", "-inf", "1e308", "2147483648", "-1", "1e9"};
    for (const char* v : values) {
        std::string xml = std::string("<TextureAtlas><SubTexture name=\"good\" x=\"0\" y=\"0\" width=\"2\" "
                                      "height=\"2\"/><SubTexture name=\"bad\" x=\"0\" y=\"0\" width=\"") +
                          v + "\" height=\"2\"/></TextureAtlas>";
        TraceCapture trace;
        // Text pairs the XML with the file name that traces should show, as the text alone has
        // none.
        auto frames =
            FlxAtlasFrames::fromSparrow(blank(8, 8), FlxAtlasFrames::Text{xml, "mods/images/odd.xml"});
        // An out-of-range number costs just its own frame, whereas a width that is no number at
        // all, such as "w", makes the whole atlas null.
        ASSERT_TRUE(frames) << v;
        ASSERT_EQ(frames->numFrames(), 1) << v;
        EXPECT_EQ(frames->frames[0].name, "good");
        ASSERT_EQ(trace.lines.size(), 1u) << v;
        EXPECT_NE(trace.lines[0].find("atlas \"mods/images/odd.xml\": frame \"bad\" skipped: width"),
                  std::string::npos)
            << trace.lines[0];
    }
    // Offsets may be negative; sizes may not.
    auto frames = FlxAtlasFrames::parseSparrow(
        "<TextureAtlas><SubTexture name=\"t\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" frameX=\"-3\" "
        "frameY=\"-1\" frameWidth=\"8\" frameHeight=\"8\"/><SubTexture name=\"n\" x=\"0\" y=\"0\" "
        "width=\"2\" "
        "height=\"2\" frameX=\"0\" frameY=\"0\" frameWidth=\"-8\" frameHeight=\"8\"/></TextureAtlas>");
    // "t" stays despite its negative frameX and frameY; "n" is dropped for its frameWidth of -8.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "t");
    // Installed after the XML above was parsed, so the two lines counted below come from the
    // packer text alone.
    TraceCapture trace;
    // b has a negative width and c a height far out of range; each is skipped with its own trace,
    // and a remains.
    auto packed = FlxAtlasFrames::parsePacker("a = 0 0 4 4\nb = 0 0 -4 4\nc = 0 0 4 1e300\n", "pack.txt");
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(trace.lines.size(), 2u);
}

// A trace names the description's file and the reason, never the whole text.
TEST(SparrowAtlas, TracesNameTheFileNotTheText) {
    // Both texts are long and faulty: the XML ends inside a tag, and the packer line has three
    // numbers where four are needed. A trace that quoted either would run to tens of thousands of
    // characters.
    std::string big = "<TextureAtlas>" + std::string(100000, ' ') + "<SubTexture name=\"x\"";
    std::string packer = std::string(50000, 'a') + " = 1 2 3";
    struct Case {
        // The loaders capture the two strings by reference, so the strings have to outlive the
        // table.
        std::function<std::shared_ptr<FlxFramesCollection>()> load;
        const char* expectInTrace;
    } cases[] = {
        {[&] {
             return FlxAtlasFrames::fromSparrow(blank(8, 8),
                                                FlxAtlasFrames::Text{big, "mods/images/big.xml"});
         },
         "atlas \"mods/images/big.xml\": malformed XML"},
        {[&] { return FlxAtlasFrames::fromSparrow(blank(8, 8), big); }, "atlas \"(text)\": malformed XML"},
        {[&] { return FlxAtlasFrames::fromSpriteSheetPacker(blank(8, 8), packer); }, "atlas \"(text)\""},
    };
    for (const auto& c : cases) {
        TraceCapture trace;
        EXPECT_FALSE(c.load());
        ASSERT_EQ(trace.lines.size(), 1u);
        // Cuts the printed line, so that a failure does not flood the log with the very text it
        // complains about.
        EXPECT_NE(trace.lines[0].find(c.expectInTrace), std::string::npos) << trace.lines[0].substr(0, 200);
        EXPECT_LT(trace.lines[0].size(), 300u);
    }
}
