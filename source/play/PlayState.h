#pragma once
// Thin on purpose: notes, receptors, settings, songs and weeks include this header for its statics.
// It holds the statics and the fields scripts reach; everything else of the screen is forward
// declared and held by pointer, and its parts live in PlayState*.cpp. Include nothing heavy here
// (no Character.h, no script host, no stage headers): tests/game/shell/ThinHeadersTest.cpp checks.
#include "engine/dyn/Dynamic.h"
#include "shell/MusicBeatState.h"
#include "shell/SongClock.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class AttachedSprite;
class BGSprite;
class BackgroundDancer;
class BackgroundGirls;
class Boyfriend;
class Character;
class DialogueBox;
class FlxBar;
class FlxCamera;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxTimer;
class FlxTween;
class HealthIcon;
class ModchartSprite;
class RatingPopUp;
class Note;
class NoteSplash;
class StrumNote;
class WiggleEffect;
class AchievementObject;
class DebugLuaText;
class KovarLua;
template <class T> class FlxTypedSpriteGroup;
using FlxSpriteGroup = FlxTypedSpriteGroup<FlxSprite>;
namespace talvi {
struct KeyboardEvent;
}

// The gameplay screen of one song.
class PlayState : public MusicBeatState {
    TALVI_REFLECT(PlayState, MusicBeatState)
  public:
    template <class T> using Ptr = std::shared_ptr<T>;
    template <class T> using Group = std::shared_ptr<FlxTypedGroup<T>>;

    static int STRUM_X;
    static int STRUM_X_MIDDLESCROLL;
    // [label, bound on the accuracy fraction], picked in order by the rating.
    static std::vector<std::pair<std::string, double>> ratingStuff;
    static std::string curStage;
    static bool isPixelStage;
    static talvi::Dynamic SONG; // the current chart record
    static bool isStoryMode;
    static int storyWeek;
    static std::vector<std::string> storyPlaylist;
    static int storyDifficulty;
    static Ptr<FlxPoint> prevCamFollow;
    static Ptr<FlxObject> prevCamFollowPos;
    static bool changedDifficulty;
    static int campaignScore;
    static int campaignMisses;
    static bool seenCutscene;
    static int deathCounter;
    static double daPixelZoom;
    // The running gameplay screen; weak so a closed screen is never reached through it.
    static std::weak_ptr<PlayState> instance;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    PlayState();
    ~PlayState() override;

    std::map<std::string, Ptr<FlxTween>> modchartTweens;
    std::map<std::string, Ptr<ModchartSprite>> modchartSprites;
    std::map<std::string, Ptr<FlxTimer>> modchartTimers;
    std::map<std::string, Ptr<FlxSound>> modchartSounds;

    bool isCameraOnForcedPos = false;
    std::map<std::string, Ptr<Boyfriend>> boyfriendMap;
    std::map<std::string, Ptr<Character>> dadMap;
    std::map<std::string, Ptr<Character>> gfMap;

    double BF_X = 770;
    double BF_Y = 100;
    double DAD_X = 100;
    double DAD_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;

    Ptr<FlxTween> songSpeedTween;
    double songSpeed = 1;
    Ptr<FlxSpriteGroup> boyfriendGroup;
    Ptr<FlxSpriteGroup> dadGroup;
    Ptr<FlxSpriteGroup> gfGroup;
    Ptr<FlxSound> vocals;
    Ptr<Character> dad;
    Ptr<Character> gf;
    Ptr<Boyfriend> boyfriend;

    Group<Note> notes;
    std::vector<Ptr<Note>> unspawnNotes;
    // [fire time with the note offset, lane, name, value 1, value 2]
    std::vector<talvi::Dynamic> eventNotes;

    Ptr<FlxSprite> strumLine;
    Ptr<FlxPoint> camFollow;
    Ptr<FlxObject> camFollowPos;
    Ptr<AttachedSprite> songinfo;
    Group<StrumNote> strumLineNotes;
    Group<StrumNote> opponentStrums;
    Group<StrumNote> playerStrums;
    Group<NoteSplash> grpNoteSplashes;

