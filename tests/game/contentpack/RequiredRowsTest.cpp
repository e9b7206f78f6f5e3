// Every row of the generator's table of required names, loaded through the game's own loaders.
#include "PackFixture.h"

#include "app/ManifestResources.h"
#include "engine/core/Assets.h"
#include "engine/core/FontRegistry.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/SoundCache.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"
#include "tools/content/Names.h"
#include "tools/content/audio/Catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace packtest;
using content::RequiredAsset;
using talvi::AssetType;

namespace {

// Keeps the first row for each path, in table order. The predicate runs before the insert, so a
// row it rejects does not mark its path as seen and cannot hide a later row that it accepts.
template <class Pick> std::vector<RequiredAsset> rowsWhere(Pick pick) {
    std::vector<RequiredAsset> out;
    std::set<std::string> seen;
    for (const auto& r : requiredRows())
        if (pick(r) && seen.insert(r.path).second) out.push_back(r);
    return out;
}

// The id the lookup should find a row under: "assets/<file>" in the root library, else
// "<library>:assets/<library>/<file>".
std::string idOf(const Place& p) {
    // A row with library "shared" and rel "images/a.png" becomes
    // "shared:assets/shared/images/a.png"; with an empty library it becomes "assets/images/a.png".
    return p.library.empty() ? "assets/" + p.rel : p.library + ":assets/" + p.library + "/" + p.rel;
}

// A source holds either an id string or a loaded sound. The text for the second case matches no
// id, so a comparison with idOf fails and says why.
std::string pathOf(const Paths::SoundSource& s) {
    if (auto* id = std::get_if<std::string>(&s)) return *id;
    return "(a loaded mod sound)";
}

// Length bounds in seconds of the catalogue clip that writes a file.
std::optional<std::pair<double, double>> clipBounds(const std::string& path) {
    // The catalogue keeps effects and songs in two lists. They are joined in a local copy and
    // searched by path; the first match gives the bounds.
    auto clips = content::audio::clips();
    auto songs = content::audio::songClips();
    clips.insert(clips.end(), songs.begin(), songs.end());
    for (const auto& c : clips)
        if (c.path == path) return std::pair{c.minSec, c.maxSec};
    // No match is kept apart from real bounds, so the caller can report a file that has no clip.
    return std::nullopt;
}

} // namespace

TEST(ContentPackRows, TableIsNotEmptyAndEveryRowIsInALibrary) {
    // Loops over an empty table would pass without checking a single row, so the size is asserted
    // first.
    ASSERT_GT(requiredRows().size(), 100u);
    for (const auto& r : requiredRows()) {
        Place p = placeOf(r.path);
        EXPECT_TRUE(talvi::Assets::exists(idOf(p)))
            << r.path << " is in no library manifest (" << idOf(p) << ")";
    }
}

TEST(ContentPackRows, ImagesLoadThroughPathsAsGraphics) {
    auto rows = rowsWhere([](const RequiredAsset& r) { return endsWith(r.path, ".png"); });
    // Guards against a filter that matches nothing, which would let the loop below pass unseen.
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Place p = placeOf(r.path);
        std::string id;
        if (startsWith(p.rel, "images/")) {
            // imageId gives "" for a mod graphic, so the comparison with the expected id fails in
            // that case as well as for a file from another library.
            id = imageId(p);
            EXPECT_EQ(id, idOf(p)) << "the lookup of \"" << p.key << "\" found another file";
        } else {
            // Widget art is asked for by its path under the root library.
            id = Paths::getPreloadPath(p.rel);
        }
        EXPECT_TRUE(talvi::Assets::exists(id, AssetType::Image)) << id;
        auto graphic = FlxGraphic::fromAssetKey(id);
        // ASSERT leaves the test here because the size checks below dereference the graphic. The
        // EXPECT lines let the remaining rows run after a failure.
        ASSERT_TRUE(graphic && graphic->bitmap) << "no graphic for " << id;
        EXPECT_GT(graphic->width(), 0);
        EXPECT_GT(graphic->height(), 0);
        // Both edges may be 8192 pixels at most, the limit itself included.
        EXPECT_LE(graphic->width(), 8192);
        EXPECT_LE(graphic->height(), 8192);
    }
}

