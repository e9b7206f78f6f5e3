/*
 * Sets up and tears down the gameplay screen, and holds the static values that outlive a single
 * screen, such as the chart, the story progress and the difficulty. create works in a fixed order:
 * settings and cameras, then the chart, the stage, the characters, the notes and the HUD, and last
 * the intro and the key listeners. Later steps use objects made by earlier ones, so moving a call
 * can hand it a null pointer. A chart that fails to load ends create early through leaveForMenu.
 * destroy stops the scripts and removes the listeners before the base class cleans up.
 */
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/Song.h"
#include "content/StrumNote.h"
#include "content/WeekData.h"
#include "content/WiggleEffect.h"
#include "cutscenes/DialogueBox.h"
#include "menus/FreeplayState.h"
#include "play/GameOverSubstate.h"
#include "shell/AttachedSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include "script/KovarLua.h"

namespace {
// Bounds must rise, because the first row whose bound exceeds the accuracy wins. The two rows at 1
// differ: 0.95 gives "Sick!", while "Perfect!!" needs a full 1.
const std::vector<std::pair<std::string, double>> kRatings = {
    {"Go play the tutorial lmao.", 0.2},
    {"You suck!!", 0.4},
    {"Bad", 0.5},
    {"Bruh", 0.6},
    {"Meh", 0.69},
    {"Nice", 0.7},
    {"Good", 0.8},
    {"Great", 0.9},
    {"Sick!", 1},
    {"Perfect!!", 1},
};
} // namespace

int PlayState::STRUM_X = 42;
int PlayState::STRUM_X_MIDDLESCROLL = -278;
// A copy, so changes to the public table leave kRatings intact for resetToDefaults. kRatings has
// to stay defined above this line to be filled first.
std::vector<std::pair<std::string, double>> PlayState::ratingStuff = kRatings;
std::string PlayState::curStage;
bool PlayState::isPixelStage = false;
talvi::Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
std::vector<std::string> PlayState::storyPlaylist;
int PlayState::storyDifficulty = 1;
std::shared_ptr<FlxPoint> PlayState::prevCamFollow;
std::shared_ptr<FlxObject> PlayState::prevCamFollowPos;
bool PlayState::changedDifficulty = false;
int PlayState::campaignScore = 0;
int PlayState::campaignMisses = 0;
bool PlayState::seenCutscene = false;
int PlayState::deathCounter = 0;
double PlayState::daPixelZoom = 6;
std::weak_ptr<PlayState> PlayState::instance;

// Repeats the initial values given above by hand, so a static added or changed there needs the
// same edit here.
void PlayState::resetToDefaults() {
    STRUM_X = 42;
    STRUM_X_MIDDLESCROLL = -278;
    ratingStuff = kRatings;
    curStage.clear();
    isPixelStage = false;
    SONG = talvi::Dynamic();
    isStoryMode = false;
    storyWeek = 0;
    storyPlaylist.clear();
    storyDifficulty = 1;
    prevCamFollow.reset();
    prevCamFollowPos.reset();
    changedDifficulty = false;
    campaignScore = 0;
    campaignMisses = 0;
    seenCutscene = false;
    deathCounter = 0;
    daPixelZoom = 6;
    instance.reset();
}

PlayState::PlayState()
    : noteTypeMap(std::make_unique<std::map<std::string, bool>>()),
      eventPushedMap(std::make_unique<std::map<std::string, bool>>()) {
    wiggleShit = std::make_shared<WiggleEffect>();
}

PlayState::~PlayState() = default;

