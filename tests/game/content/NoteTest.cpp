/*
 * Covers the life of a single note: its place, skin, type, hit window and colours, and how sustain
 * pieces join into a hold. Construction reads the chart, the preferences and the stage kind from
 * static state, so the tests write those first. A type or texture written later can reload the
 * skin, and making a sustain piece stretches the piece before it. Calling update compares the
 * note's time with the song position and sets the hit flags. Further tests cover the running song
 * speed, access by name, the release of long chains and colour swaps shared between notes.
 */
#include "content/Note.h"
#include "ContentFixture.h"
#include "app/GameClasses.h"

#include "HeadlessGame.h"
#include "editors/ChartingState.h"
#include "engine/core/FlxState.h"
#include "engine/dyn/Reflect.h"

#include <cmath>

using talvi::Dynamic;

namespace {
// Head frames of a skin are square; its hold pieces 50 x 40 and ends 50 x 60.
void noteSkin(const std::string& key, int head) {
    // Heads come first, so the first frame of the atlas is a head; sustain pieces are centred by
    // its width. The head size differs between skins, so a note's width can show which one is
    // loaded.
    std::vector<ContentTree::AtlasAnim> anims;
    for (const char* c : {"purple0", "blue0", "green0", "red0"})
        anims.push_back({c, 1, head, head});
    for (const char* c : {"purple hold piece", "blue hold piece", "green hold piece", "red hold piece"})
        anims.push_back({c, 1, 50, 40});
    for (const char* c : {"pruple end hold", "blue hold end", "green hold end", "red hold end"})
        anims.push_back({c, 1, 50, 60});
    ContentTree::atlas(key, anims);
}

// A note without a graphic gives an empty string, which then fails a search for a skin name.
std::string skinOf(const Note& n) {
    auto g = n.graphic();
    return g ? g->key : std::string();
}
} // namespace

class NoteSprites : public ContentTree {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        noteSkin("assets/images/NOTE_assets", 100);
        noteSkin("assets/images/HURTNOTE_assets", 80);
        noteSkin("assets/images/SHOOTNOTE_assets", 90);
        noteSkin("assets/images/x", 120);
        noteSkin("assets/images/skins/mine", 110);
        noteSkin("assets/images/skins/HURTmine", 70);
        png("assets/images/pixelUI/NOTE_assets.png", 68, 85);     // 4 x 5 frames of 17 x 17
        png("assets/images/pixelUI/NOTE_assetsENDS.png", 28, 12); // 4 x 2 frames of 7 x 6
        // One entry per lane: hue in degrees, then saturation and brightness in percent. Lane 1
        // becomes 90 / 360 = 0.25, 0.5 and -0.2.
        ClientPrefs::arrowHSV = {{0, 0, 0}, {90, 50, -20}, {180, 0, 0}, {36, -100, 100}};
    }
};

// Lanes are 112 apart starting at 92, and the lane counts modulo 4: lane 6 stands at 92 + 2 * 112
// = 316. Middle scroll moves a note 320 to the left, so lane 3 goes from 428 to 108.
TEST_F(NoteSprites, HeadNotesStandInTheirLane) {
    struct Case {
        int lane;
        bool middle;
        double x;
        const char* anim;
    } cases[] = {
        {0, false, 92, "purpleScroll"},  {1, false, 204, "blueScroll"},  {2, false, 316, "greenScroll"},
        {3, false, 428, "redScroll"},    {6, false, 316, "greenScroll"}, {7, false, 428, "redScroll"},
        {0, true, -228, "purpleScroll"}, {3, true, 108, "redScroll"},
    };
    for (const auto& c : cases) {
        // The preference is read while the note is made, so it has to be written first.
        ClientPrefs::middleScroll = c.middle;
        auto n = std::make_shared<Note>(500, c.lane);
        EXPECT_DOUBLE_EQ(n->x, c.x) << c.lane;
        EXPECT_DOUBLE_EQ(n->y, -2000);
        EXPECT_EQ(n->animation.name(), c.anim) << c.lane;
        // A note made without a previous one names itself, so following prevNote from a head does
        // not end in null.
        EXPECT_EQ(n->prevNote(), n);
        EXPECT_EQ(n->earlyHitMult, 1);
        EXPECT_DOUBLE_EQ(n->width, 70); // 0.7 of the 100-pixel head
        ASSERT_TRUE(n->colorSwap);
        // The sprite draws with the shader of its colour swap, so the two have to stay the same
        // object.
        EXPECT_EQ(n->shader, n->colorSwap->shader);
    }
}