    bool camZooming = false;
    std::string curSong;
    int gfSpeed = 1;
    double health = 1;
    int combo = 0;

    Ptr<AttachedSprite> healthBarBG;
    Ptr<AttachedSprite> healthBarOV;
    Ptr<FlxBar> healthBar;
    double songPercent = 0;
    Ptr<AttachedSprite> timeBarBG;
    Ptr<FlxBar> timeBar;

    int sicks = 0;
    int goods = 0;
    int bads = 0;
    int shits = 0;

    bool generatedMusic = false;
    bool endingSong = false;
    bool startingSong = false;
    bool updateTime = true;
    double healthGain = 1;
    double healthLoss = 1;
    bool instakillOnMiss = false;
    bool cpuControlled = false;
    bool practiceMode = false;

    double botplaySine = 0;
    Ptr<FlxText> botplayTxt;
    Ptr<HealthIcon> iconP1;
    Ptr<HealthIcon> iconP2;
    Ptr<FlxCamera> camHUD;
    Ptr<FlxCamera> camGame;
    Ptr<FlxCamera> camOther;
    double cameraSpeed = 1;

    std::vector<std::string> dialogue{"blah blah blah", "coolswag"};
    talvi::Dynamic dialogueJson;

    // Stage props (filled by the built-in stages).
    Ptr<BGSprite> halloweenBG;
    Ptr<BGSprite> halloweenWhite;
    bool angryDad = false;
    Ptr<BGSprite> fundo1, chao1, base1, luzes1, curti1;
    Ptr<BGSprite> fundo2, chao2, base2, luzes2, curti2;
    Ptr<BGSprite> balight;
    bool BaladaIsDark = false;
    Ptr<BGSprite> spookers;
    Ptr<BGSprite> dancef;
    Ptr<BGSprite> selvinevirus;
    int floorcolor = 1;
    int spookersvel = 2;
    int dancefvel = 2;
    bool gfmedo = false;
    int pemrstate = 3;
    Ptr<BGSprite> carrofoda;
    Ptr<BGSprite> morskzinho;
    Ptr<BGSprite> morsk;
    Ptr<BGSprite> pemrin;
    Ptr<BGSprite> busao;
    Ptr<BGSprite> acidscreen;
    Ptr<BGSprite> favelalight;
    Ptr<BGSprite> favelight;
    Ptr<BGSprite> poste;
    Ptr<BGSprite> pessoas;
    Ptr<BGSprite> treefront;
    Ptr<BGSprite> florestalight;
    Group<BGSprite> phillyCityLights;
    Ptr<BGSprite> phillyTrain;
    Ptr<ModchartSprite> strobeLightsBlack;
    Ptr<FlxTween> strobeLightsBlackTween;
    Group<BGSprite> phillyCityLightsEvent;
    Ptr<FlxTween> phillyCityLightsEventTween;
    Ptr<FlxSound> trainSound;
    int limoKillingState = 0;
    Ptr<BGSprite> limo;
    Ptr<BGSprite> limoMetalPole;
    Ptr<BGSprite> limoLight;
    Ptr<BGSprite> limoCorpse;
    Ptr<BGSprite> limoCorpseTwo;
    Ptr<BGSprite> bgLimo;
    Group<BGSprite> grpLimoParticles;
    Group<BackgroundDancer> grpLimoDancers;
    Ptr<BGSprite> fastCar;
    Ptr<BGSprite> upperBoppers;
    Ptr<BGSprite> bottomBoppers;
    Ptr<BGSprite> santa;
    double heyTimer = 0;
    Ptr<BackgroundGirls> bgGirls;
    Ptr<WiggleEffect> wiggleShit;
    Ptr<BGSprite> bgGhouls;

    int songScore = 0;
    int songHits = 0;
    int songMisses = 0;
    Ptr<FlxText> scoreTxt;
    Ptr<FlxText> timeTxt;
    Ptr<FlxTween> scoreTxtTween;

