// Checks the generated images, atlases, characters, stages, menus, dialogue art, data files and
// fonts of the default pack against the table of names the game asks for.
#include "tools/content/Pack.h"
#include "tools/content/art/Canvas.h"
#include "tools/content/art/Output.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stb/stb_image.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path assets() {
    return fs::path(TALVI_GAME_DIR) / "assets";
}

// A file that cannot be opened gives an empty string, not an error, so callers notice it by a
// failed parse or a check on the size. Binary mode keeps the bytes as they are, which the font
// signatures need.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Throws when the file is missing or is not valid JSON, and GoogleTest reports the exception as a
// failure of the running test.
json readJson(const std::string& rel) {
    return json::parse(readText(assets() / rel));
}

struct Image {
    int w = 0, h = 0;
};

// Decodes the whole picture rather than its header alone, so damaged pixel data fails too. Only
// the size is kept; use `out` only after a true result.
bool loadImage(const fs::path& p, Image& out) {
    int n = 0;
    unsigned char* px = stbi_load(p.c_str(), &out.w, &out.h, &n, 4);
    if (!px) return false;
    stbi_image_free(px);
    return true;
}

struct Frame {
    std::string name;
    int x, y, w, h;
};

// Frames of a Sparrow XML or packer text description beside an image.
std::vector<Frame> readFrames(const fs::path& png) {
    // The XML wins when both descriptions exist. With neither, or with an XML that does not parse,
    // the list stays empty and the callers' minimum frame counts fail.
    std::vector<Frame> frames;
    fs::path xml = fs::path(png).replace_extension(".xml"), txt = fs::path(png).replace_extension(".txt");
    if (fs::exists(xml)) {
        pugi::xml_document doc;
        if (!doc.load_file(xml.c_str())) return frames;
        for (auto st : doc.child("TextureAtlas").children("SubTexture"))
            frames.push_back({st.attribute("name").as_string(), st.attribute("x").as_int(),
                              st.attribute("y").as_int(), st.attribute("width").as_int(),
                              st.attribute("height").as_int()});
    } else if (fs::exists(txt)) {
        std::istringstream in(readText(txt));
        std::string line;
        while (std::getline(in, line)) {
            // A line such as "idle0000 = 4 8 32 16" gives the name "idle0000", position (4, 8) and
            // size 32 x 16. Lines without the separator are skipped.
            auto eq = line.find(" = ");
            if (eq == std::string::npos) continue;
            Frame f{line.substr(0, eq), 0, 0, 0, 0};
            std::istringstream nums(line.substr(eq + 3));
            nums >> f.x >> f.y >> f.w >> f.h;
            frames.push_back(f);
        }
    }
    return frames;
}

// Counts names that begin with the prefix, whatever follows: "BF idle" would also count "BF idle
// dance0000". Searching backwards from position 0 tests the start of the name alone.
int countPrefix(const std::vector<Frame>& frames, const std::string& prefix) {
    int n = 0;
    for (const auto& f : frames)
        n += f.name.rfind(prefix, 0) == 0;
    return n;
}

// Frames named exactly prefix + four digits, the form the atlases use.
int countExact(const std::vector<Frame>& frames, const std::string& prefix) {
    // For the prefix "up", "up0003" counts: 2 + 4 characters, the last four digits. "up miss0003"
    // already fails on its length.
    int n = 0;
    for (const auto& f : frames) {
        if (f.name.size() != prefix.size() + 4 || f.name.rfind(prefix, 0) != 0) continue;
        bool digits = true;
        for (size_t i = prefix.size(); i < f.name.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(f.name[i]));
        n += digits;
    }
    return n;
}

// The table is built on the first call and then shared by all the tests, so callers get a
// reference to it.
const std::vector<content::RequiredAsset>& rows() {
    static const auto r = content::requiredArt();
    return r;
}