TEST_F(NoteSprites, NoteOffsetAndEditorMode) {
    ClientPrefs::noteOffset = 20;
    // The offset preference is added once, at construction: 1000 + 20. In the editor the time
    // stays as given.
    EXPECT_DOUBLE_EQ(std::make_shared<Note>(1000, 0)->strumTime, 1020);
    auto ed = std::make_shared<Note>(1000, 0, nullptr, false, true);
    EXPECT_DOUBLE_EQ(ed->strumTime, 1000);
    // In the editor a head is fitted to one grid cell in both directions, whatever the size of its
    // skin.
    EXPECT_DOUBLE_EQ(ed->width, ChartingState::GRID_SIZE);
    EXPECT_DOUBLE_EQ(ed->height, ChartingState::GRID_SIZE);
}

TEST_F(NoteSprites, NegativeLaneHasNoSkinNorColours) {
    // A negative lane marks an event and not a playable note.
    auto n = std::make_shared<Note>(0, -1);
    EXPECT_FALSE(n->colorSwap);
    EXPECT_FALSE(n->graphic());
    EXPECT_EQ(n->animation.name(), "");
    n->set_noteType("Hurt Note");
    // The type setter leaves such a note alone: not even the name is stored.
    EXPECT_FALSE(n->noteType().has_value());
    EXPECT_FALSE(n->hitCausesMiss);
}

// A missing, empty or non-text chart skin gives the default. A skin in a folder keeps its path.
TEST_F(NoteSprites, SkinFromTextureChartOrDefault) {
    struct Case {
        Dynamic chartSkin;
        const char* expected;
    } cases[] = {
        {Dynamic(), "NOTE_assets"},     {Dynamic(""), "NOTE_assets"},
        {Dynamic("x"), "images/x.png"}, {Dynamic("skins/mine"), "skins/mine.png"},
        {Dynamic(3), "NOTE_assets"},
    };
    for (const auto& c : cases) {
        PlayState::SONG = Dynamic::object({{"arrowSkin", c.chartSkin}});
        auto n = std::make_shared<Note>(0, 1);
        EXPECT_NE(skinOf(*n).find(c.expected), std::string::npos)
            << skinOf(*n) << " for " << c.chartSkin.toString();
    }
}

TEST_F(NoteSprites, TextureWritesReloadOnlyOnChange) {
    auto n = std::make_shared<Note>(0, 2);
    auto frames = n->frames();
    // An empty texture is what the note starts with, so this write changes nothing.
    n->set_texture("");
    EXPECT_EQ(n->frames(), frames); // same value: no reload
    n->set_texture("x");
    EXPECT_NE(skinOf(*n).find("images/x.png"), std::string::npos);
    EXPECT_EQ(n->animation.name(), "greenScroll"); // the playing animation is kept
    EXPECT_DOUBLE_EQ(n->width, 84);                // 0.7 of 120

    // A type that reloads takes the chart's or default skin with its prefix, not the written texture.
    n->set_noteType("Hurt Note");
    EXPECT_NE(skinOf(*n).find("HURTNOTE_assets"), std::string::npos);
    n->set_texture("skins/mine");
    EXPECT_NE(skinOf(*n).find("skins/mine.png"), std::string::npos);
    // The prefix goes in front of the file name and not of the folder: skins/mine becomes
    // skins/HURTmine.
    n->reloadNote("HURT", "skins/mine");
    EXPECT_NE(skinOf(*n).find("skins/HURTmine.png"), std::string::npos);
}

