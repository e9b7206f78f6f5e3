/*
 * Drives Character and Boyfriend through JSON files written to a temporary asset tree, then checks
 * what the constructor made of them and how update(), dance() and playAnim() move between
 * animations. The Characters fixture writes a shared sprite sheet and the default character "bf";
 * each test adds its own files before constructing, because the constructor is what reads them.
 * Time passes only through the seconds handed to update(), which keeps the timing tests
 * repeatable. A fourth constructor argument of true makes a player character.
 */
#include "content/Character.h"
#include "ContentFixture.h"
#include "app/GameClasses.h"
#include "content/Boyfriend.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/tween/ColorTween.h"

using talvi::Dynamic;

namespace {
// One sheet for every test character; "BF idle dance" comes first so the first frame is 301 wide.
const std::vector<ContentTree::AtlasAnim> kSheet = {
    {"BF idle dance", 3, 301, 200}, {"Idle", 12, 100, 100},     {"AltIdle", 2, 100, 100},
    {"DanceL", 2, 100, 100},        {"DanceR", 2, 100, 100},    {"AltDanceR", 2, 100, 100},
    {"SingL", 2, 100, 100},         {"SingU", 2, 100, 100},     {"SingD", 2, 100, 100},
    {"SingR", 2, 100, 100},         {"LoopL", 2, 100, 100},     {"MissL", 2, 100, 100},
    {"MissD", 2, 100, 100},         {"Hey", 2, 100, 100},       {"Cheer", 2, 100, 100},
    {"FirstDeath", 2, 100, 100},    {"LoopDeath", 2, 100, 100},
};

// Builds one animation record at 24 fps. Null offsets leave the "offsets" key out entirely,
// whereas a short list such as [5] is written as it stands, so tests can tell an absent key from a
// malformed one.
Dynamic anim(const char* name, const char* prefix, Dynamic offsets = Dynamic(), bool loop = false) {
    Dynamic a = Dynamic::object({{"anim", name}, {"name", prefix}, {"fps", 24}, {"loop", loop}});
    if (!offsets.isNull()) a.set("offsets", offsets);
    return a;
}
} // namespace

class Characters : public ContentTree {
  protected:
    void SetUp() override {
        // The base setup must come first: it enters the temporary directory, and the atlas and
        // character files below are written to relative paths. "bf" has to exist because
        // characters that cannot be loaded fall back to it, and 100 bpm fixes the step length that
        // the sing duration test relies on.
        ContentTree::SetUp();
        atlas("assets/images/characters/SHEET", kSheet);
        character("bf", {{"healthicon", "bf"}, {"animations", Dynamic::array({anim("idle", "Idle")})}});
        Conductor::changeBPM(100);
    }
    // Writes assets/characters/<name>.json with the sheet and the given keys.
    static void character(const std::string& name, std::initializer_list<talvi::DynMember> keys,
                          const std::string& root = "assets/") {
        // The sheet is set before the caller's keys, so a caller can replace it by passing its own
        // "image", as the packer atlas test does.
        Dynamic rec = Dynamic::object({{"image", "characters/SHEET"}});
        for (const auto& [k, v] : keys)
            rec.set(k, v);
        write(root + "characters/" + name + ".json", talvi::toJsonPretty(rec));
    }
    // A set with both dance poses but no plain "idle". Of the "-alt" variants only danceRight and
    // idle exist, so switching to that suffix must stop the left and right dancing and use
    // "idle-alt" instead.
    static Dynamic dancer() {
        return Dynamic::array({anim("danceLeft", "DanceL"), anim("danceRight", "DanceR"),
                               anim("singLEFT", "SingL"), anim("singUP", "SingU"), anim("singDOWN", "SingD"),
                               anim("singRIGHT", "SingR"), anim("danceRight-alt", "AltDanceR"),
                               anim("idle-alt", "AltIdle")});
    }
};