TEST(ContentPackRows, AtlasPrefixesGiveAnimationsTheirFrames) {
    // Several rows may name one atlas with different prefixes and frame counts. Rows are therefore
    // taken straight from the table, as rowsWhere would drop the later ones, and each atlas is
    // kept here under its path.
    std::map<std::string, std::shared_ptr<FlxFramesCollection>> atlases;
    int checked = 0;
    for (const auto& r : requiredRows()) {
        if (r.prefixes.empty()) continue;
        SCOPED_TRACE(r.path);
        // try_emplace puts in a null pointer when the path is new and reports that through fresh,
        // so the atlas is loaded once and reused by later rows.
        auto [it, fresh] = atlases.try_emplace(r.path);
        if (fresh) it->second = atlasOf(placeOf(r.path));
        ASSERT_TRUE(it->second && it->second->numFrames() > 0) << "the atlas does not load";
        for (const auto& prefix : r.prefixes) {
            // minFrames is a lower bound for every prefix of the row by itself, not for their sum.
            EXPECT_GE(framesForPrefix(it->second, prefix), r.minFrames) << "prefix \"" << prefix << "\"";
            ++checked;
        }
    }
    // Fails when no row carries a prefix, since the loop would then have compared nothing.
    EXPECT_GT(checked, 0);
    // The probe itself tells a missing prefix apart.
    ASSERT_FALSE(atlases.empty());
    EXPECT_EQ(framesForPrefix(atlases.begin()->second, "no such prefix"), 0);
}

// Effects and menu music through Paths.sound / Paths.music, song tracks through Paths.inst / voices;
// each one plays on the silent device with its length.
void playsEveryOgg(bool songs) {
    // The comparison with the flag splits the .ogg rows in two: true takes those under songs/,
    // false takes the others. An ASSERT in this helper returns from the helper alone, and both
    // callers do nothing after it.
    auto rows = rowsWhere([&](const RequiredAsset& r) {
        return endsWith(r.path, ".ogg") && startsWith(r.path, "songs/") == songs;
    });
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Place p = placeOf(r.path);
        // Must come before the Paths calls below, because it sets the library state that they
        // search by.
        lookFrom(p);
        Paths::SoundSource source;
        AssetType type = AssetType::Sound;
        if (songs) {
            // For a song the path inside the library starts with its folder: "some-song/Inst.ogg"
            // gives "some-song".
            std::string folder = p.rel.substr(0, p.rel.find('/'));
            // The folder name stands in when the names table has no entry for it; otherwise the
            // listed name replaces it.
            std::string song = folder;
            for (const auto& s : content::names::songs)
                if (s.folder == folder) song = std::string(s.name);
            // The game starts from the song's name, so formatting that name has to lead back to
            // the folder holding the tracks.
            EXPECT_EQ(Paths::formatToSongPath(song), folder);
            source = endsWith(p.rel, "/Voices.ogg") ? Paths::voices(song) : Paths::inst(song);
            type = AssetType::Music;
        } else if (startsWith(p.rel, "music/")) {
            source = Paths::music(p.key);
            type = AssetType::Music;
        } else {
            ASSERT_TRUE(startsWith(p.rel, "sounds/"));
            source = Paths::sound(p.key);
        }
        // Stops before loading if the lookup chose another file, as the length check would then
        // measure the wrong clip.
        ASSERT_EQ(pathOf(source), idOf(p));
        EXPECT_TRUE(talvi::Assets::exists(idOf(p), type));
        auto sound = std::make_shared<FlxSound>();
        sound->loadEmbedded(source);
        // The length as the game measures it lies within the bounds the generator renders to.
        auto bounds = clipBounds(r.path);
        ASSERT_TRUE(bounds) << "no clip of the catalogue writes this file";
        // length() is in milliseconds and the bounds are in seconds: a minimum of 1.5 becomes
        // 1500.
        EXPECT_GE(sound->length(), bounds->first * 1000);
        EXPECT_LE(sound->length(), bounds->second * 1000);
        sound->play();
        EXPECT_TRUE(sound->playing());
        sound->destroy();
        talvi::SoundCache::remove(idOf(p)); // the decoded tracks are large: keep one at a time
    }
}

TEST(ContentPackRows, SoundsAndMenuMusicPlay) {
    playsEveryOgg(false);
}