void PlayState::create() {
    Paths::destroyLoadedImages();
    // Set before the rest of set-up, so code called from here on can already reach this screen
    // through instance.
    instance = self<PlayState>();

    // Looks the name up with find, so a missing binding gives an empty key list and adds no entry
    // to the map.
    auto keys = [](const char* name) {
        auto it = ClientPrefs::keyBinds.find(name);
        return it == ClientPrefs::keyBinds.end() ? std::vector<int>{} : ClientPrefs::copyKey(it->second);
    };
    debugKeysChart = keys("debug_1");
    debugKeysCharacter = keys("debug_2");
    // The position in this list is the lane number: 0 left, 1 down, 2 up, 3 right, the same order
    // as singAnimations.
    keysArray = {keys("note_left"), keys("note_down"), keys("note_up"), keys("note_right")};
    for (size_t i = 0; i < keysArray.size(); ++i)
        keysPressed.push_back(false);

    if (FlxG::sound.music) FlxG::sound.music->stop();

    healthGain = ClientPrefs::getGameplaySetting("healthgain", 1).asFloat();
    healthLoss = ClientPrefs::getGameplaySetting("healthloss", 1).asFloat();
    instakillOnMiss = ClientPrefs::getGameplaySetting("instakill", false).asBool();
    practiceMode = ClientPrefs::getGameplaySetting("practice", false).asBool();
    cpuControlled = ClientPrefs::getGameplaySetting("botplay", false).asBool();

    camGame = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    camOther = std::make_shared<FlxCamera>();
    // Clears the alpha byte and keeps the colour, so these two cameras have a transparent
    // background and the game view shows through them.
    camHUD->bgColor &= 0x00FFFFFF;
    camOther->bgColor &= 0x00FFFFFF;
    // reset replaces the whole camera list, so it comes before the adds. Cameras added later draw
    // on top: the game, then the HUD, then camOther.
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camHUD);
    FlxG::cameras.add(camOther);

    grpNoteSplashes = std::make_shared<FlxTypedGroup<NoteSplash>>();

    // Sprites that choose no camera of their own draw on camGame, which is why the HUD members are
    // given camHUD explicitly further down.
    FlxCamera::defaultCameras = {camGame};
    CustomFadeTransition::nextCamera = camOther;

    persistentUpdate = true;
    persistentDraw = true;

    if (SONG.isNullish()) {
        try {
            SONG = Song::loadFromJson("tutorial");
        } catch (const ChartLoadError& e) {
            // Leaving here skips the listener registration, so both ids stay 0 and destroy has
            // nothing to remove.
            leaveForMenu(e.what());
            return;
        }
    }

    Conductor::mapBPMChanges(SONG);
    Conductor::changeBPM(SONG.get("bpm").asFloat());

    // An index outside the list gives an empty text: with three difficulties, 3 or -1 does so.
    if (storyDifficulty >= 0 && size_t(storyDifficulty) < CoolUtil::difficulties.size())
        storyDifficultyText = CoolUtil::difficulties[size_t(storyDifficulty)];
    else
        storyDifficultyText.clear();

    if (isStoryMode) {
        auto week = WeekData::getCurrentWeek();
        detailsText = "Story Mode: " + (week ? week->weekName : std::string());
    } else {
        detailsText = "Freeplay";
    }
    detailsPausedText = "Paused - " + detailsText;

    GameOverSubstate::resetVariables();

    chooseStage();
    // Takes curStage and isPixelStage as they stand after chooseStage, and runs before the sprites
    // are built so that decoding gets a head start.
    prefetchSongImages(curStage, isPixelStage);
    buildStageSprites();
    if (isPixelStage) introSoundsSuffix = "-pixel";
    layerStage();

    startGlobalScripts();
    startStageScript();
    stageAfterScripts();

    addCharacters();
    stageAfterCharacters();

    loadDialogue();

    // Five seconds before the song starts. At scroll speed 1 a note at time 0 is then 5000 ms
    // away, well outside the 1500 ms spawn window.
    Conductor::songPosition = -5000;

    buildStrumLine();
    buildTimeBar();

    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    // The receptors are added before the splashes, so the splashes draw over them.
    add(strumLineNotes);
    add(grpNoteSplashes);

    if (ClientPrefs::timeBarType == "Song Name") {
        timeTxt->setSize(24);
        timeTxt->y += 3;
    }

    auto splash = std::make_shared<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    splash->alpha = 0.0;
    // Hidden, it is not drawn: its atlas would become a texture at the first hit, a long frame.
    if (auto f = splash->frames(); f && f->parent && f->parent->bitmap) f->parent->bitmap->textureRegion();

    opponentStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    playerStrums = std::make_shared<FlxTypedGroup<StrumNote>>();

    generateSong(SONG.get("song").asString());
    startTypeScripts();

    setUpCamera();
    buildHud();

    // Members still null are skipped, so this has to follow generateSong and buildHud; anything
    // created later must be given camHUD separately.
    for (const auto& b : std::initializer_list<std::shared_ptr<FlxBasic>>{
             strumLineNotes, grpNoteSplashes, notes, healthBar, healthBarBG, healthBarOV, songinfo, iconP1,
             iconP2, scoreTxt, botplayTxt, timeBar, timeBarBG, timeTxt, doof})
        if (b) b->cameras = {camHUD};
    // Raised before the song scripts and the intro run, so both already find it set.
    startingSong = true;

    startSongScripts();

    runIntro();

    RecalculateRating();

    CoolUtil::precacheSound("missnote1");
    CoolUtil::precacheSound("missnote2");
    CoolUtil::precacheSound("missnote3");
    makePopUps();

    DiscordClient::changePresence(detailsText, SONG.get("song").asString() + " (" + storyDifficultyText + ")",
                                  iconP2 ? iconP2->getCharacter() : std::string());

    // The key signals are global, so the listeners hold only a weak pointer. A strong one would
    // keep a closed screen alive for as long as it stayed registered.
    std::weak_ptr<PlayState> weak = self<PlayState>();
    keyDownListener_ = FlxG::keys.onKeyDown.add([weak](const talvi::KeyboardEvent& e) {
        if (auto s = weak.lock()) s->onKeyPress(e);
    });
    keyUpListener_ = FlxG::keys.onKeyUp.add([weak](const talvi::KeyboardEvent& e) {
        if (auto s = weak.lock()) s->onKeyRelease(e);
    });

    // Converts frames at 60 per second to milliseconds: 10 frames give about 166.7 ms.
    Conductor::safeZoneOffset = (ClientPrefs::safeFrames / 60.0) * 1000;

    callOnLuas("onCreatePost", {});

    MusicBeatState::create();
}