TEST_F(Characters, WithoutAnimationsItIdlesOnTheDefaultPrefix) {
    // A null list and an empty one must behave alike. The three frames expected below are those of
    // "BF idle dance" in the sheet, which shows which prefix the default idle uses.
    for (Dynamic anims : {Dynamic(), Dynamic::array()}) {
        character("plain", {{"animations", anims}});
        auto c = std::make_shared<Character>(0, 0, "plain");
        EXPECT_EQ(c->animation.getNameList(), std::vector<std::string>{"idle"});
        auto idle = c->animation.getByName("idle");
        ASSERT_TRUE(idle);
        EXPECT_EQ(idle->frameRate, 24);
        EXPECT_FALSE(idle->looped);
        EXPECT_EQ(idle->frames.size(), 3u);
        EXPECT_EQ(c->animation.name(), "idle");
    }
}

TEST_F(Characters, ScaleFromTheFile) {
    // Widths start from the 301 pixel first frame. The odd width shows the rounding: 301 * 0.5 is
    // 150.5 and the result is 150. A null scale leaves the width alone but is kept as 0 in
    // jsonScale, unlike an explicit 1.
    struct Case {
        Dynamic scale;
        double width, jsonScale;
    } cases[] = {{Dynamic(1), 301, 1},
                 {Dynamic(1.0), 301, 1},
                 {Dynamic(0.5), 150, 0.5},
                 {Dynamic(), 301, 0},
                 {Dynamic(2), 602, 2}};
    for (const auto& c : cases) {
        character("scaled", {{"scale", c.scale}});
        auto ch = std::make_shared<Character>(0, 0, "scaled");
        EXPECT_DOUBLE_EQ(ch->width, c.width) << c.scale.toString();
        EXPECT_DOUBLE_EQ(ch->jsonScale, c.jsonScale) << c.scale.toString();
    }
}