// A trimmed frame put back at (-frameX, -frameY) inside frameWidth x frameHeight is the frame drawn.
TEST(ContentArt, TrimmedAtlasFramesRebuildTheirOriginals) {
    using content::art::Canvas;
    using content::art::hex;
    struct Case {
        const char* name;
        Canvas frame;
    };
    // The cases cover a frame with nothing drawn, a single pixel in the last column and row, a
    // circle away from the edges, the same circle again, and a frame filled to its borders.
    Canvas corner(40, 30);
    corner.set(39, 29, hex(0xFF0000));
    Canvas blob(50, 50);
    blob.fillCircle(30, 12, 8, hex(0x00FF00, 128));
    Canvas full(20, 20, hex(0x0000FF));
    const Case cases[] = {
        {"empty", Canvas(16, 16)}, {"corner", corner}, {"blob", blob}, {"again", blob}, {"full", full}};
    content::art::Atlas atlas(/*trim=*/true);
    for (const auto& c : cases)
        atlas.add(c.name, c.frame);
    auto packed = atlas.sparrow("images/test");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(packed.description.c_str()));
    std::map<std::string, std::pair<int, int>> at;
    size_t i = 0;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
        // Entries must come in the order the frames were added, one for each case, as they are
        // matched by position. The assertion also keeps the index inside the array.
        ASSERT_LT(i, std::size(cases));
        const Case& c = cases[i++];
        SCOPED_TRACE(c.name);
        // The atlas adds a frame number to the name it was given: "corner" becomes "corner0000".
        EXPECT_EQ(std::string(st.attribute("name").as_string()), std::string(c.name) + "0000");
        int x = st.attribute("x").as_int(), y = st.attribute("y").as_int();
        int w = st.attribute("width").as_int(), h = st.attribute("height").as_int();
        int fx = st.attribute("frameX").as_int(), fy = st.attribute("frameY").as_int();
        ASSERT_EQ(st.attribute("frameWidth").as_int(), c.frame.width());
        ASSERT_EQ(st.attribute("frameHeight").as_int(), c.frame.height());
        // The offsets are zero or negative: minus the columns and rows cut off at the left and
        // top.
        EXPECT_LE(fx, 0);
        EXPECT_LE(fy, 0);
        // Starts blank, so that pixels outside the stored region must have been blank in the
        // source. If "corner" is cut down to its one pixel, frameX is -39 and frameY is -29, and
        // the copy writes to 0 + 39, 0 + 29, where the pixel was drawn.
        Canvas rebuilt(c.frame.width(), c.frame.height());
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                rebuilt.set(xx - fx, yy - fy, packed.image.get(x + xx, y + yy));
        EXPECT_EQ(rebuilt.pixels(), c.frame.pixels());
        at[c.name] = {x, y};
    }
    // Without this count, a description with too few entries, or none, would pass the loop
    // unnoticed.
    EXPECT_EQ(i, std::size(cases));
    // Identical frames share one region of the image.
    EXPECT_EQ(at["blob"], at["again"]);
}

TEST(ContentArt, RequiredImagesDecodeWithSaneSizes) {
    // With an empty table the loop would check nothing and pass.
    ASSERT_FALSE(rows().empty());
    std::set<std::string> seen;
    for (const auto& r : rows()) {
        // The length test comes first because size() - 4 would wrap round for a shorter path.
        // Several rows may name one image; insert() reports false for a repeat, so each image is
        // decoded once.
        if (r.path.size() < 4 || r.path.substr(r.path.size() - 4) != ".png" || !seen.insert(r.path).second)
            continue;
        Image img;
        ASSERT_TRUE(loadImage(assets() / r.path, img)) << r.path << " does not decode";
        EXPECT_GE(img.w, 1) << r.path;
        EXPECT_LE(img.w, 8192) << r.path;
        EXPECT_LE(img.h, 8192) << r.path;
    }
}

TEST(ContentArt, RequiredAtlasPrefixesHaveFramesInsideTheImage) {
    std::map<std::string, std::vector<Frame>> cache;
    for (const auto& r : rows()) {
        if (r.prefixes.empty()) continue;
        // `fresh` is true only for the first row that names this atlas. Its description is read
        // and its frames are checked against the image then; later rows reuse the stored frames.
        auto [it, fresh] = cache.try_emplace(r.path);
        if (fresh) {
            it->second = readFrames(assets() / r.path);
            Image img;
            ASSERT_TRUE(loadImage(assets() / r.path, img)) << r.path;
            ASSERT_FALSE(it->second.empty()) << r.path << " has no frame description";
            for (const auto& f : it->second) {
                // The far edges are exclusive: in an image 128 wide, a frame at x = 96 with width
                // 32 just fits, since 96 + 32 = 128.
                EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= img.w &&
                            f.y + f.h <= img.h)
                    << r.path << ": frame " << f.name << " lies outside the " << img.w << "x" << img.h
                    << " image";
            }
        }
        // Runs for every row, cached or not, since rows for the same atlas can ask for different
        // prefixes and minimums.
        for (const auto& p : r.prefixes)
            EXPECT_GE(countPrefix(it->second, p), r.minFrames) << r.path << ": prefix \"" << p << "\"";
    }
}