    double defaultCamZoom = 1.05;
    std::vector<std::string> singAnimations{"singLEFT", "singDOWN", "singUP", "singRIGHT"};
    bool inCutscene = false;
    double songLength = 0;
    std::string storyDifficultyText;
    std::string detailsText;
    std::string detailsPausedText;
    std::vector<bool> keysPressed;
    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;

    std::string introSoundsSuffix;
    std::vector<int> debugKeysChart;
    std::vector<int> debugKeysCharacter;
    std::vector<std::vector<int>> keysArray;

    void create() override;
    double set_songSpeed(double value);
    void reloadHealthBarColors();
    void addCharacterToList(const std::string& newCharacter, int type);
    void startCharacterPos(const std::shared_ptr<Character>& character, bool gfCheck = false);
    void startVideo(const std::string& name);

    int dialogueCount = 0;
    void startDialogue(const talvi::Dynamic& dialogueFile, const std::string& song = "");
    void schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox);

    Ptr<FlxTimer> startTimer;
    Ptr<FlxTimer> finishTimer;
    Ptr<FlxSprite> countdownEmoji;
    Ptr<FlxSprite> countdownReady;
    Ptr<FlxSprite> countdownSet;
    Ptr<FlxSprite> countdownGo;
    void startCountdown();
    void startNextDialogue();
    void skipDialogue();

    int previousFrameTime = 0;
    int lastReportedPlayheadPosition = 0;
    double songTime = 0;
    void startSong();

    int debugNum = 0;
    // Null once set-up has consumed them.
    std::unique_ptr<std::map<std::string, bool>> noteTypeMap;
    std::unique_ptr<std::map<std::string, bool>> eventPushedMap;

    void generateSong(const std::string& dataPath);
    void eventPushed(const talvi::Dynamic& event);
    double eventNoteEarlyTrigger(const talvi::Dynamic& event);
    static int sortByShit(const Ptr<Note>& a, const Ptr<Note>& b);
    int sortByTime(const talvi::Dynamic& a, const talvi::Dynamic& b);
    void generateStaticArrows(int player);
    void openSubState(std::shared_ptr<FlxSubState> sub) override;
    void closeSubState() override;
    void onFocus() override;
    void onFocusLost() override;
    void resyncVocals();

    bool paused = false;
    bool startedCountdown = false;
    bool canPause = true;
    double limoSpeed = 0;
    void update(double elapsed) override;

    bool isDead = false;
    bool doDeathCheck(bool skipHealthCheck = false);
    void checkEventNote();
    bool getControl(const std::string& key);
    // Values are texts; an absent one (null) reaches the scripts as nil and the built-in effects as "".
    void triggerEventNote(const std::string& eventName, const talvi::Dynamic& value1,
                          const talvi::Dynamic& value2);
    void moveCameraSection(int id = 0);

    Ptr<FlxTween> cameraTwn;
    void moveCamera(bool isDad);
    void tweenCamIn();
    void snapCamFollowToPos(double x, double y);
    void finishSong(bool ignoreNoteOffset = false);

    bool transitioning = false;
    bool endSong();

    Ptr<AchievementObject> achievementObj;
    void startAchievement(const std::string& achieve);
    void achievementEnd();
    void KillNotes();

    int totalPlayed = 0;
    double totalNotesHit = 0;
    void popUpScore(const std::shared_ptr<Note>& note);
    void onKeyPress(const talvi::KeyboardEvent& event);
    void onKeyRelease(const talvi::KeyboardEvent& event);
    int getKeyFromEvent(int key);
    void keyShit();
    void noteMiss(const std::shared_ptr<Note>& daNote);
    void noteMissPress(int direction = 1);
    void opponentNoteHit(const std::shared_ptr<Note>& note);
    void goodNoteHit(const std::shared_ptr<Note>& note);
    void spawnNoteSplashOnNote(const std::shared_ptr<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const std::shared_ptr<Note>& note = nullptr);

    bool fastCarCanDrive = true;
    void resetFastCar();
    Ptr<FlxTimer> carTimer;
    void fastCarDrive();
    bool trainMoving = false;
    double trainFrameTiming = 0;
    int trainCars = 8;
    bool trainFinishing = false;
    int trainCooldown = 0;
    void trainStart();
    bool startedMoving = false;
    void updateTrainPos();
    void trainReset();
    void lightningStrikeShit();
    void killHenchmen();
    void resetLimoKill();

    void destroy() override;
    void cancelFadeTween();

    int lastStepHit = -1;
    void stepHit() override;
    int lightningStrikeBeat = 0;
    int lightningOffset = 8;
    int lastBeatHit = -1;
    void beatHit() override;
    void StrumPlayAnim(bool isDad, int id, double time);

    std::string ratingName = "?";
    double ratingPercent = 0;
    std::optional<std::string> ratingFC;
    void RecalculateRating();
    std::optional<std::string> checkForAchievement(const std::vector<std::string>& achievesToCheck = {});

    int curLight = 0;
    int curLightEvent = 0;

    // A cutscene video's file: the mods' .mp4 first, else the video path; none when neither exists.
    static std::optional<std::string> cutsceneVideoPath(const std::string& name);

    // The built-in stages' per-frame work: the half before "onUpdate" and the half after it.
    void stageUpdateBeforeScripts(double elapsed);
    void stageUpdateAfterScripts(double elapsed);

    // Set-up pieces, in the order create runs them (PlayStateSetup.cpp, PlayStateHud.cpp). The stage
    // hooks are filled by the built-in stages.
    void chooseStage();
    // The pictures of the chart's stage, characters and note skins, decoded ahead (PlayStatePrefetch).
    static void prefetchSongImages(const std::string& stage, bool pixelStage);
    void buildStageSprites();
    void layerStage();
    void startGlobalScripts();
    void startStageScript();
    void stageAfterScripts();
    void addCharacters();
    void stageAfterCharacters();
    void loadDialogue();
    void buildStrumLine();
    void buildTimeBar();
    void startTypeScripts();
    void setUpCamera();
    void buildHud();
    void startSongScripts();
    void runIntro();
    // Traces and alerts why the song cannot be played and goes back to the menu.
    void leaveForMenu(const std::string& why);
    // endSong while the song is ending, else the countdown: how every cutscene goes on.
    void startAndEnd();
    // Held for the pixel songs' intro; never added by set-up itself.
    Ptr<DialogueBox> doof;
    // The camera target of the girlfriend, taken before the camera exists.
    FlxPoint camPos;

    // The stage a song plays on when its chart names none.
    static std::string stageForSong(const std::string& formattedSong);
    // Starts decoding the pictures the chart in SONG will load (its stage, characters and note skins),
    // for a screen about to be built for it; quiet (the screen reports what is wrong when it loads).
    static void prefetchChartImages();
    // The girlfriend character a stage gives a chart without "player3".
    static std::string girlfriendForStage(const std::string& stage);

    // Scripts
    std::vector<std::shared_ptr<KovarLua>> luaArray;
    bool preventLuaRemove = false;
    std::shared_ptr<FlxTypedGroup<DebugLuaText>> luaDebugGroup;
    talvi::Dynamic callOnLuas(const std::string& event, const std::vector<talvi::Dynamic>& args);
    // The same with the arguments written in place: no list is made, and none at all without scripts.
    talvi::Dynamic callOnLuas(const std::string& event, std::initializer_list<talvi::Dynamic> args = {});
    talvi::Dynamic callOnLuas(const std::string& event, std::span<const talvi::Dynamic> args);
    void setOnLuas(const std::string& variable, const talvi::Dynamic& value);
    void removeLua(KovarLua* lua);
    void addTextToDebug(const std::string& text);
    void startCharacterLua(const std::string& name);

    // Judging at the moment of a key event, and watchers for tools and tests (no script sees them).
    // The song position at a moment of the application clock: the music's smoothed position then
    // while it plays, else the clock of the countdown (last update's position plus the time since).
    double songPositionAt(double clockSeconds) const;
    // Each judged player hit: the note, its offset (strum time minus the judged position, ms) and
    // the judgement.
    std::function<void(const Note& note, double offset, const std::string& judgement)> onJudged;
    int finishSongCalls = 0; // times the end of the song reached finishSong
    // Tools: when set, each update writes the seconds its steps took, in this order: spawning, the
    // note pass, "onUpdate", chart events, keys, the members' update.
    double* stepTimes = nullptr;

    // End of song, death and pausing (PlayStateFlow.cpp, PlayStateCamera.cpp).
    // Whether a note left in play costs health when the song ends.
    static bool owesForNote(const Note& note, double songLength, double safeZone);
    // The camera target for the player's midpoint on a stage, before the character's own offsets.
    static FlxPoint playerCameraTarget(const FlxPoint& mid, const std::string& stage);

  private:
    // Judges a press of `lane` at song position `at` (Conductor::songPosition holds it meanwhile).
    void pressLane(int lane, double at);
    // The end of the song reached: counted, then finishSong.
    void songFinished();
    // Marked at each update: key events are timed from it. The music is its source once the song
    // starts; before the countdown it stands.
    talvi::SongClock songClock_;
    // The frame's steps around the notes (PlayStateFrame.cpp), in the order update runs them.
    void followCameraStep(double elapsed);
    void refreshScoreText();
    void pulseBotplayText(double elapsed);
    void pauseKey();
    void chartEditorKey();
    void updateIcons(double elapsed);
    void characterEditorKey();
    void songClockStep();
    void zoomReturn(double elapsed);
    void resetKey();
    struct ShownScore {
        bool valid = false;
        int score = 0, misses = 0;
        double percent = 0;
        std::string rating, fc;
    } shownScore_;                           // what the score text shows now
    int shownSeconds_ = -1;                  // what the time text shows now
    bool finishedWithoutMusic_ = false;      // the song's length was reached with no instrumental
    std::vector<talvi::Dynamic> updateArgs_; // "onUpdate" arguments, reused each frame
    std::shared_ptr<RatingPopUp> popUps_;    // the judgement and combo sprites, reused
    void showPopUp(const std::string& judgement);
    // Made and its pictures loaded with the screen.
    void makePopUps();
    std::vector<Ptr<Note>> pressCandidates_, pressTaken_, noteWalk_; // reused each press and frame
    // The argument of "eventEarlyTrigger", asked of the scripts every frame an event waits.
    std::vector<talvi::Dynamic> earlyTriggerArgs_;
    bool earlyTriggerBusy_ = false;

    // The per-note pass of a frame at the rounded scroll speed.
    void updateNotes(double speed);
    // Kills, removes (closing the slot) and destroys a note.
    void retireNote(const Ptr<Note>& note);
    // The note's slot among the members of `notes`, -1 when absent.
    int indexInNotes(const Ptr<Note>& note) const;
    void setVocalsVolume(double v);
    // One tick of the countdown; `remaining` counts down from 4 to 0.
    void countdownTick(int remaining);

    void endWeek(bool validScore);
    void loadNextStorySong();
    // Holds (or lets go of) the timers and tweens an overlay stops.
    void setPlayHeld(bool held);
    std::string presenceState() const;
    double presenceTimeLeft() const;
    void startCamTween(double zoom);
    bool endingSongNow_ = false; // endSong is running
    bool notesCharged_ = false;  // the unplayed notes were charged at the end

    unsigned keyDownListener_ = 0, keyUpListener_ = 0;
    int countdownTick_ = 0;
    double fallbackSongLength_ = 0; // last note or event + 1 s, for a song without instrumental
    // The parts of generateSong (PlayStateNotes.cpp): the vocals and the instrumental (returned), the
    // song's events file, the events in the order they fire.
    std::shared_ptr<FlxSound> loadSongTracks();
    void loadEventsFile();
    void sortEventNotes();
};