TEST_F(Characters, FileFieldsAndTheirFallbacks) {
    character("full", {{"position", Dynamic::array({10, -20})},
                       {"camera_position", Dynamic::array({5, 6})},
                       {"healthicon", "fullIcon"},
                       {"sing_duration", 6.5},
                       {"healthbar_colors", Dynamic::array({1, 2, 3})},
                       {"no_antialiasing", true}});
    auto c = std::make_shared<Character>(0, 0, "full");
    EXPECT_EQ(c->positionArray, (std::vector<double>{10, -20}));
    EXPECT_EQ(c->cameraPosition, (std::vector<double>{5, 6}));
    EXPECT_EQ(c->healthIcon, "fullIcon");
    EXPECT_DOUBLE_EQ(c->singDuration, 6.5);
    EXPECT_EQ(c->healthColorArray, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(c->noAntialiasing);
    EXPECT_FALSE(c->antialiasing);
    EXPECT_EQ(c->imageFile, "characters/SHEET");

    // Lists that are too short are dropped whole, not padded: two colour values give the default
    // red {255, 0, 0}, and a single position number gives {0, 0}. The keys left out show the other
    // defaults, among them a sing duration of 0.
    character("sparse", {{"healthbar_colors", Dynamic::array({10, 20})}, {"position", Dynamic::array({3})}});
    auto s = std::make_shared<Character>(0, 0, "sparse");
    EXPECT_EQ(s->healthColorArray, (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(s->positionArray, (std::vector<double>{0, 0}));
    EXPECT_EQ(s->healthIcon, "face");
    EXPECT_DOUBLE_EQ(s->singDuration, 0);
    EXPECT_TRUE(s->antialiasing);
    // The global setting is combined with the file's own flag at construction, so a new character
    // is needed to see the change.
    ClientPrefs::globalAntialiasing = false;
    EXPECT_FALSE(std::make_shared<Character>(0, 0, "sparse")->antialiasing);
}

TEST_F(Characters, OffsetsNeedTwoNumbersAndMissPosesNeedOffsets) {
    // A miss pose counts only if an offset was stored for it, whatever its value: {0, 0} is
    // enough, while no offsets or a single number is not.
    struct Case {
        Dynamic anims;
        bool hasMiss;
    } cases[] = {
        {Dynamic::array({anim("singLEFTmiss", "MissL")}), false},
        {Dynamic::array({anim("singLEFTmiss", "MissL", Dynamic::array({1, 2}))}), true},
        {Dynamic::array({anim("singDOWNmiss", "MissD", Dynamic::array({0, 0}))}), true},
        {Dynamic::array({anim("singLEFTmiss", "MissL", Dynamic::array({5}))}), false},
    };
    for (const auto& c : cases) {
        character("miss", {{"animations", c.anims}});
        auto ch = std::make_shared<Character>(0, 0, "miss");
        EXPECT_EQ(ch->hasMissAnimations, c.hasMiss) << talvi::toJsonCompact(c.anims);
    }
    character("off", {{"animations", Dynamic::array({anim("idle", "Idle", Dynamic::array({5})),
                                                     anim("hey", "Hey", Dynamic::array({-7, 9}))})}});
    auto ch = std::make_shared<Character>(0, 0, "off", true);
    EXPECT_EQ(ch->animOffsets.count("idle"), 0u);
    ch->playAnim("hey");
    EXPECT_DOUBLE_EQ(ch->offset.x, -7);
    EXPECT_DOUBLE_EQ(ch->offset.y, 9);
    // "idle" has no stored offset, so playing it must set the offset back to 0; otherwise the -7
    // from "hey" would carry over and shift the sprite.
    ch->playAnim("idle");
    EXPECT_DOUBLE_EQ(ch->offset.x, 0);
    ch->playAnim("unknown");
    EXPECT_EQ(ch->animation.name(), "idle"); // the engine ignores a name it does not know
    ch->addOffset("unknown", 3, 4);
    ch->playAnim("unknown");
    EXPECT_DOUBLE_EQ(ch->offset.x, 3); // the offset is still set
}

TEST_F(Characters, IndicesPickFramesOfThePrefix) {
    Dynamic a = anim("idle", "Idle");
    // The numbers pick frames within the prefix. "Idle" has 12 frames, 0 to 11, so 4, 2 and 9 all
    // exist and three frames result.
    a.set("indices", Dynamic::array({4, 2, 9}));
    Dynamic empty = anim("hey", "Hey");
    empty.set("indices", Dynamic::array());
    character("indexed", {{"animations", Dynamic::array({a, empty})}});
    auto c = std::make_shared<Character>(0, 0, "indexed");
    ASSERT_TRUE(c->animation.getByName("idle"));
    EXPECT_EQ(c->animation.getByName("idle")->frames.size(), 3u);
    ASSERT_TRUE(c->animation.getByName("hey"));
    EXPECT_EQ(c->animation.getByName("hey")->frames.size(), 2u); // an empty list takes the whole prefix
}

TEST_F(Characters, OpponentReturnsToIdleAfterItsSingDuration) {
    character("opp", {{"sing_duration", 4},
                      {"animations",
                       Dynamic::array({anim("idle", "Idle"), anim("singLEFT", "SingL", Dynamic(), true)})}});
    auto c = std::make_shared<Character>(0, 0, "opp");
    // The sing duration is counted in steps and the timer in seconds: a beat at 100 bpm lasts 600
    // ms, a step 150 ms, and 150 * 0.001 * 4 gives 0.6.
    const double limit = Conductor::stepCrochet * 0.001 * c->singDuration;
    EXPECT_NEAR(limit, 0.6, 1e-9); // 100 bpm: four steps of 150 ms
    c->playAnim("singLEFT", true);
    // Setting the timer by hand and updating by 0 adds no time, so only the comparison with the
    // limit is tested, once just below it and once exactly on it.
    c->holdTimer = limit - 1e-6;
    c->update(0);
    EXPECT_EQ(c->animation.name(), "singLEFT");
    c->holdTimer = limit;
    c->update(0);
    EXPECT_EQ(c->animation.name(), "idle"); // the comparison is >=
    EXPECT_DOUBLE_EQ(c->holdTimer, 0);

    auto p = std::make_shared<Character>(0, 0, "opp", true);
    p->playAnim("singLEFT", true);
    // One second in total, well past the 0.6 second limit, yet a player character neither leaves
    // the pose nor counts hold time in this class.
    for (int i = 0; i < 10; ++i)
        p->update(0.1);
    EXPECT_EQ(p->animation.name(), "singLEFT"); // the player's return is the gameplay screen's
    EXPECT_DOUBLE_EQ(p->holdTimer, 0);
}

TEST_F(Characters, DancersAlternateAndTheIdleSuffix) {
    character("dancer", {{"animations", dancer()}});
    auto c = std::make_shared<Character>(0, 0, "dancer", true);
    EXPECT_TRUE(c->danceIdle);
    // Construction already ends on "danceRight", so the first explicit dance() goes to "danceLeft"
    // and the calls alternate from there.
    EXPECT_EQ(c->animation.name(), "danceRight");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        c->dance();
        seen.push_back(c->animation.name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"danceLeft", "danceRight", "danceLeft"}));

    c->idleSuffix = "-alt"; // only danceRight-alt: not a dancer any more
    c->recalculateDanceIdle();
    EXPECT_FALSE(c->danceIdle);
    c->dance();
    EXPECT_EQ(c->animation.name(), "idle-alt");
    c->idleSuffix = "-none";
    c->recalculateDanceIdle();
    c->dance();
    EXPECT_EQ(c->animation.name(), "idle-alt"); // no idle of that suffix: nothing plays

    // With the empty suffix the character could dance left and right again, so an animation that
    // stays on "idle-alt" proves that specialAnim, and after it debugMode, makes dance() do
    // nothing.
    c->specialAnim = true;
    c->idleSuffix = "";
    c->recalculateDanceIdle();
    c->dance();
    EXPECT_EQ(c->animation.name(), "idle-alt");
    c->specialAnim = false;
    c->debugMode = true;
    c->dance();
    EXPECT_EQ(c->animation.name(), "idle-alt");
}

TEST_F(Characters, GirlfriendSingPosesSteerTheDance) {
    character("gf-test", {{"animations", dancer()}});
    character("other", {{"animations", dancer()}});
    // For "gf-test" a sing pose decides the next dance side: left leads to "danceLeft", right to
    // "danceRight", and up or down swaps the side. So singRIGHT, singDOWN, singUP goes right,
    // left, right and ends on "danceRight". For "other" the poses have no influence and the plain
    // alternation continues.
    struct Case {
        const char* name;
        std::vector<const char*> poses;
        const char* next;
    } cases[] = {
        {"gf-test", {"singLEFT"}, "danceLeft"},
        {"gf-test", {"singRIGHT"}, "danceRight"},
        {"gf-test", {"singLEFT", "singUP"}, "danceRight"},
        {"gf-test", {"singRIGHT", "singDOWN", "singUP"}, "danceRight"},
        {"other", {"singLEFT"}, "danceLeft"}, // after "danceRight" of construction
        {"other", {"singRIGHT"}, "danceLeft"},
    };
    for (const auto& c : cases) {
        auto ch = std::make_shared<Character>(0, 0, c.name, true);
        for (const char* p : c.poses)
            ch->playAnim(p, true);
        ch->dance();
        EXPECT_EQ(ch->animation.name(), c.next) << c.name << " after " << c.poses.back();
    }
}

TEST_F(Characters, PlayersFaceTheOtherWay) {
    character("flipped", {{"flip_x", true}});
    // A player is mirrored relative to the file, so flip_x true becomes false and the missing flag
    // of "bf" becomes true. originalFlipX keeps the file's value, not the mirrored one.
    auto p = std::make_shared<Character>(0, 0, "flipped", true);
    EXPECT_FALSE(p->flipX);
    EXPECT_TRUE(p->originalFlipX);
    auto o = std::make_shared<Character>(0, 0, "flipped", false);
    EXPECT_TRUE(o->flipX);
    EXPECT_TRUE(std::make_shared<Character>(0, 0, "bf", true)->flipX);
}

TEST_F(Characters, TimedAndUntimedSpecialAnimations) {
    character("hype", {{"animations", Dynamic::array({anim("idle", "Idle"), anim("hey", "Hey"),
                                                      anim("cheer", "Cheer"), anim("singLEFT", "SingL")})}});
    // The first update of 0.1 uses up a timer of 0.05. At that moment "cheer" returns to idle even
    // without the special flag, while "hey" does so only with it. With a timer of 0 the end of the
    // animation decides: two frames at 24 fps last about 0.083 seconds, so singLEFT is over within
    // the four updates.
    struct Case {
        const char* anim;
        bool special;
        double timer;
        const char* after;
        bool specialAfter;
    } cases[] = {
        {"cheer", false, 0.05, "idle", false},
        {"hey", false, 0.05, "hey", false}, // the timer only resets
        {"hey", true, 0.05, "idle", false},
        {"singLEFT", true, 0, "idle", false}, // untimed: ends once the animation has finished
    };
    for (const auto& c : cases) {
        auto ch = std::make_shared<Character>(0, 0, "hype", true);
        ch->playAnim(c.anim, true);
        ch->specialAnim = c.special;
        ch->heyTimer = c.timer;
        for (int i = 0; i < 4; ++i)
            ch->update(0.1);
        EXPECT_EQ(ch->animation.name(), c.after) << c.anim;
        EXPECT_EQ(ch->specialAnim, c.specialAfter) << c.anim;
        EXPECT_DOUBLE_EQ(ch->heyTimer, 0) << c.anim;
    }
}

TEST_F(Characters, FinishedPosesContinueWithTheirLoop) {
    character("looper", {{"animations", Dynamic::array({anim("idle", "Idle"), anim("singLEFT", "SingL"),
                                                        anim("singLEFT-loop", "LoopL", Dynamic(), true)})}});
    auto c = std::make_shared<Character>(0, 0, "looper", true);
    c->playAnim("singLEFT", true);
    // The two frames last about 0.083 seconds, so the pose is still running after 0.05. Once the
    // later updates finish it, the animation named after the pose plus "-loop" takes over.
    c->update(0.05);
    EXPECT_EQ(c->animation.name(), "singLEFT");
    for (int i = 0; i < 3; ++i)
        c->update(0.1);
    EXPECT_EQ(c->animation.name(), "singLEFT-loop");
}

TEST_F(Characters, PlayerMissDeathAndHoldTimer) {
    character("player",
              {{"animations", Dynamic::array({anim("idle", "Idle"), anim("singLEFT", "SingL"),
                                              anim("singDOWNmiss", "MissD"), anim("firstDeath", "FirstDeath"),
                                              anim("deathLoop", "LoopDeath", Dynamic(), true)})}});
    auto bf = std::make_shared<Boyfriend>(0, 0, "player");
    EXPECT_TRUE(bf->isPlayer);
    bf->playAnim("singLEFT", true);
    bf->update(0.1);
    EXPECT_NEAR(bf->holdTimer, 0.1, 1e-12);
    bf->playAnim("singDOWNmiss", true);
    // Stops at the very update in which the miss finishes, so that the return to idle can be
    // watched on its own in the next call. The limit of 5 keeps a miss that never ends from
    // hanging the test.
    for (int i = 0; i < 5 && !bf->animation.curAnim->finished; ++i)
        bf->update(0.1);
    ASSERT_EQ(bf->animation.name(), "singDOWNmiss"); // a miss pose counts as singing
    EXPECT_GT(bf->holdTimer, 0);
    bf->update(0); // the finished miss returns to the idle from frame 10
    EXPECT_EQ(bf->animation.name(), "idle");
    // Frame 10 exists only because "Idle" has 12 frames in the shared sheet; shortening that entry
    // below 11 would break this check.
    EXPECT_EQ(bf->animation.curAnim->curFrame, 10);
    bf->update(0.01);
    EXPECT_DOUBLE_EQ(bf->holdTimer, 0); // the first frame off a sing pose

    bf->playAnim("firstDeath", true);
    // 0.4 seconds is far more than the two frames need, so "firstDeath" has finished and only
    // startedDeath holds back the loop.
    for (int i = 0; i < 4; ++i)
        bf->update(0.1);
    EXPECT_EQ(bf->animation.name(), "firstDeath"); // waits for the game-over screen
    bf->startedDeath = true;
    bf->update(0.1);
    EXPECT_EQ(bf->animation.name(), "deathLoop");
}

TEST_F(Characters, MissingOrBrokenFilesFallBackWithoutEndingTheGame) {
    // The same name in the current mod's folder and in the mods root, with different icons, so the
    // icon tells which file won.
    character("modded", {{"healthicon", "modIcon"}}, "mods/M/");
    character("modded", {{"healthicon", "rootIcon"}}, "mods/");
    write("assets/characters/broken.json", "{\"image\": ");
    write("assets/characters/list.json", "[1]");
    Paths::currentModDirectory = "M";
    // The icon shows which file was used: the current mod's copy comes before the mods root, and
    // every failing name ends up with the icon of "bf". A file that exists but is not a JSON
    // object is reported by name, whereas a name that finds no file gives no trace containing it.
    // curCharacter keeps the requested name in each case.
    struct Case {
        const char* name;
        const char* icon;
        bool traced;
    } cases[] = {
        {"modded", "modIcon", false}, {"missing", "bf", false},     {"broken", "bf", true},
        {"list", "bf", true},         {"../../etc/x", "bf", false},
    };
    for (const auto& c : cases) {
        traces.clear();
        auto ch = std::make_shared<Character>(0, 0, c.name);
        EXPECT_EQ(ch->curCharacter, c.name);
        EXPECT_EQ(ch->healthIcon, c.icon) << c.name;
        EXPECT_EQ(traced(c.name), c.traced) << c.name;
    }
    // Now the fallback itself cannot be parsed. Construction must still succeed, on built-in
    // values: "face" is the icon of a character whose file names none.
    write("assets/characters/bf.json", "not json");
    traces.clear();
    std::shared_ptr<Character> ch;
    EXPECT_NO_THROW(ch = std::make_shared<Character>(0, 0, "missing"));
    EXPECT_EQ(ch->healthIcon, "face");
    EXPECT_TRUE(traced("bf.json"));
}

TEST_F(Characters, AtlasKindComesFromWhereThePictureIs) {
    // A mod character whose sheet is a packer atlas in the mod folder.
    atlas("mods/images/characters/PACKED", {{"Idle", 2, 40, 40}}, true);
    character("packed",
              {{"image", "characters/PACKED"}, {"animations", Dynamic::array({anim("idle", "Idle")})}},
              "mods/");
    EXPECT_TRUE(Character::usesPackerAtlas("characters/PACKED"));
    auto c = std::make_shared<Character>(0, 0, "packed");
    // The packer atlas in the mod folder holds exactly two frames, so this count confirms that its
    // text description was read.
    EXPECT_EQ(c->numFrames(), 2);
    EXPECT_TRUE(c->animation.exists("idle"));

    // An asset .txt of the same key does not turn a mod's Sparrow sheet into a packer one.
    atlas("mods/images/characters/MIXED", {{"Idle", 2, 40, 40}});
    write("assets/images/characters/MIXED.txt", "Idle0000 = 0 0 5 5\n");
    EXPECT_FALSE(Character::usesPackerAtlas("characters/MIXED"));
    // Without a mod picture the assets decide.
    atlas("assets/images/characters/ASSET", {{"Idle", 1, 10, 10}}, true);
    EXPECT_TRUE(Character::usesPackerAtlas("characters/ASSET"));
    EXPECT_FALSE(Character::usesPackerAtlas("characters/SHEET"));
}

TEST_F(Characters, ReachableByName) {
    // Both registrations must run before anything is reached by name below. The character itself
    // is made directly, so the test covers member access and not construction.
    registerGameClasses();
    talvi::registerEngineTypes();
    character("named", {{"animations", dancer()}});
    auto c = std::make_shared<Character>(0, 0, "named");
    // The reference shares the object with c, so calls and field writes made through it can be
    // checked on the C++ side, and the other way round.
    Dynamic ref(c);
    talvi::callMethod(ref, "playAnim", std::vector<Dynamic>{"singUP", true});
    EXPECT_EQ(c->animation.name(), "singUP");
    talvi::setField(ref, "idleSuffix", "-alt");
    talvi::callMethod(ref, "recalculateDanceIdle", std::vector<Dynamic>{});
    EXPECT_EQ(talvi::getField(ref, "danceIdle"), Dynamic(false));
    talvi::callMethod(ref, "addOffset", std::vector<Dynamic>{"singUP", 4, 5});
    // A path step can be a key of the offsets map as well as a field, and a list answers to
    // "length".
    EXPECT_EQ(talvi::toJsonCompact(talvi::getPath(ref, "animOffsets.singUP")), "[4,5]");
    EXPECT_EQ(talvi::getPath(ref, "positionArray.length"), Dynamic(2));
    EXPECT_EQ(talvi::getClassPath("Character", "DEFAULT_CHARACTER"), Dynamic("bf"));

    // The held colour tween: null until a user sets one; scripts can cancel it or clear the field.
    EXPECT_TRUE(talvi::getField(ref, "colorTween").isNull());
    c->colorTween = FlxTween::color(c, 1, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(talvi::getPath(ref, "colorTween.active"), Dynamic(true));
    // Cancelling stops the tween but leaves it in the field, which is why it can still be read on
    // the next line. Only the null assignment after that lets go of it.
    talvi::callMethod(talvi::getField(ref, "colorTween"), "cancel", std::vector<Dynamic>{});
    EXPECT_TRUE(c->colorTween->cancelled());
    talvi::setField(ref, "colorTween", Dynamic());
    EXPECT_EQ(c->colorTween, nullptr);
}

// A damaged file says what is wrong, once per key, naming the file, and the default takes over.
TEST_F(Characters, WrongKindsAreTracedAndTakeTheirDefaults) {
    struct Case {
        const char* key;
        Dynamic value;
        const char* expectInTrace;
    } cases[] = {
        {"scale", "big", "\"scale\" is not a number; using 0"},
        {"healthbar_colors", Dynamic::array({1}), "\"healthbar_colors\" is not a list of three numbers"},
        {"position", "left", "\"position\" is not a pair of numbers"},
        {"flip_x", 1, "\"flip_x\" is not a boolean; using false"},
        {"animations", Dynamic::array({Dynamic::object({{"anim", "idle"}, {"name", "Idle"}, {"fps", -5}})}),
         "animation 0 \"fps\" -5 is not a frame rate; using 0"},
        {"animations",
         Dynamic::array(
             {Dynamic::object({{"anim", "idle"}, {"name", "Idle"}, {"indices", Dynamic::array({1e9, 2})}})}),
         "animation 0 \"indices\": 1 entries name no frame"},
        {"animations", Dynamic::array({7}), "animation 0 is not a record; skipped"},
    };
    for (const auto& c : cases) {
        character("damaged", {{c.key, c.value}});
        traces.clear();
        auto ch = std::make_shared<Character>(0, 0, "damaged");
        // Exactly one trace is required, so a bad field may neither be reported twice nor make the
        // whole file fall back to the default character, which would add a message of its own.
        ASSERT_EQ(traces.size(), 1u) << c.key << ": " << (traces.empty() ? "" : traces[0]);
        EXPECT_NE(traces[0].find("characters/damaged.json"), std::string::npos) << traces[0];
        EXPECT_NE(traces[0].find(c.expectInTrace), std::string::npos) << traces[0];
    }
    character("damaged", {{"scale", "big"}, {"healthbar_colors", Dynamic::array({1})}});
    auto ch = std::make_shared<Character>(0, 0, "damaged");
    EXPECT_DOUBLE_EQ(ch->jsonScale, 0);
    EXPECT_EQ(ch->healthColorArray, (std::vector<int>{255, 0, 0}));
    character(
        "damaged",
        {{"animations", Dynamic::array({Dynamic::object(
                            {{"anim", "idle"}, {"name", "Idle"}, {"indices", Dynamic::array({1e9, 2})}})})}});
    ch = std::make_shared<Character>(0, 0, "damaged");
    ASSERT_TRUE(ch->animation.getByName("idle"));
    // Of the indices 1e9 and 2 only the second names a frame of "Idle", so the bad entry is
    // dropped and the animation survives with one frame.
    EXPECT_EQ(ch->animation.getByName("idle")->numFrames(), 1);
}

// A record the character cannot be built from falls back to the default character, as a broken file does.
TEST_F(Characters, UnusableRecordFallsBackToTheDefault) {
    // Written as raw text because the character() helper would add an "image" key, which the
    // second record must not have.
    write("assets/characters/anims7.json", R"({"animations": 7})");
    write("assets/characters/noimage.json", R"({"animations": []})");
    for (const char* name : {"anims7", "noimage"}) {
        traces.clear();
        auto ch = std::make_shared<Character>(0, 0, name);
        EXPECT_EQ(ch->curCharacter, name);
        EXPECT_EQ(ch->healthIcon, "bf") << name; // the default's file was read
        EXPECT_GT(ch->numFrames(), 0) << name;
        EXPECT_TRUE(traced(std::string("characters/") + name + ".json")) << name;
        EXPECT_TRUE(traced("falls back to bf")) << name;
    }
}