TEST(ContentArt, RequiredDataFilesParse) {
    for (const auto& r : rows()) {
        fs::path p = assets() / r.path;
        // Applies to every row, images included, and stops at the first missing file. The content
        // checks below depend on the extension.
        ASSERT_TRUE(fs::is_regular_file(p)) << r.path;
        if (p.extension() == ".json") {
            // accept() only checks the syntax and returns false on bad input, where parse() would
            // throw and end the test before the other rows.
            EXPECT_TRUE(json::accept(readText(p))) << r.path;
        } else if (p.extension() == ".txt") {
            EXPECT_FALSE(readText(p).empty()) << r.path;
        }
    }
}

// What the game plays on its characters, by the role they have.
struct CharacterNeeds {
    // The file name without its extension under assets/characters. The check on antialiasing also
    // looks for "pixel" in it.
    const char* name;
    bool dances; // danceLeft/danceRight instead of idle
    bool sings;  // the four sing poses and their misses
    bool dies;   // the game-over poses
    // Animations wanted besides those that the three flags stand for.
    std::vector<std::string> extra;
};

// The flags stand in the order dances, sings, dies. A character that is not listed here is still
// checked by the tests that walk the characters folder, but not for the animations it has.
const CharacterNeeds kCharacters[] = {
    {"bf", false, true, true, {"hey", "scared", "singLEFT-alt", "singUP-shoot", "singDOWN-dodge", "damage"}},
    {"gf", true, true, false, {"cheer", "scared", "sad", "singRIGHT-alt"}},
    {"gf-car", true, true, false, {"cheer", "sad"}},
    {"gf-christmas", true, true, false, {"cheer", "sad"}},
    {"gf-pixel", true, true, false, {"cheer", "sad"}},
    {"dad", false, true, false, {"singLEFT-alt", "singRIGHT-alt"}},
    {"harkun", false, true, false, {"singUP-alt"}},
    {"bf-pixel", false, true, true, {"hey"}},
    {"bf-pixel-dead", false, false, true, {}},
    {"pocho", false, true, true, {"damage", "singLEFTmiss-shoot", "singUP-dodge"}},
    {"pocho-spooky", false, false, true, {}},
    {"pocho-virus", false, false, true, {}},
    {"pocho-gold", false, false, true, {}},
    {"spooky", false, true, false, {}},
};

TEST(ContentArt, CharactersHaveEveryAnimationTheGamePlays) {
    for (const auto& need : kCharacters) {
        SCOPED_TRACE(need.name);
        json c = readJson(std::string("characters/") + need.name + ".json");
        std::string image = c.at("image");
        fs::path png = assets() / "shared/images" / (image + ".png");
        ASSERT_TRUE(fs::exists(png)) << image;
        auto frames = readFrames(png);
        // Keyed by the name the game plays; if a file lists one twice, the later entry counts.
        std::map<std::string, json> anims;
        for (const auto& a : c.at("animations"))
            anims[a.at("anim").get<std::string>()] = a;
        // For "bf" this comes to 18 names: 6 extra, "idle", 8 sing poses and misses, and 3 for the
        // game over. "bf-pixel-dead" neither dances nor sings but still needs "idle" beside its 3
        // death poses.
        std::vector<std::string> wanted = need.extra;
        if (need.dances)
            wanted.insert(wanted.end(), {"danceLeft", "danceRight"});
        else
            wanted.push_back("idle");
        for (std::string d : {"LEFT", "DOWN", "UP", "RIGHT"})
            if (need.sings) wanted.insert(wanted.end(), {"sing" + d, "sing" + d + "miss"});
        if (need.dies) wanted.insert(wanted.end(), {"firstDeath", "deathLoop", "deathConfirm"});
        for (const auto& w : wanted) {
            // Has to stop the test here: the lookup below would otherwise insert an empty entry
            // for the missing name.
            ASSERT_TRUE(anims.count(w)) << "no animation " << w;
            const json& a = anims[w];
            // Miss poses count only when they carry offsets.
            EXPECT_EQ(a.at("offsets").size(), 2u) << w;
            // An animation has two names: "anim" is what the game plays, "name" is the prefix of
            // its frames in the atlas.
            int n = countPrefix(frames, a.at("name").get<std::string>());
            // Two frames are the least that can move, so a single still picture fails;
            // "firstDeath" must have 13.
            EXPECT_GE(n, w == "firstDeath" ? 13 : 2) << w << " (" << a.at("name") << ")";
        }
        EXPECT_EQ(c.at("position").size(), 2u);
        EXPECT_EQ(c.at("camera_position").size(), 2u);
        EXPECT_EQ(c.at("healthbar_colors").size(), 3u);
        EXPECT_GT(c.at("scale").get<double>(), 0);
        bool pixel = c.at("no_antialiasing").get<bool>();
        // Holds both ways: "gf-pixel" and "harkun" must switch antialiasing off, while "gf-car"
        // must not.
        EXPECT_EQ(pixel, std::string(need.name).find("pixel") != std::string::npos ||
                             std::string(need.name) == "harkun");
    }
}