TEST_F(NoteSprites, NoteTypes) {
    struct Case {
        const char* type;
        bool mustPress, sustain;
        bool ignore;
        double missHealth;
        bool causesMiss, noAnim, zeroColour;
        const char* splash; // null: the chart's (none here)
        const char* skin;
    } cases[] = {
        {"Hurt Note", true, false, true, 0.25, true, false, true, "HURTnoteSplashes", "HURTNOTE_assets"},
        {"Hurt Note", false, false, false, 0.25, true, false, true, "HURTnoteSplashes", "HURTNOTE_assets"},
        {"Hurt Note", true, true, true, 0.1, true, false, true, "HURTnoteSplashes", "HURTNOTE_assets"},
        {"No Animation", true, false, false, 0.0475, false, true, false, nullptr, "NOTE_assets"},
        {"Shoot Note", true, false, false, 0.0475, false, false, false, "SHOOTnoteSplashes",
         "SHOOTNOTE_assets"},
        {"Dodge Note", true, false, false, 0.75, false, false, true, "SHOOTnoteSplashes", "SHOOTNOTE_assets"},
        {"Alt Animation", true, false, false, 0.0475, false, false, false, nullptr, "NOTE_assets"},
        {"", true, false, false, 0.0475, false, false, false, nullptr, "NOTE_assets"},
    };
    for (const auto& c : cases) {
        auto n = std::make_shared<Note>(0, 1, nullptr, c.sustain);
        // The side is set before the type because the type setter reads it: a Hurt Note is ignored
        // for the player and not for the opponent. The sustain flag counts as well, lowering the
        // miss cost from 0.25 to 0.1.
        n->mustPress = c.mustPress;
        n->set_noteType(std::string(c.type));
        std::string what =
            std::string(c.type) + (c.sustain ? " (sustain)" : "") + (c.mustPress ? " player" : "");
        EXPECT_EQ(n->noteType().value_or("<null>"), c.type) << what;
        EXPECT_EQ(n->ignoreNote, c.ignore) << what;
        EXPECT_DOUBLE_EQ(n->missHealth, c.missHealth) << what;
        EXPECT_EQ(n->hitCausesMiss, c.causesMiss) << what;
        EXPECT_EQ(n->noAnimation, c.noAnim) << what;
        // The placeholder keeps a texture that is not set apart from one that is an empty text.
        EXPECT_EQ(n->noteSplashTexture.value_or("<null>"), c.splash ? c.splash : "<null>") << what;
        EXPECT_NE(skinOf(*n).find(c.skin), std::string::npos) << what << ": " << skinOf(*n);
        // Lane 1 has a hue of 90 degrees, so 0.25. Types that clear the colours give 0, and the
        // splash takes over the same values.
        double hue = c.zeroColour ? 0 : 90.0 / 360;
        EXPECT_DOUBLE_EQ(n->colorSwap->hue(), hue) << what;
        EXPECT_DOUBLE_EQ(n->noteSplashHue, hue) << what;
        EXPECT_DOUBLE_EQ(n->noteSplashSat, c.zeroColour ? 0 : 0.5) << what;
        EXPECT_DOUBLE_EQ(n->noteSplashBrt, c.zeroColour ? 0 : -0.2) << what;
    }
}

TEST_F(NoteSprites, ChartSplashSkinIsCopiedUnchanged) {
    // An empty text and null have to stay apart: the first arrives as a text of no length, the
    // second as no value.
    for (Dynamic skin : {Dynamic(""), Dynamic("custom"), Dynamic()}) {
        PlayState::SONG = Dynamic::object({{"splashSkin", skin}});
        auto n = std::make_shared<Note>(0, 0);
        n->set_noteType(std::string(""));
        if (skin.isNull())
            EXPECT_FALSE(n->noteSplashTexture.has_value());
        else
            EXPECT_EQ(n->noteSplashTexture.value_or("<null>"), skin.asString());
    }
}

