/*
 * Runs the image, atlas, sound and song lookups against real files in a temporary working folder.
 * A lookup answers with a variant: a loaded object when a mod supplies the file, or a path string
 * when none does, and the tests tell the two apart by comparing whole variants or by taking out
 * the pointer. The chosen mod directory and the caches are static, so the fixture resets the game
 * state before and after each test.
 */
#include "GameState.h"
#include "TempDir.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"
#include "engine/gfx/Image.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {
struct LoaderFixture : ::testing::Test {
    // As a member it outlives TearDown, so the reset there still runs with the temporary folder in
    // place.
    talvi::test::TempWorkDir dir;
    void SetUp() override { talvi::test::resetGameState(); }
    void TearDown() override { talvi::test::resetGameState(); }
    // A one-colour PNG of the given size.
    void png(const std::string& rel, int w, int h, uint32_t rgba) {
        // The colour is read as 0xRRGGBBAA; the shifts 24, 16, 8 and 0 push its bytes in the order
        // red, green, blue, alpha.
        talvi::Image img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i)
            for (int s : {24, 16, 8, 0})
                img.rgba.push_back(uint8_t(rgba >> s));
        // Writing an empty file first creates the parent folders, then writePng replaces it.
        dir.write(rel, "");
        ASSERT_TRUE(talvi::writePng((dir.root() / rel).string(), img));
    }
    // Gives 0 for a path string, a null graphic or a missing bitmap, which no opaque colour can
    // equal. Pixels come back with alpha on top, so a file written with 0xFF0000FF reads as
    // 0xFFFF0000.
    static uint32_t colourOf(const Paths::ImageSource& s) {
        auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&s);
        return g && *g && (*g)->bitmap ? (*g)->bitmap->getPixel32(0, 0) : 0;
    }
};
} // namespace

TEST_F(LoaderFixture, ImageLookupOrder) {
    png("mods/M/images/face.png", 2, 2, 0xFF0000FF); // red
    png("mods/images/face.png", 2, 2, 0x00FF00FF);   // green
    png("mods/images/other.png", 2, 2, 0x0000FFFF);  // blue
    Paths::currentModDirectory = "M";
    // The chosen mod's red face hides the green one in the shared folder, while "other" exists
    // only in the shared folder and is found there.
    EXPECT_EQ(colourOf(Paths::image("face")), 0xFFFF0000u);
    EXPECT_EQ(colourOf(Paths::image("other")), 0xFF0000FFu);
    EXPECT_EQ(Paths::image("none"), Paths::ImageSource(std::string("assets/images/none.png")));
    // A name that climbs out of the images folder gives an empty string, not even an assets path.
    EXPECT_EQ(Paths::image("../../escape"), Paths::ImageSource(std::string()));
}

TEST_F(LoaderFixture, ImageCacheFollowsTheResolvedFile) {
    png("mods/A/images/face.png", 2, 2, 0xFF0000FF);
    png("mods/B/images/face.png", 2, 2, 0x00FF00FF);
    Paths::currentModDirectory = "A";
    auto a = Paths::image("face");
    EXPECT_EQ(colourOf(a), 0xFFFF0000u);
    // Variants holding shared pointers compare by address, so equality means the very same
    // graphic, not one with equal pixels.
    EXPECT_EQ(Paths::image("face"), a); // a cache hit
    Paths::currentModDirectory = "B";
    EXPECT_EQ(colourOf(Paths::image("face")), 0xFF00FF00u); // never the other mod's art
    // Entries belong to the resolved file, not to the requested name: "face" from A and "face"
    // from B are kept side by side.
    EXPECT_EQ(Paths::customImagesLoaded.size(), 2u);
    auto g = std::get<std::shared_ptr<FlxGraphic>>(a);
    EXPECT_TRUE(g->persist);
    EXPECT_TRUE(FlxG::bitmap.checkCache(g->key));
}