TEST(ContentPackRows, SongTracksPlay) {
    playsEveryOgg(true);
}

TEST(ContentPackRows, JsonFilesParseAsRecords) {
    auto rows = rowsWhere([](const RequiredAsset& r) { return endsWith(r.path, ".json"); });
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Place p = placeOf(r.path);
        // Song data goes through the library id the game builds; the rest are read as files.
        std::optional<std::string> text;
        if (startsWith(p.rel, "data/")) {
            lookFrom(p);
            // Cuts "data/" from the front and ".json" from the end, five characters each:
            // "data/foo/foo.json" has 17 characters, so 7 remain, "foo/foo".
            std::string key = p.rel.substr(5, p.rel.size() - 5 - 5);
            text = talvi::Assets::getText(Paths::json(key));
        } else {
            text = Paths::getTextFromFile(p.rel);
        }
        std::string error;
        auto value = parseText(text, error);
        // Missing text and text that does not parse both end here, with the reason in error.
        ASSERT_TRUE(value) << error;
        EXPECT_TRUE(value->isObject());
        // An empty record parses as an object too, so it is refused separately.
        EXPECT_FALSE(value->empty());
    }
}

TEST(ContentPackRows, TextListsHaveLines) {
    auto rows = rowsWhere([](const RequiredAsset& r) { return endsWith(r.path, ".txt"); });
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Place p = placeOf(r.path);
        auto lines = CoolUtil::coolTextFile(Paths::getPreloadPath(p.rel));
        ASSERT_FALSE(lines.empty());
        // Licence texts are prose, and the credits list keeps blank spacer rows.
        if (startsWith(p.rel, "fonts/") || p.rel == "data/credits.txt") continue;
        for (const auto& line : lines)
            EXPECT_FALSE(line.empty()) << "a blank line in a list";
    }
}

TEST(ContentPackRows, FontsGiveTextTheirOwnFile) {
    auto rows = rowsWhere(
        [](const RequiredAsset& r) { return endsWith(r.path, ".ttf") || endsWith(r.path, ".otf"); });
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        // Paths::font takes the bare file name: "fonts/vcr.ttf" becomes "vcr.ttf".
        std::string file = r.path.substr(std::string("fonts/").size());
        FlxText text(0, 0, 0, "Talvi 123", 16);
        text.setFormat(Paths::font(file), 16);
        // fontFile() may carry a folder in front, so the end is compared. A fallback font would
        // show up here under its own file name.
        EXPECT_TRUE(endsWith(text.fontFile(), file)) << "drawn with " << text.fontFile();
        EXPECT_GT(text.textWidth(), 0);
    }
    for (const auto& f : ManifestResources::embeddedFonts())
        EXPECT_TRUE(talvi::FontRegistry::isRegistered(f)) << f;
}

TEST(ContentPackRows, ScriptsAndVideosAreWhereTheGameLooks) {
    auto rows = rowsWhere(
        [](const RequiredAsset& r) { return endsWith(r.path, ".lua") || endsWith(r.path, ".mp4"); });
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Place p = placeOf(r.path);
        if (endsWith(r.path, ".lua")) {
            auto text = Paths::getTextFromFile(p.rel);
            ASSERT_TRUE(text);
            EXPECT_FALSE(text->empty());
        } else {
            // Paths::video wants the name without folder or extension: "videos/a.mp4" gives
            // "a.mp4" here and "a" in the lookup below.
            std::string name = p.rel.substr(p.rel.rfind('/') + 1);
            auto file = Paths::existingFile(Paths::video(name.substr(0, name.rfind('.'))));
            ASSERT_TRUE(file) << Paths::video(name);
            EXPECT_GT(std::filesystem::file_size(*file), 1000u);
        }
    }
}

TEST(ContentPackRows, EveryRowIsCheckedByOneOfTheseTests) {
    for (const auto& r : requiredRows()) {
        // A row with a new extension would be passed over by the filters above, so it has to fail
        // here until a test loads it.
        bool known = false;
        for (const char* ext : {".png", ".ogg", ".json", ".txt", ".ttf", ".otf", ".lua", ".mp4"})
            known = known || endsWith(r.path, ext);
        EXPECT_TRUE(known) << r.path << " is of a kind the pack test does not load";
    }
}