// With a zone of 160 the edges are exclusive: a player's note can be hit at 841 and 1159 but not
// at 840 or 1160. At exactly 1160 it is neither hittable nor late; 1161 makes it late. A sustain
// piece has half the early window, so it opens just after 920. An opponent's note counts as hit
// from 1000 on.
TEST_F(NoteSprites, HitWindowFlags) {
    Conductor::safeZoneOffset = 160; // whole milliseconds keep the edges exact
    const double z = Conductor::safeZoneOffset;
    struct Case {
        bool mustPress, sustain;
        double songPos;
        bool canBeHit, tooLate, wasGoodHit;
    } cases[] = {
        {true, false, 1000 - z + 1, true, false, false},
        {true, false, 1000 - z, false, false, false},
        {true, false, 1000 + z - 1, true, false, false},
        {true, false, 1000 + z, false, false, false},
        {true, false, 1000 + z + 1, false, true, false},
        {true, true, 1000 - z * 0.5 + 1, true, false, false},
        {true, true, 1000 - z * 0.5 - 1, false, false, false},
        {false, false, 999, false, false, false},
        {false, false, 1000, false, false, true},
        {false, false, 5000, false, false, true},
    };
    for (const auto& c : cases) {
        auto n = std::make_shared<Note>(1000, 0, nullptr, c.sustain);
        n->mustPress = c.mustPress;
        Conductor::songPosition = c.songPos;
        // A step of 0 sets the flags from the song position without moving the animation on.
        n->update(0);
        std::string what = std::to_string(c.songPos) + (c.mustPress ? " player" : " opponent");
        EXPECT_EQ(n->canBeHit, c.canBeHit) << what;
        EXPECT_EQ(n->tooLate, c.tooLate) << what;
        EXPECT_EQ(n->wasGoodHit, c.wasGoodHit) << what;
    }
}

// A late note's alpha is lowered to 0.3 at most, so one already at 0.2 stays as it is. The editor
// leaves out the fade but still marks the note late, and a note already hit does neither.
TEST_F(NoteSprites, LateNotesFadeOutsideTheEditor) {
    struct Case {
        bool inEditor;
        double alpha, expected;
        bool hit;
    } cases[] = {{false, 1, 0.3, false}, {false, 0.2, 0.2, false}, {true, 1, 1, false}, {false, 1, 1, true}};
    for (const auto& c : cases) {
        auto n = std::make_shared<Note>(1000, 0, nullptr, false, c.inEditor);
        n->mustPress = true;
        // Set before the update, because a note that was hit must not become late.
        n->wasGoodHit = c.hit;
        n->alpha = c.alpha;
        Conductor::songPosition = 2000;
        n->update(0);
        EXPECT_DOUBLE_EQ(n->alpha, c.expected);
        // Going back in the song makes the second update see a position before the note, and the
        // late mark must survive that.
        Conductor::songPosition = 0;
        n->update(0);
        EXPECT_EQ(n->tooLate, !c.hit); // nothing sets it back
    }
}

namespace {
struct Chain {
    std::shared_ptr<Note> head, body, end;
};
// The order matters: each new piece works on the one before it. The body is an end piece until the
// end is made, and only then gets its hold animation and its stretch.
Chain holdChain() {
    Chain c;
    c.head = std::make_shared<Note>(0, 1);
    c.body = std::make_shared<Note>(150, 1, c.head, true);
    c.end = std::make_shared<Note>(300, 1, c.body, true);
    return c;
}
} // namespace