TEST(ContentArt, AnimationPrefixesDoNotTakeFramesOfOtherAnimations) {
    for (const auto& e : fs::directory_iterator(assets() / "characters")) {
        json c = json::parse(readText(e.path()));
        auto frames = readFrames(assets() / "shared/images" / (c.at("image").get<std::string>() + ".png"));
        for (const auto& a : c.at("animations")) {
            std::string p = a.at("name");
            // The first count takes every frame that starts with the prefix, the second only the
            // animation's own numbered frames. With "up0000" and "up miss0000" in the atlas, the
            // prefix "up" gives 2 against 1 and fails: the animation would play the miss frame as
            // well. Rename the frames or the prefix so that neither begins the other.
            EXPECT_EQ(countPrefix(frames, p), countExact(frames, p)) << e.path().filename() << ": " << p;
        }
    }
}

TEST(ContentArt, FallbackIdleOfTheDefaultCharacterExists) {
    json bf = readJson("characters/bf.json");
    auto frames = readFrames(assets() / "shared/images" / (bf.at("image").get<std::string>() + ".png"));
    // The prefix is written out here rather than taken from the character file, so renaming these
    // frames fails the test even if the file is changed to match.
    EXPECT_GE(countPrefix(frames, "BF idle dance"), 2);
}

TEST(ContentArt, HealthIconsAreRowsOfSquareFrames) {
    Image face;
    ASSERT_TRUE(loadImage(assets() / "images/icons/icon-face.png", face));
    for (const auto& e : fs::directory_iterator(assets() / "images/icons")) {
        Image img;
        ASSERT_TRUE(loadImage(e.path(), img)) << e.path();
        // Frames are 150 x 150, so a width of 300 holds two of them and 450 holds three. Every
        // file in the folder has to be such an image.
        EXPECT_EQ(img.h, 150) << e.path().filename();
        EXPECT_TRUE(img.w == 300 || img.w == 450) << e.path().filename();
    }
    for (const auto& e : fs::directory_iterator(assets() / "characters")) {
        // The name may be given with or without the "icon-" part: "face" is found as
        // icon-face.png, and so is "icon-face".
        std::string icon = json::parse(readText(e.path())).at("healthicon");
        EXPECT_TRUE(fs::exists(assets() / "images/icons" / (icon + ".png")) ||
                    fs::exists(assets() / "images/icons" / ("icon-" + icon + ".png")))
            << e.path().filename() << " names icon " << icon;
    }
}

