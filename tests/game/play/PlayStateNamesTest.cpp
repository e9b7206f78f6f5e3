// The screen's statics and fields by name, with their starting values.
#include "PlayFixture.h"

#include "content/Note.h"

#include "engine/dyn/Reflect.h"

#include <sstream>

using namespace playtest;
using talvi::Dynamic;

namespace {
// Splits a list on whitespace, so the long name tables below can be written as joined string
// literals. Runs of spaces and a trailing space add no empty entry, and an empty list gives an
// empty vector.
std::vector<std::string> words(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Serves two tests: one looks each name up, the other compares the whole list, in order, with the
// type's own fields. A new field must therefore go at its declared place, not at the end. Adjacent
// literals are joined without a separator, so each one but the last needs its closing space:
// without it "dadMap" and "gfMap" would become the single name "dadMapgfMap".
const char* const kFields =
    "modchartTweens modchartSprites modchartTimers modchartSounds isCameraOnForcedPos boyfriendMap dadMap "
    "gfMap "
    "BF_X BF_Y DAD_X DAD_Y GF_X GF_Y songSpeedTween songSpeed boyfriendGroup dadGroup gfGroup vocals dad gf "
    "boyfriend notes unspawnNotes eventNotes strumLine camFollow camFollowPos songinfo strumLineNotes "
    "opponentStrums playerStrums grpNoteSplashes camZooming curSong gfSpeed health combo healthBarBG "
    "healthBarOV "
    "healthBar songPercent timeBarBG timeBar sicks goods bads shits generatedMusic endingSong startingSong "
    "updateTime healthGain healthLoss instakillOnMiss cpuControlled practiceMode botplaySine botplayTxt "
    "iconP1 "
    "iconP2 camHUD camGame camOther cameraSpeed dialogue dialogueJson halloweenBG halloweenWhite angryDad "
    "fundo1 "
    "chao1 base1 luzes1 curti1 fundo2 chao2 base2 luzes2 curti2 balight BaladaIsDark spookers dancef "
    "selvinevirus floorcolor spookersvel dancefvel gfmedo pemrstate carrofoda morskzinho morsk pemrin busao "
    "acidscreen favelalight favelight poste pessoas treefront florestalight phillyCityLights phillyTrain "
    "strobeLightsBlack strobeLightsBlackTween phillyCityLightsEvent phillyCityLightsEventTween trainSound "
    "limoKillingState limo "
    "limoMetalPole limoLight limoCorpse limoCorpseTwo bgLimo grpLimoParticles grpLimoDancers fastCar "
    "upperBoppers bottomBoppers santa heyTimer bgGirls wiggleShit bgGhouls songScore songHits songMisses "
    "scoreTxt timeTxt scoreTxtTween defaultCamZoom singAnimations inCutscene songLength storyDifficultyText "
    "detailsText detailsPausedText keysPressed boyfriendIdleTime boyfriendIdled luaArray luaDebugGroup "
    "introSoundsSuffix "
    "debugKeysChart debugKeysCharacter keysArray dialogueCount startTimer finishTimer countdownEmoji "
    "countdownReady countdownSet countdownGo previousFrameTime lastReportedPlayheadPosition songTime "
    "debugNum "
    "noteTypeMap eventPushedMap paused startedCountdown canPause limoSpeed isDead cameraTwn transitioning "
    "achievementObj totalPlayed totalNotesHit fastCarCanDrive carTimer trainMoving trainFrameTiming "
    "trainCars "
    "trainFinishing trainCooldown startedMoving preventLuaRemove lastStepHit lightningStrikeBeat "
    "lightningOffset "
    "lastBeatHit ratingName ratingPercent ratingFC curLight curLightEvent";

// Order does not matter here, since the names are only looked up one at a time. The closing space
// of each literal but the last still does.
const char* const kMethods =
    "create set_songSpeed addTextToDebug reloadHealthBarColors addCharacterToList startCharacterLua "
    "startCharacterPos startVideo startDialogue schoolIntro startCountdown startNextDialogue skipDialogue "
    "startSong generateSong eventPushed eventNoteEarlyTrigger sortByShit sortByTime generateStaticArrows "
    "openSubState closeSubState onFocus onFocusLost resyncVocals update doDeathCheck checkEventNote "
    "getControl "
    "triggerEventNote moveCameraSection moveCamera tweenCamIn snapCamFollowToPos finishSong endSong "
    "startAchievement achievementEnd KillNotes popUpScore onKeyPress onKeyRelease getKeyFromEvent keyShit "
    "noteMiss noteMissPress opponentNoteHit goodNoteHit spawnNoteSplashOnNote spawnNoteSplash resetFastCar "
    "fastCarDrive trainStart updateTrainPos trainReset lightningStrikeShit killHenchmen resetLimoKill "
    "destroy "
    "cancelFadeTween removeLua stepHit beatHit callOnLuas setOnLuas StrumPlayAnim RecalculateRating "
    "checkForAchievement";

// Compared as a whole sequence with the type's static fields, so a static that is added, removed
// or moved has to change at the same place here.
const char* const kStatics =
    "STRUM_X STRUM_X_MIDDLESCROLL ratingStuff curStage isPixelStage SONG isStoryMode "
    "storyWeek storyPlaylist storyDifficulty prevCamFollow prevCamFollowPos "
    "changedDifficulty campaignScore campaignMisses seenCutscene deathCounter "
    "daPixelZoom instance";

using PlayNames = PlayFixture;
} // namespace

TEST_F(PlayNames, EveryNameOfTheScreenIsReachable) {
    const auto& type = talvi::typeOf<PlayState>();
    for (const auto& n : words(kFields))
        EXPECT_TRUE(type.field(n)) << n;
    for (const auto& n : words(kMethods)) {
        // A name listed as a method also passes when it is registered as a field, so this check
        // does not tell the two kinds apart.
        EXPECT_TRUE(type.method(n) || type.field(n)) << n;
    }
    std::vector<std::string> statics;
    for (const auto& f : type.staticFields())
        statics.push_back(f.name);
    EXPECT_EQ(statics, words(kStatics)); // in the game's order
}

TEST_F(PlayNames, OwnFieldsAreListedInDeclarationOrder) {
    const auto& type = talvi::typeOf<PlayState>();
    const auto* parent = type.parent();
    std::vector<std::string> own;
    // A name the parent also knows is left out, and with no parent every field is kept. A name in
    // the wanted list that the parent has too would therefore make the comparison fail.
    for (const auto& f : type.fields())
        if (!parent || !parent->field(f.name)) own.push_back(f.name);
    std::vector<std::string> want = words(kFields);
    EXPECT_EQ(own, want);
}

TEST_F(PlayNames, StaticsStartWithTheGameDefaults) {
    struct Row {
        const char* name;
        // Dynamic lets one table hold numbers, booleans and text side by side; a default-built one
        // is the expected value of a reference that is not set yet.
        Dynamic value;
    } rows[] = {
        {"STRUM_X", 42},         {"STRUM_X_MIDDLESCROLL", -278}, {"curStage", ""},
        {"isPixelStage", false}, {"isStoryMode", false},         {"storyWeek", 0},
        {"storyDifficulty", 1},  {"changedDifficulty", false},   {"campaignScore", 0},
        {"campaignMisses", 0},   {"seenCutscene", false},        {"deathCounter", 0},
        {"daPixelZoom", 6.0},    {"instance", Dynamic()},        {"prevCamFollow", Dynamic()},
    };
    for (const auto& r : rows)
        EXPECT_EQ(talvi::getClassPath("PlayState", r.name), r.value) << r.name;
    Dynamic rating = talvi::getClassPath("PlayState", "ratingStuff");
    // Stops the test if the table has another size, because the lines below index up to entry 9.
    ASSERT_EQ(rating.size(), 10u);
    EXPECT_EQ(rating[0][0].asString(), "Go play the tutorial lmao.");
    // Entries are pairs of a name and a number. The last two share the number 1, so entries 8 and
    // 9 differ only by name and their order is part of what is checked.
    EXPECT_EQ(rating[8].toString(), "[Sick!,1]");
    EXPECT_EQ(rating[9].toString(), "[Perfect!!,1]");
    EXPECT_DOUBLE_EQ(rating[4][1].asFloat(), 0.69);

    // The placement constants can be changed by name (scripts move the rows).
    talvi::setClassPath("PlayState", "STRUM_X", 60);
    // Reading the C++ static directly shows that the write by name reached the same storage. The
    // static outlives this test, so 42 is put back afterwards for whatever reads it later.
    EXPECT_EQ(PlayState::STRUM_X, 60);
    PlayState::STRUM_X = 42;
}

// The screen is only constructed and not put through `create` here, so the table holds what
// construction alone leaves in the fields.
TEST_F(PlayNames, FieldsStartWithTheGameDefaults) {
    auto play = std::make_shared<PlayState>();
    Dynamic self(play);
    struct Row {
        const char* name;
        Dynamic value;
    } rows[] = {
        {"BF_X", 770.0},           {"BF_Y", 100.0},         {"DAD_X", 100.0},
        {"DAD_Y", 100.0},          {"GF_X", 400.0},         {"GF_Y", 130.0},
        {"songSpeed", 1.0},        {"gfSpeed", 1},          {"health", 1.0},
        {"defaultCamZoom", 1.05},  {"cameraSpeed", 1.0},    {"updateTime", true},
        {"canPause", true},        {"startingSong", false}, {"ratingName", "?"},
        {"ratingFC", Dynamic()},   {"lastStepHit", -1},     {"lastBeatHit", -1},
        {"floorcolor", 1},         {"spookersvel", 2},      {"dancefvel", 2},
        {"pemrstate", 3},          {"trainCars", 8},        {"lightningOffset", 8},
        {"fastCarCanDrive", true}, {"healthGain", 1.0},     {"healthLoss", 1.0},
        {"introSoundsSuffix", ""}, {"curSong", ""},         {"debugNum", 0},
        {"songTime", 0.0},         {"dialogueCount", 0},    {"combo", 0},
        {"songScore", 0},          {"isDead", false},       {"BaladaIsDark", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(talvi::getField(self, r.name), r.value) << r.name;
    Dynamic dialogue = talvi::getField(self, "dialogue"), sing = talvi::getField(self, "singAnimations");
    EXPECT_EQ(talvi::getPath(self, "dialogue.length"), Dynamic(2));
    EXPECT_EQ(talvi::getIndex(dialogue, 1), Dynamic("coolswag"));
    EXPECT_EQ(talvi::getPath(self, "singAnimations.length"), Dynamic(4));
    // With a length of four, indexes 0 and 3 are the two ends of the list, which pins its
    // direction without spelling out the middle entries.
    EXPECT_EQ(talvi::getIndex(sing, 0), Dynamic("singLEFT"));
    EXPECT_EQ(talvi::getIndex(sing, 3), Dynamic("singRIGHT"));
    EXPECT_TRUE(talvi::getField(self, "noteTypeMap").isObject()); // empty until set-up consumes it
    EXPECT_FALSE(talvi::getField(self, "wiggleShit").isNull());
}

TEST_F(PlayNames, WritingSongSpeedByNameRunsItsSetter) {
    auto play = std::make_shared<PlayState>();
    // `self` refers to the same screen as `play`, which is why a write through one can be read
    // through the other below.
    Dynamic self(play);
    talvi::setField(self, "songSpeed", 2.5);
    EXPECT_DOUBLE_EQ(play->songSpeed, 2.5);
    // The setter keeps a playable speed: a zero would stop the notes.
    talvi::setField(self, "songSpeed", 0);
    EXPECT_DOUBLE_EQ(play->songSpeed, 0.01);
    EXPECT_EQ(talvi::getField(self, "songSpeed"), Dynamic(0.01));
}