TEST_F(NoteSprites, SustainPiecesAndTheirStretch) {
    const double step = 150.0 / 100 * 1.05; // 100 bpm: 150 ms steps
    // The step is 1.5 * 1.05 = 1.575. The keSustains preference scales both pieces by 0.75. On a
    // pixel stage the body gets 1.575 * 1.19 * 6, about 11.25, and the end just 6.
    struct Case {
        bool pixel, keSustains;
        double bodyScaleY, endScaleY;
        const char* bodyAnim;
    } cases[] = {
        {false, false, step, 1, "bluehold"},
        {false, true, step * 0.75, 0.75, "bluehold"},
        {true, false, step * 1.19 * 6, 6, "bluehold"},
    };
    for (const auto& c : cases) {
        PlayState::isPixelStage = c.pixel;
        ClientPrefs::keSustains = c.keSustains;
        auto body = std::make_shared<Note>(150, 1, std::make_shared<Note>(0, 1), true);
        EXPECT_EQ(body->animation.name(), "blueholdend"); // not stretched before the next piece
        // Read before the next piece exists, since making that piece changes this scale.
        double unstretched = body->scale.y;
        auto end = std::make_shared<Note>(300, 1, body, true);
        EXPECT_EQ(body->animation.name(), c.bodyAnim);
        EXPECT_NEAR(body->scale.y, c.bodyScaleY, 1e-9) << c.pixel << c.keSustains;
        // Dividing by the earlier scale leaves the stretch alone: the 0.75 and the 6 were already
        // in it, while the step and the pixel stage's 1.19 come with the next piece.
        EXPECT_NEAR(body->scale.y / unstretched, c.pixel ? step * 1.19 : step, 1e-9);
        EXPECT_NEAR(end->scale.y, c.endScaleY, 1e-9);
        EXPECT_EQ(end->animation.name(), "blueholdend");
        EXPECT_DOUBLE_EQ(end->alpha, 0.8);
        EXPECT_DOUBLE_EQ(end->multAlpha, 0.8);
        EXPECT_FALSE(end->copyAngle);
        // This is the factor that halves the early hit window of sustain pieces.
        EXPECT_EQ(end->earlyHitMult, 0.5);
        EXPECT_EQ(end->prevNote(), body);
    }
}

TEST_F(NoteSprites, SustainOffsetCentresTheEndOnTheHead) {
    // Hold ends are 50 wide against the 100 of the first atlas frame: both at 0.7.
    auto end = std::make_shared<Note>(0, 0, std::make_shared<Note>(0, 0), true);
    // Half the difference of the scaled widths is 17.5, which puts the end at 92 + 17.5 = 109.5.
    EXPECT_DOUBLE_EQ(end->offsetX, (70 - 35) / 2.0);
    EXPECT_DOUBLE_EQ(end->x, 92 + end->offsetX);
    PlayState::isPixelStage = true;
    auto pixel = std::make_shared<Note>(0, 0, std::make_shared<Note>(0, 0), true);
    // Centring adds nothing here, so what is left is a fixed shift of 30 for pixel stages.
    EXPECT_DOUBLE_EQ(pixel->offsetX, 30); // one size for every frame of the grid
    EXPECT_EQ(pixel->animation.name(), "purpleholdend");
    EXPECT_FALSE(pixel->antialiasing);
    ClientPrefs::downScroll = true;
    // With down scroll the piece is turned over, since a hold then runs the other way from its
    // head.
    EXPECT_TRUE(std::make_shared<Note>(0, 3, nullptr, true)->flipY);
}

TEST_F(NoteSprites, SustainOfALaneAboveThreeHasNoEnd) {
    auto head = std::make_shared<Note>(0, 6);
    auto piece = std::make_shared<Note>(150, 6, head, true);
    // The place uses the lane modulo 4, so 6 stands where 2 does, but the end animation goes by
    // the full lane number and there is none for 6.
    EXPECT_EQ(piece->animation.name(), "");
    EXPECT_DOUBLE_EQ(piece->x, 316 + piece->offsetX);
}