void PlayState::destroy() {
    if (isDestroyed()) return;
    preventLuaRemove = true;
    // Loops over a copy, so a script that changes luaArray from its onDestroy cannot upset the
    // loop, and each script stays alive until its stop returns.
    auto scripts = luaArray;
    for (size_t i = 0; i < scripts.size(); ++i) {
        scripts[i]->call("onDestroy", {});
        scripts[i]->stop();
    }
    luaArray.clear();

    // An id of 0 means that no listener was registered.
    if (keyDownListener_) FlxG::keys.onKeyDown.remove(keyDownListener_);
    if (keyUpListener_) FlxG::keys.onKeyUp.remove(keyUpListener_);
    keyDownListener_ = keyUpListener_ = 0;

    // Cleared only when it still points here. If another screen has already taken over instance,
    // its pointer must survive.
    if (instance.lock().get() == this) instance.reset();
    MusicBeatState::destroy();
}

// A song that cannot be built goes back to the song menu.
void PlayState::leaveForMenu(const std::string& why) {
    talvi::trace("cannot play this chart: " + why);
    talvi::AlertService::current().alert("Error", why);
    // Set before the switch is requested, so the flag is already in place when the transition code
    // looks at it.
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<FreeplayState>());
}

// The continuation rule of every cutscene.
void PlayState::startAndEnd() {
    // endingSong tells a cutscene after the song from one before it, so whatever plays the
    // cutscene need not know which it was.
    if (endingSong)
        endSong();
    else
        startCountdown();
}