TEST_F(LoaderFixture, ReleasingImages) {
    png("mods/images/face.png", 2, 2, 0xFF0000FF);
    auto g = std::get<std::shared_ptr<FlxGraphic>>(Paths::image("face"));
    ClientPrefs::imagesPersist = true;
    // With imagesPersist on, the plain call releases nothing. Passing true overrides the
    // preference, and with the preference off the plain call is enough.
    Paths::destroyLoadedImages();
    EXPECT_EQ(Paths::customImagesLoaded.size(), 1u);
    EXPECT_TRUE(FlxG::bitmap.checkCache(g->key));
    Paths::destroyLoadedImages(true);
    EXPECT_TRUE(Paths::customImagesLoaded.empty());
    EXPECT_FALSE(FlxG::bitmap.checkCache(g->key));
    ClientPrefs::imagesPersist = false;
    Paths::image("face");
    Paths::destroyLoadedImages();
    EXPECT_TRUE(Paths::customImagesLoaded.empty());
}

TEST_F(LoaderFixture, AtlasImageAndDescriptionLookedUpApart) {
    // The picture lies in the shared folder and its XML in mod M, so the atlas can be built only
    // if each is searched for on its own.
    png("mods/images/atlas.png", 4, 2, 0xFF0000FF);
    dir.write("mods/M/images/atlas.xml", R"(<TextureAtlas imagePath="atlas.png">
        <SubTexture name="a0000" x="0" y="0" width="2" height="2"/>
        <SubTexture name="a0001" x="2" y="0" width="2" height="2"/></TextureAtlas>)");
    // The four numbers are x, y, width and height. The second frame starts at x 1 and is 3 wide,
    // so it ends exactly at the image's width of 4.
    dir.write("mods/M/images/pack.txt", "one = 0 0 1 1\ntwo = 1 0 3 2\n");
    png("mods/M/images/pack.png", 4, 2, 0xFFFFFFFF);
    Paths::currentModDirectory = "M";
    auto frames = Paths::getSparrowAtlas("atlas");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->numFrames(), 2);
    auto packed = Paths::getPackerAtlas("pack");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->numFrames(), 2);
}

// A mod's description is its text: one that holds a path never opens that file.
TEST_F(LoaderFixture, ModDescriptionHoldingAPathIsParsedAsText) {
    // Placed beside the game folder so that it is truly outside; the process id keeps parallel
    // runs apart.
    auto outside = dir.root().parent_path() / ("outside-" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "real.xml")
        << R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
    std::ofstream(outside / "real.txt") << "a = 0 0 1 1\n";
    png("mods/images/bf.png", 2, 2, 0xFF0000FF);
    // The two real files hold valid descriptions, so opening either would produce frames and break
    // the null check. /dev/zero has no end, so reading it as a file would not finish.
    struct Case {
        const char* file;
        std::string content;
        bool sparrow;
    } cases[] = {
        {"mods/images/bf.xml", (outside / "real.xml").string(), true},
        {"mods/images/bf.xml", "/dev/zero", true},
        {"mods/images/bf.txt", (outside / "real.txt").string(), false},
    };
    for (const auto& c : cases) {
        dir.write(c.file, c.content);
        std::vector<std::string> lines;
        auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        auto frames = c.sparrow ? Paths::getSparrowAtlas("bf") : Paths::getPackerAtlas("bf");
        // Restored before the checks, because ASSERT_EQ can leave the test early and lines is gone
        // after each turn.
        talvi::setTraceSink(old);
        EXPECT_FALSE(frames) << c.content;
        ASSERT_EQ(lines.size(), 1u) << c.content;
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        // The sparrow and packer cases share the name "bf", so each starts without the previous
        // description.
        std::filesystem::remove(dir.root() / c.file);
    }
    std::filesystem::remove_all(outside);
}