TEST_F(NoteSprites, ReloadKeepsTheStretchOfAHoldBody) {
    auto c = holdChain();
    double stretched = c.body->scale.y;
    // A reload sizes the note from its new skin, so the vertical stretch has to be carried over or
    // gaps would open in the hold.
    c.body->set_texture("x");
    EXPECT_DOUBLE_EQ(c.body->scale.y, stretched);
    // The body must not fall back to the end animation that a lone piece starts with.
    EXPECT_EQ(c.body->animation.name(), "bluehold");
}

namespace {
// An empty screen that is not the gameplay screen, standing in for the chart editor.
struct OtherScreen : FlxState {};
} // namespace

TEST_F(NoteSprites, ScrollSpeedOnlyFromARunningGameplayScreen) {
    const double step = 150.0 / 100 * 1.05;
    // Returns the factor by which making the next piece stretches a body. Dividing by the scale
    // before leaves the step times the scroll speed.
    auto stretchWith = [&]() {
        auto body = std::make_shared<Note>(150, 1, std::make_shared<Note>(0, 1), true);
        double before = body->scale.y;
        // The new piece is dropped at once; what counts is the change it made to the body.
        std::make_shared<Note>(300, 1, body, true);
        return body->scale.y / before;
    };
    EXPECT_NEAR(stretchWith(), step, 1e-9); // no screen at all

    // Held as the instance without a game around it, the screen's speed is still used: 1.575 * 2.5
    // = 3.9375.
    auto screen = std::make_shared<PlayState>();
    screen->songSpeed = 2.5;
    PlayState::instance = screen;
    EXPECT_NEAR(stretchWith(), step * 2.5, 1e-9);

    {
        // The gameplay screen that the game shows is read.
        talvi::test::HeadlessGame game([&] { return screen; });
        // The first frame brings the screen up, so the speed is written again after it.
        game.frame();
        screen->songSpeed = 2.5; // set-up took the chart's speed
        EXPECT_EQ(Note::runningSongSpeed().value_or(0), 2.5);
    }
    // The earlier screen belonged to the game that ended with the block above, so a new one takes
    // over as the instance.
    screen = std::make_shared<PlayState>();
    screen->songSpeed = 2.5;
    PlayState::instance = screen;
    {
        // The chart editor runs while the old gameplay screen is still held somewhere: not read.
        talvi::test::HeadlessGame game([] { return std::make_shared<OtherScreen>(); });
        game.frame();
        // The instance is still set here, so it is the screen on show that decides.
        EXPECT_FALSE(Note::runningSongSpeed().has_value());
        EXPECT_NEAR(stretchWith(), step, 1e-9);
    }

    // The screen is first destroyed while still held, then let go. Both states must read as no
    // running song.
    screen->destroy();
    EXPECT_FALSE(Note::runningSongSpeed().has_value());
    screen.reset();
    EXPECT_FALSE(Note::runningSongSpeed().has_value());
}

// Event text lives apart from the note, but scripts read and write it as before; a plain note has "".
TEST_F(NoteSprites, EventTextReadsAndWritesByName) {
    registerGameClasses();
    talvi::registerEngineTypes();
    auto n = std::make_shared<Note>(0, -1);
    Dynamic ref(n);
    for (const char* field : {"eventName", "eventVal1", "eventVal2"})
        EXPECT_EQ(talvi::getField(ref, field), Dynamic("")) << field;
    talvi::setField(ref, "eventVal1", "0.5");
    talvi::setField(ref, "eventName", "Hey!");
    talvi::setField(ref, "eventVal2", "gf");
    EXPECT_EQ(n->eventName(), "Hey!");
    EXPECT_EQ(n->eventVal1(), "0.5");
    EXPECT_EQ(n->eventVal2(), "gf");
    // The text "0.5" stays a text and does not turn into a number.
    EXPECT_EQ(talvi::getField(ref, "eventVal1"), Dynamic("0.5"));
    auto plain = std::make_shared<Note>(0, 1);
    plain->set_noteType(std::string());
    EXPECT_EQ(plain->noteType(), std::optional<std::string>("")); // "" stays "", not none
    plain->set_noteType(std::nullopt);
    EXPECT_EQ(plain->noteType(), std::nullopt);
}