// The letter prefixes follow from the text rules, worked out here independently of the generator.
TEST(ContentArt, SpriteLettersCoverEveryDrawableCharacter) {
    auto png = assets() / "images/alphabet.png";
    auto frames = readFrames(png);
    ASSERT_FALSE(frames.empty());
    std::vector<std::string> plain, bold;
    // For 'a' this asks for "a lowercase", "A capital" and "A bold".
    for (char c = 'a'; c <= 'z'; ++c) {
        char up = char(std::toupper(c));
        plain.push_back(std::string(1, c) + " lowercase");
        plain.push_back(std::string(1, up) + " capital");
        bold.push_back(std::string(1, up) + " bold");
    }
    // Bold digits have no space after "bold", unlike the bold symbols below: "bold7", but "bold
    // $".
    for (char d : std::string("1234567890"))
        plain.push_back(std::string(1, d)), bold.push_back(std::string("bold") + d);
    // Symbols whose frames do not simply carry the character itself in both styles. The names must
    // match the atlas letter for letter, the spelling of "apostraphie" included.
    const std::map<char, std::pair<std::string, std::string>> named = {
        {'!', {"exclamation point", "EXCLAMATION POINT bold"}},
        {'#', {"hashtag", "bold #"}},
        {'\'', {"apostraphie", "APOSTRAPHIE bold"}},
        {',', {"comma", "bold ,"}},
        {'.', {"period", "PERIOD bold"}},
        {'?', {"question mark", "QUESTION MARK bold"}},
        {'(', {"(", "bold ("}},
        {')', {")", "bold )"}}};
    for (char s : std::string("|~#$%()*+-:;<=>@[]^_.,'!?")) {
        // A symbol outside the table stands for itself: '$' asks for "$" and "bold $", while ','
        // asks for "comma" and "bold ,".
        auto it = named.find(s);
        plain.push_back(it != named.end() ? it->second.first : std::string(1, s));
        bold.push_back(it != named.end() ? it->second.second : std::string("bold ") + s);
    }
    for (const auto& p : plain) {
        // The four digits after the name are part of the match, so the digit 1 needs a frame such
        // as "10000".
        EXPECT_GE(countExact(frames, p), 1) << "plain \"" << p << "\"";
        for (const auto& f : frames)
            if (f.name.rfind(p, 0) == 0) {
                EXPECT_LE(f.h, 110) << "plain letters stand on the 110 line: " << f.name;
            }
    }
    for (const auto& p : bold)
        EXPECT_GE(countExact(frames, p), 1) << "bold \"" << p << "\"";
    EXPECT_GT(frames.front().w, 0);
}

TEST(ContentArt, PixelNoteSkinsAreWholeGrids) {
    for (std::string p : {"", "HURT", "SHOOT"}) {
        Image heads, ends;
        ASSERT_TRUE(loadImage(assets() / ("shared/images/pixelUI/" + p + "NOTE_assets.png"), heads)) << p;
        ASSERT_TRUE(loadImage(assets() / ("shared/images/pixelUI/" + p + "NOTE_assetsENDS.png"), ends)) << p;
        // Heads are cut into 4 columns and 5 rows, ends into 4 columns and 2 rows. A remainder
        // would mean cells of uneven size: a width of 68 gives columns of 17, while 70 leaves 2
        // pixels over.
        EXPECT_EQ(heads.w % 4, 0) << p;
        EXPECT_EQ(heads.h % 5, 0) << p;
        EXPECT_EQ(ends.w % 4, 0) << p;
        EXPECT_EQ(ends.h % 2, 0) << p;
    }
}

TEST(ContentArt, StageFilesHaveTheirRecordKeys) {
    for (std::string s :
         {"stage", "spooky", "philly", "limo", "mall", "mallEvil", "school", "schoolEvil", "balada"}) {
        SCOPED_TRACE(s);
        // Looking up a missing key with at() throws, so an absent field fails the test as surely
        // as a wrong value does.
        json st = readJson("stages/" + s + ".json");
        EXPECT_TRUE(st.at("directory").is_string());
        EXPECT_GT(st.at("defaultZoom").get<double>(), 0);
        // Checked in both directions: the two school stages must set the flag and the others must
        // have it off.
        EXPECT_EQ(st.at("isPixelStage").get<bool>(), s == "school" || s == "schoolEvil");
        for (const char* k : {"boyfriend", "girlfriend", "opponent"})
            EXPECT_EQ(st.at(k).size(), 2u) << k;
    }
}

TEST(ContentArt, MenuCharactersAndPortraitsPointAtTheirAtlases) {
    for (const auto& e : fs::directory_iterator(assets() / "images/menucharacters")) {
        // The images and their frame descriptions lie in the same folder and are not records to
        // parse.
        if (e.path().extension() != ".json") continue;
        json m = json::parse(readText(e.path()));
        auto frames =
            readFrames(assets() / "images/menucharacters" / (m.at("image").get<std::string>() + ".png"));
        // The idle animation needs at least two frames; for the confirm pose one is enough.
        EXPECT_GE(countPrefix(frames, m.at("idle_anim")), 2) << e.path().filename();
        EXPECT_GE(countPrefix(frames, m.at("confirm_anim")), 1) << e.path().filename();
        EXPECT_EQ(m.at("position").size(), 2u);
    }
    json bf = readJson("images/dialogue/bf.json");
    auto frames = readFrames(assets() / "images/dialogue" / (bf.at("image").get<std::string>() + ".png"));
    std::set<std::string> expressions;
    for (const auto& a : bf.at("animations")) {
        expressions.insert(a.at("anim").get<std::string>());
        // The frames played in a loop must number at least two, while the idle ones may be a
        // single picture.
        EXPECT_GE(countPrefix(frames, a.at("loop_name")), 2);
        EXPECT_GE(countPrefix(frames, a.at("idle_name")), 1);
    }
    // The pack's dialogue lines speak with this expression.
    EXPECT_TRUE(expressions.count("talk"));
}