// Links inside mods are followed to their real place: one that leaves the game folder is missing.
TEST_F(LoaderFixture, ModLinksLeavingTheGameFolderCountAsMissing) {
    namespace fs = std::filesystem;
    auto outside = dir.root().parent_path() / ("links-" + std::to_string(::getpid()));
    fs::create_directories(outside / "mod/images");
    std::ofstream(outside / "secret.json") << "{}";
    std::ofstream(outside / "tick.ogg") << "OggS";
    png("inside.png", 2, 2, 0xFF0000FF);
    // The files outside are copies of a loadable picture, so a miss must come from where the link
    // leads and not from bad content.
    fs::copy_file(dir.root() / "inside.png", outside / "face.png");
    fs::copy_file(dir.root() / "inside.png", outside / "mod/images/face.png");
    dir.mkdir("mods/images");
    dir.mkdir("mods/sounds");
    dir.mkdir("mods/characters");
    fs::create_symlink(outside / "face.png", dir.root() / "mods/images/face.png");
    fs::create_symlink(dir.root() / "inside.png", dir.root() / "mods/images/alias.png");
    fs::create_symlink(outside / "tick.ogg", dir.root() / "mods/sounds/tick.ogg");
    fs::create_symlink(outside / "secret.json", dir.root() / "mods/characters/bf.json");
    fs::create_directory_symlink(outside / "mod", dir.root() / "mods/Evil");
    dir.mkdir("mods/Good");

    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    std::vector<fs::path> listed;
    // Records the folders that get listed, because a search ignoring case could look into the
    // linked folder and still return nothing.
    talvi::files::testing::setListingObserver([&](const fs::path& d) { listed.push_back(d); });
    EXPECT_EQ(Paths::image("face"), Paths::ImageSource(std::string("assets/images/face.png")));
    EXPECT_EQ(colourOf(Paths::image("alias")), 0xFFFF0000u); // a link that stays inside loads
    EXPECT_EQ(Paths::sound("tick"), Paths::SoundSource(std::string("assets/sounds/tick.ogg")));
    EXPECT_FALSE(Paths::existingFile(Paths::modFolders("characters/bf.json")));
    EXPECT_FALSE(Paths::fileExists("characters/bf.json", "TEXT"));
    // Evil is itself a link to the outside, so it is left out of the mod list as well.
    EXPECT_EQ(Paths::getModDirectories(), std::vector<std::string>{"Good"});
    Paths::currentModDirectory = "Evil";
    EXPECT_EQ(Paths::image("face"), Paths::ImageSource(std::string("assets/images/face.png")));
    // Names that only match ignoring case must not look into the linked folder either.
    Paths::currentModDirectory = "evil";
    EXPECT_FALSE(Paths::existingFile(Paths::modFolders("IMAGES/Face.png")));
    talvi::files::testing::setListingObserver(nullptr);
    // A relative path starts with ".." when the listed folder lies outside the base. Both
    // spellings are tested, the link inside mods and its real place, since a listing could use
    // either.
    for (const auto& d : listed) {
        EXPECT_EQ(d.lexically_relative(fs::absolute(dir.root() / "mods/Evil")).begin()->string(), "..") << d;
        EXPECT_EQ(d.lexically_relative(outside).begin()->string(), "..") << d;
    }
    talvi::setTraceSink(old);
    bool traced = false;
    for (const auto& l : lines)
        traced |= l.find("leads out of the game folder") != std::string::npos;
    EXPECT_TRUE(traced);
    fs::remove_all(outside);
}

TEST_F(LoaderFixture, BrokenModSoundIsSilenceAndRetried) {
    dir.write("mods/sounds/click.ogg", "not a sound");
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto first = Paths::sound("click");
    talvi::setTraceSink(old);
    // The variant must hold the buffer alternative with a null pointer inside. That means silence,
    // and it differs from the path string given for a sound that does not exist.
    auto* buffer = std::get_if<std::shared_ptr<const talvi::SoundBuffer>>(&first);
    ASSERT_TRUE(buffer);
    EXPECT_FALSE(*buffer); // silence
    // A failed decode is not kept, so the next request tries the file again.
    EXPECT_TRUE(Paths::customSoundsLoaded.empty());
    bool traced = false;
    for (const auto& l : lines)
        traced |= l.find("playing silence") != std::string::npos;
    EXPECT_TRUE(traced);
    EXPECT_EQ(Paths::sound("none"), Paths::SoundSource(std::string("assets/sounds/none.ogg")));
    EXPECT_EQ(Paths::music("theme"), Paths::SoundSource(std::string("assets/music/theme.ogg")));
}