TEST_F(NoteSprites, ReachableByName) {
    // Class paths such as Note.swagWidth are looked up by class name further down, so the classes
    // are registered first.
    registerGameClasses();
    talvi::registerEngineTypes();
    auto n = std::make_shared<Note>(0, 1);
    n->mustPress = true;
    Dynamic ref(n);
    talvi::setField(ref, "noteType", "Hurt Note"); // the setter runs
    EXPECT_TRUE(n->hitCausesMiss);
    EXPECT_EQ(talvi::getField(ref, "noteType"), Dynamic("Hurt Note"));
    talvi::setField(ref, "texture", "x");
    EXPECT_NE(skinOf(*n).find("images/x.png"), std::string::npos);
    EXPECT_EQ(talvi::getField(ref, "prevNote").asObject<Note>(), n);
    // Writing a texture changes the note's skin but leaves the splash skin that came with the
    // type.
    EXPECT_EQ(talvi::getField(ref, "noteSplashTexture"), Dynamic("HURTnoteSplashes"));
    talvi::setField(ref, "offsetX", 12);
    EXPECT_EQ(n->offsetX, 12);
    // This is the distance between lanes seen in the head positions, 204 - 92 = 112.
    EXPECT_EQ(talvi::getClassPath("Note", "swagWidth"), Dynamic(112));
    EXPECT_EQ(talvi::getClassPath("Note", "RED_NOTE"), Dynamic(3));
    // The Hurt Note type cleared the colours; lane 1 would otherwise give 0.25.
    EXPECT_EQ(talvi::getPath(ref, "colorSwap.hue"), Dynamic(0));
    EXPECT_EQ(talvi::getField(ref, "alpha"), Dynamic(1)); // the sprite's own names
    talvi::setField(ref, "x", 7);
    EXPECT_DOUBLE_EQ(n->x, 7);
}

// The picture has 4 frames in a row, so the second row starts at 4 and the frame is the lane plus
// 4: lane 2 shows frame 6.
TEST_F(NoteSprites, PixelHeadsUseTheSecondRowOfTheGrid) {
    PlayState::isPixelStage = true;
    struct Case {
        int lane;
        const char* anim;
        int frame;
    } cases[] = {{0, "purpleScroll", 4}, {1, "blueScroll", 5}, {2, "greenScroll", 6}, {3, "redScroll", 7}};
    for (const auto& c : cases) {
        auto n = std::make_shared<Note>(0, c.lane);
        EXPECT_EQ(n->animation.name(), c.anim);
        EXPECT_EQ(n->animation.curAnim->frames, std::vector<int>{c.frame});
        EXPECT_EQ(n->frameWidth, 17);
        // Pixel art is enlarged 6 times, so a frame of 17 becomes 102 wide.
        EXPECT_DOUBLE_EQ(n->width, 17 * 6);
        EXPECT_FALSE(n->antialiasing);
        EXPECT_NE(skinOf(*n).find("pixelUI/NOTE_assets.png"), std::string::npos);
    }
    auto piece = std::make_shared<Note>(0, 2, std::make_shared<Note>(0, 2), true);
    // Hold pieces come from their own picture of 4 x 2 frames: bodies in the first row, ends in
    // the second. For lane 2 that is frame 2 and frame 2 + 4 = 6.
    EXPECT_EQ(piece->animation.getByName("greenhold")->frames, std::vector<int>{2});
    EXPECT_EQ(piece->animation.getByName("greenholdend")->frames, std::vector<int>{6});
    EXPECT_EQ(piece->frameWidth, 7);
    EXPECT_NE(skinOf(*piece).find("pixelUI/NOTE_assetsENDS.png"), std::string::npos);
}