TEST(ContentArt, CreditsRowsHaveTheBuiltInShape) {
    std::string text = readText(assets() / "data/credits.txt");
    std::vector<std::vector<std::string>> table;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at each "::". A line without the separator still gives one field, so every row
        // has an r[0], and an empty line becomes a single empty field.
        std::vector<std::string> fields;
        size_t pos = 0, next;
        while ((next = line.find("::", pos)) != std::string::npos)
            fields.push_back(line.substr(pos, next - pos)), pos = next + 2;
        fields.push_back(line.substr(pos));
        table.push_back(fields);
    }
    // Has to stop the test on a mismatch, because the last check reads row 43 directly. The 44
    // rows are the 8 titles, 7 blanks and 29 entries counted below.
    ASSERT_EQ(table.size(), 44u);
    int titles = 0, blanks = 0, entries = 0;
    for (const auto& r : table) {
        // The number of fields tells the kinds apart: two or more make an entry, a single field
        // with text is a title, and a single empty one is a blank row.
        if (r.size() >= 2) {
            ++entries;
            EXPECT_EQ(r.size(), 5u);
            // The second field names the entry's picture in images/credits, without the extension.
            EXPECT_TRUE(fs::exists(assets() / "images/credits" / (r[1] + ".png"))) << r[1];
            EXPECT_EQ(r[4].size(), 6u);
        } else if (r[0].empty()) {
            ++blanks;
        } else {
            ++titles;
        }
    }
    EXPECT_EQ(titles, 8);
    EXPECT_EQ(blanks, 7);
    EXPECT_EQ(entries, 29);
    // Pins the end of the list: counts alone would not notice rows that changed places.
    EXPECT_EQ(table[43][1], "ploma");
}

TEST(ContentArt, FontsAreFontFiles) {
    for (std::string f : {"vcr.ttf", "pixel.otf", "Vividly-Regular.ttf"}) {
        std::string b = readText(assets() / "fonts" / f);
        // A missing font reads as an empty string and stops here, before its first four bytes are
        // compared.
        ASSERT_GE(b.size(), 4u) << f;
        // An sfnt font opens with one of these tags: the bytes 0, 1, 0, 0 or "true" for TrueType
        // outlines, "OTTO" for CFF ones. The explicit length 4 is needed because the first literal
        // begins with a zero byte, at which a plain conversion to a string would end.
        bool sfnt = b.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || b.compare(0, 4, "OTTO") == 0 ||
                    b.compare(0, 4, "true") == 0;
        EXPECT_TRUE(sfnt) << f;
    }
}

// The reverse of the checks above: they find required files that are missing, this one finds files
// that no row asks for. A new art file in these folders therefore needs its row in the table.
TEST(ContentArt, EveryArtFileWrittenIsRequired) {
    std::set<std::string> required;
    for (const auto& r : rows()) {
        required.insert(r.path);
        if (!r.prefixes.empty()) {
            // Drops the four characters of ".png", so "images/alphabet.png" also allows
            // "images/alphabet.xml" and "images/alphabet.txt". Only rows with prefixes get this,
            // as only atlases have a frame description.
            std::string base = r.path.substr(0, r.path.size() - 4);
            required.insert(base + ".xml"), required.insert(base + ".txt");
        }
    }
    for (const char* dir : {"images", "shared/images", "characters", "stages", "fonts", "flixel"}) {
        // Iterating over a folder that does not exist would throw.
        if (!fs::exists(assets() / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(assets() / dir)) {
            if (!e.is_regular_file()) continue;
            // Made relative to the assets folder and given forward slashes, the form in which the
            // table writes its paths.
            std::string rel = fs::relative(e.path(), assets()).generic_string();
            EXPECT_TRUE(required.count(rel)) << rel << " is written but not required";
        }
    }
}

} // namespace