TEST_F(LoaderFixture, SongTracksFallBackToTheSongsLibrary) {
    EXPECT_EQ(Paths::inst("Night Duel"),
              Paths::SoundSource(std::string("songs:assets/songs/night-duel/Inst.ogg")));
    EXPECT_EQ(Paths::voices("Night Duel"),
              Paths::SoundSource(std::string("songs:assets/songs/night-duel/Voices.ogg")));
    dir.write("mods/songs/night-duel/Inst.ogg", "broken");
    // A broken mod track falls back to the songs library, unlike sound(), which answers a broken
    // file with silence.
    EXPECT_EQ(Paths::inst("Night Duel"),
              Paths::SoundSource(std::string("songs:assets/songs/night-duel/Inst.ogg")));
    EXPECT_EQ(Paths::inst("../../x"), Paths::SoundSource(std::string()));
    EXPECT_EQ(Paths::returnSongFile("mods/none.ogg"), nullptr);
}

TEST_F(LoaderFixture, ModSoundDecodedOnceAndKept) {
    auto source = std::filesystem::path(TALVI_GAME_DIR) / "assets/sounds/scrollMenu.ogg";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no generated content";
    dir.write("mods/M/sounds/scroll.ogg", "");
    // The empty file written above made the folders, and because it already exists the copy needs
    // overwrite_existing to succeed.
    std::filesystem::copy_file(source, dir.root() / "mods/M/sounds/scroll.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    Paths::currentModDirectory = "M";
    auto first = Paths::sound("scroll");
    auto* buffer = std::get_if<std::shared_ptr<const talvi::SoundBuffer>>(&first);
    ASSERT_TRUE(buffer && *buffer);
    EXPECT_GT((*buffer)->frames(), 0);
    // Equal variants mean the same decoded buffer was handed out again.
    EXPECT_EQ(Paths::sound("scroll"), first);
    EXPECT_EQ(Paths::customSoundsLoaded.size(), 1u);
    EXPECT_EQ(Paths::customSoundsLoaded.begin()->first, "mods/M/sounds/scroll.ogg");
}

TEST_F(LoaderFixture, DominantColourOfASpriteFrame) {
    // A 4 x 2 grid of two 2 x 2 frames: the first frame three red pixels and one black, the second all blue.
    talvi::Image img;
    img.width = 4;
    img.height = 2;
    // Pixels run row by row, so the first frame is made of columns 0 and 1 of both rows.
    const uint32_t px[] = {0xFF0000FF, 0xFF0000FF, 0x0000FFFF, 0x0000FFFF,
                           0xFF0000FF, 0x000000FF, 0x0000FFFF, 0x0000FFFF};
    for (uint32_t p : px)
        for (int s : {24, 16, 8, 0})
            img.rgba.push_back(uint8_t(p >> s));
    dir.write("icon.png", "");
    ASSERT_TRUE(talvi::writePng((dir.root() / "icon.png").string(), img));
    auto sprite = std::make_shared<FlxSprite>();
    sprite->loadGraphic("icon.png", true, 2, 2);
    // Only the current frame counts. The whole sheet has four blue pixels against three red, so
    // counting all of it would give blue.
    EXPECT_EQ(CoolUtil::dominantColor(sprite), int32_t(0xFFFF0000));
    // A sprite with no graphic loaded gives opaque black: -16777216 is 0xFF000000 as a signed
    // 32-bit number.
    EXPECT_EQ(CoolUtil::dominantColor(std::make_shared<FlxSprite>()), -16777216);
}