TEST_F(NoteSprites, ALongChainIsReleasedWithoutDeepRecursion) {
    // Event markers (no skin) keep the chain cheap; a whole chart links every note to the one before.
    std::shared_ptr<Note> last;
    for (int i = 0; i < 200000; ++i)
        last = std::make_shared<Note>(i, -1, last);
    // The last note has index 199999, so the one before it was made with the time 199998; the
    // offset preference is added for event markers too.
    EXPECT_EQ(last->prevNote()->strumTime, 199998 + ClientPrefs::noteOffset);
    // Watches the last note without keeping it alive, so an expired pointer means no other owner
    // was left.
    std::weak_ptr<Note> first = last;
    // If each note freed the one before it from its own destructor, this line would nest 200000
    // calls and could exhaust the stack.
    last.reset();
    EXPECT_TRUE(first.expired());
}

// Notes of the same colours share one colour swap; a script reaching a note's swap (or its shader)
// gets one of the note's own, so what it writes colours that note alone.
TEST_F(NoteSprites, ColourSwapsAreSharedUntilAScriptReachesOne) {
    registerGameClasses();
    talvi::registerEngineTypes();
    auto make = [](int lane, const char* type) {
        auto n = std::make_shared<Note>(0, lane);
        n->set_noteType(std::string(type));
        return n;
    };
    auto a = make(1, ""), b = make(1, ""), other = make(2, ""), hurt = make(1, "Hurt Note");
    // Comparing the pointers shows that notes of equal colours hold the same object, not just
    // equal values.
    EXPECT_EQ(a->colorSwap, b->colorSwap);
    EXPECT_NE(a->colorSwap, other->colorSwap);
    EXPECT_NE(a->colorSwap, hurt->colorSwap);
    EXPECT_DOUBLE_EQ(hurt->colorSwap->hue(), 0);

    struct Case {
        const char* path;
        Dynamic value;
    };
    // There are two ways in: through the swap, and through the sprite's shader directly. The first
    // value of uTime is the hue, so both end in the same number.
    const Case cases[] = {{"colorSwap.hue", Dynamic(0.75)},
                          {"shader.uTime.value", Dynamic::array({0.75, 0, 0})}};
    for (const auto& c : cases) {
        auto mine = make(1, ""), peer = make(1, "");
        Dynamic ref(mine);
        // The note's own swap starts with the colours of the shared one, so the hue still reads
        // 0.25 here.
        EXPECT_EQ(talvi::getPath(ref, "colorSwap.hue"), Dynamic(90.0 / 360)) << c.path;
        talvi::setPath(ref, c.path, c.value);
        EXPECT_DOUBLE_EQ(mine->colorSwap->shader->uTime().value[0], 0.75) << c.path;
        // The sprite has to move to the new swap's shader too, or it would go on drawing with the
        // shared colours.
        EXPECT_EQ(mine->shader, mine->colorSwap->shader) << c.path;
        EXPECT_DOUBLE_EQ(peer->colorSwap->hue(), 90.0 / 360) << c.path;
        EXPECT_DOUBLE_EQ(peer->colorSwap->shader->uTime().value[0], 90.0 / 360) << c.path;
        // The peer still holds the very object that the first notes share.
        EXPECT_EQ(peer->colorSwap, a->colorSwap) << c.path;
        // A note type written later recolours the note's own swap.
        mine->set_noteType(std::string("Hurt Note"));
        // The zero colours of this type go into the note's own swap, so the peer stays at 0.25.
        EXPECT_DOUBLE_EQ(mine->colorSwap->hue(), 0) << c.path;
        EXPECT_DOUBLE_EQ(peer->colorSwap->hue(), 90.0 / 360) << c.path;
    }
}
