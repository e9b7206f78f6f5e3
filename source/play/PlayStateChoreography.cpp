// Beats and steps of the gameplay screen: the section camera and pulses, the dances, the props that move
// on beats, and the songs' own choreography as tables from step to actions.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "shell/AttachedSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxEase.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"

#include <cmath>
#include <map>

namespace {
using Field = std::shared_ptr<BGSprite> PlayState::*;

bool startsWith(const std::string& s, std::string_view head) {
    return s.rfind(head, 0) == 0;
}
int mod(int a, int b) {
    int m = a % b;
    return m < 0 ? m + b : m;
}

// ---- props on beats --------------------------------------------------------------------------------

void clubFloor(PlayState& p) {
    const int beat = p.curBeat;
    int n;
    if (p.dancefvel == 1)
        n = mod(beat, 5) + 1;
    else if (p.dancefvel == 3)
        n = mod(int(std::floor(beat * 0.25)), 5) + 1;
    else
        n = mod(int(std::floor(beat * 0.5)), 5) + 1;
    if (p.dancef) p.dancef->animation.play("floor" + std::to_string(n));
    if (p.spookers && (p.spookersvel == 1 || mod(beat, 2) == 0)) p.spookers->dance(true);
}

void clubVirus(PlayState& p) {
    clubFloor(p);
    if (!p.selvinevirus) return;
    p.selvinevirus->animation.play("danceleft", true);
    if (mod(p.curBeat, 2) == 0) p.selvinevirus->animation.play("danceright", true);
}

void favelaNight(PlayState& p) {
    if (mod(p.curBeat, 2) == 0) {
        if (p.pemrin && p.pemrstate == 2) p.pemrin->animation.play("idle", true);
        if (p.pemrin && p.pemrstate == 3) p.pemrin->animation.play("dance", true);
        if (p.morsk) p.morsk->dance(true);
    }
    if (p.busao) p.busao->dance(true);
}

void favela(PlayState& p) {
    if (p.morskzinho) p.morskzinho->dance(true);
    favelaNight(p);
}

void limo(PlayState& p) {
    if (!ClientPrefs::lowQuality && p.grpLimoDancers)
        p.grpLimoDancers->forEach([](const std::shared_ptr<BackgroundDancer>& d) { d->dance(); });
    if (FlxG::random.bool_(10) && p.fastCarCanDrive) p.fastCarDrive();
}

void mall(PlayState& p) {
    if (!ClientPrefs::lowQuality && p.upperBoppers) p.upperBoppers->dance(true);
    if (p.heyTimer <= 0 && p.bottomBoppers) p.bottomBoppers->dance(true);
    if (p.santa) p.santa->dance(true);
}

void philly(PlayState& p) {
    if (!p.trainMoving) p.trainCooldown += 1;
    const auto& lights = p.phillyCityLights;
    if (mod(p.curBeat, 4) == 0 && lights && lights->length() > 0) {
        lights->forEach([](const std::shared_ptr<BGSprite>& light) { light->visible = false; });
        // With one window there is nothing else to light.
        p.curLight = lights->length() > 1 ? FlxG::random.int_(0, lights->length() - 1, {p.curLight}) : 0;
        if (auto lit = lights->members[size_t(p.curLight)]) {
            lit->visible = true;
            lit->alpha = 1.0;
        }
    }
    if (mod(p.curBeat, 8) == 4 && FlxG::random.bool_(30) && !p.trainMoving && p.trainCooldown > 8) {
        p.trainCooldown = FlxG::random.int_(-4, 0);
        p.trainStart();
    }
}

void school(PlayState& p) {
    if (!ClientPrefs::lowQuality && p.bgGirls) p.bgGirls->dance();
}

const std::map<std::string, void (*)(PlayState&)>& beatProps() {
    static const std::map<std::string, void (*)(PlayState&)> table = {
        {"baladamedo", clubFloor},
        {"baladamedovirus", clubVirus},
        {"favela", favela},
        {"favelanoite", favelaNight},
        {"limo", limo},
        {"mall", mall},
        {"philly", philly},
        {"school", school},
    };
    return table;
}

// ---- songs by step -----------------------------------------------------------------------------------

struct Action {
    void (*run)(PlayState&, const Action&);
    double v = 0;
    double seconds = 0;
    const char* name = nullptr; // a sound or a property
    Field prop = nullptr;
    EaseFunction ease = nullptr;
    double delay = 0;
};

void runZoom(PlayState& p, const Action& a) {
    p.defaultCamZoom = a.v;
}
void runZoomBy(PlayState& p, const Action& a) {
    p.defaultCamZoom += a.v;
}
void runFlash(PlayState& p, const Action& a) {
    if (p.camGame) p.camGame->flash(uint32_t(a.v), a.seconds);
}
void runSound(PlayState&, const Action& a) {
    FlxG::sound.play(Paths::sound(a.name));
}
// A prop this stage did not build (or a script removed) is skipped.
void runTween(PlayState& p, const Action& a) {
    if (auto s = p.*a.prop)
        FlxTween::tween(s, {{a.name, a.v}}, a.seconds, {.ease = a.ease, .startDelay = a.delay});
}
void runDark(PlayState& p, const Action& a) {
    p.BaladaIsDark = a.v != 0;
}
void runSpeakers(PlayState& p, const Action& a) {
    p.spookersvel = int(a.v);
}
void runFloor(PlayState& p, const Action& a) {
    p.dancefvel = int(a.v);
}
void runScared(PlayState& p, const Action&) {
    p.gfmedo = true;
}
void runStreetState(PlayState& p, const Action& a) {
    p.pemrstate = int(a.v);
}
// The walk back: when it ends the street character stops and stands.
void runStreetStop(PlayState& p, const Action&) {
    if (!p.pemrin) return;
    std::weak_ptr<PlayState> weak = p.self<PlayState>();
    std::weak_ptr<BGSprite> walker = p.pemrin;
    FlxTween::tween(p.pemrin, {{"x", 1080.0}}, 3.8,
                    {.startDelay = 0.1, .onComplete = [weak, walker](FlxTween&) {
                         auto play = weak.lock();
                         auto s = walker.lock();
                         if (!play || !s || play->pemrin != s) return;
                         s->animation.play("stop", true);
                         play->pemrstate = 2;
                     }});
}
void runBusIn(PlayState& p, const Action&) {
    if (!p.busao) return;
    p.busao->y = -45;
    FlxTween::tween(p.busao, {{"x", 230.0}}, 6, {.ease = FlxEase::quartOut});
    FlxTween::tween(p.busao, {{"y", -40.0}}, 6, {.ease = FlxEase::bounceInOut});
}

Action zoom(double v) {
    return {.run = runZoom, .v = v};
}
Action zoomBy(double d) {
    return {.run = runZoomBy, .v = d};
}
Action flash(uint32_t colour, double seconds) {
    return {.run = runFlash, .v = double(colour), .seconds = seconds};
}
Action sound(const char* name) {
    return {.run = runSound, .name = name};
}
Action tween(Field prop, const char* name, double to, double seconds, EaseFunction ease, double delay = 0) {
    return {.run = runTween,
            .v = to,
            .seconds = seconds,
            .name = name,
            .prop = prop,
            .ease = ease,
            .delay = delay};
}
Action dark(bool on) {
    return {.run = runDark, .v = on ? 1.0 : 0.0};
}
Action speakers(int v) {
    return {.run = runSpeakers, .v = double(v)};
}
Action floorSpeed(int v) {
    return {.run = runFloor, .v = double(v)};
}
Action streetState(int v) {
    return {.run = runStreetState, .v = double(v)};
}

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

using Steps = std::map<int, std::vector<Action>>;

struct Song {
    Steps steps{};
    void (*before)(PlayState&) = nullptr; // rules looked at on every step, before the table
    bool afterWalk = false;               // the street character's walk runs before this table
};

void at(Steps& s, std::initializer_list<int> steps, const Action& a) {
    for (int step : steps)
        s[step].push_back(a);
}
void every(Steps& s, int from, int to, int by, const Action& a) {
    for (int step = from; step <= to; step += by)
        s[step].push_back(a);
}

// The opponent's microphone throw, only while the player is winning.
void rapKingRules(PlayState& p) {
    if (p.health < 1) return;
    if (p.curBeat == 728) p.angryDad = true;
    if (p.curStep == 2914) FlxG::sound.play(Paths::sound("micthrow"));
    if (p.curBeat == 729) p.angryDad = false;
    if (p.curBeat > 729 && p.dad) p.dad->playAnim("micend");
}

Song earthquake() {
    Steps s;
    at(s, {1248}, sound("trumbo1"));
    at(s, {1296}, flash(kWhite, 2));
    at(s, {1840}, zoom(0.54));
    at(s, {2064}, sound("trumbo2"));
    at(s, {2088}, zoom(0.58));
    at(s, {2092}, zoom(0.62));
    at(s, {2096}, flash(kWhite, 2));
    at(s, {2096}, zoom(0.48));
    return {s};
}

Song fresher() {
    Steps s;
    at(s, {428, 704}, zoom(0.65));
    at(s, {432}, zoom(0.7));
    at(s, {448, 832, 892}, zoom(0.57));
    return {s};
}

Song reboop() {
    Steps s;
    at(s, {128, 192, 256, 576, 640}, zoom(0.6));
    at(s, {184, 248, 568, 632}, zoom(0.65));
    at(s, {186, 250, 570, 633}, zoom(0.7));
    at(s, {190, 254, 573, 637}, zoom(0.75));
    return {s};
}

Song rapKing() {
    Steps s;
    const std::pair<int, double> zooms[] = {
        {32, 0.6},    {48, 0.62},   {64, 0.57},   {96, 0.6},    {112, 0.62},  {128, 0.57},  {640, 0.57},
        {672, 0.6},   {688, 0.64},  {692, 0.65},  {698, 0.7},   {700, 0.75},  {704, 0.7},   {1088, 0.58},
        {1104, 0.62}, {1120, 0.66}, {1136, 0.6},  {1144, 0.57}, {1152, 0.59}, {1168, 0.62}, {1184, 0.65},
        {1200, 0.7},  {1204, 0.6},  {1208, 0.8},  {1212, 0.57}, {1344, 0.68}, {1408, 0.72}, {1464, 0.78},
        {1600, 0.6},  {1856, 0.6},  {1968, 0.65}, {1976, 0.7},  {1980, 0.75},
    };
    for (const auto& [step, v] : zooms)
        at(s, {step}, zoom(v));
    s[960] = {flash(kWhite, 1.5), dark(true), zoom(0.57)};
    s[1216] = {flash(kWhite, 1.5), zoom(0.65), dark(false)};
    s[1472] = {flash(kBlack, 1.5), dark(true), zoom(0.57)};
    s[1728] = {flash(kWhite, 1.5), dark(false), zoom(0.57)};
    s[1984] = {flash(kWhite, 1.5), dark(true), zoom(0.6)};
    s[2112] = {flash(kWhite, 1.5), dark(false), zoom(0.57)};
    every(s, 2128, 2352, 32, zoom(0.6));
    every(s, 2144, 2368, 32, zoom(0.57));
    return {s, rapKingRules};
}

Song bittersweet() {
    Steps s;
    const auto floorIn = tween(&PlayState::dancef, "alpha", 1, 2.4, FlxEase::expoOut);
    s[1] = {zoom(0.7)};
    s[256] = {floorIn, zoom(0.63), speakers(1)};
    s[336] = {speakers(2)};
    at(s, {668, 732}, zoom(0.75));
    at(s, {672, 736}, zoom(0.63));
    s[1024] = {speakers(2)};
    s[1040] = {speakers(1)};
    s[1056] = {speakers(2), zoom(0.7)};
    s[1296] = {speakers(1), zoom(0.8)};
    at(s, {1300, 1308}, zoom(0.7));
    at(s, {1304}, zoom(0.8));
    at(s, {1312}, zoom(0.63));
    at(s, {2080}, zoom(0.66));
    at(s, {2084}, zoom(0.7));
    return {s};
}

Song nightfall() {
    Steps s;
    s[1] = {tween(&PlayState::dancef, "alpha", 1, 2.4, FlxEase::expoOut)};
    s[640] = {zoom(0.6), speakers(1), floorSpeed(3)};
    s[880] = {zoom(0.65), floorSpeed(2)};
    s[888] = {zoom(0.7)};
    s[896] = {zoom(0.75), floorSpeed(1)};
    s[1152] = {zoom(0.56), speakers(2), floorSpeed(2)};
    s[1664] = {zoom(0.65), speakers(1), floorSpeed(3)};
    s[1920] = {zoom(0.75), floorSpeed(1)};
    s[2176] = {zoom(0.65), floorSpeed(2)};
    s[2432] = {zoom(0.75), floorSpeed(1)};
    s[2688] = {zoom(0.56), speakers(2), floorSpeed(3),
               tween(&PlayState::dancef, "alpha", 0, 3.4, FlxEase::expoIn)};
    return {s};
}

Song virus() {
    Steps s;
    at(s, {512, 1152, 1408}, zoom(0.65));
    at(s, {576, 704, 1024, 1392, 1520}, zoom(0.7));
    at(s, {624, 752}, zoom(0.75));
    at(s, {768, 1536}, zoom(0.63));
    at(s, {1552}, zoom(0.68));
    at(s, {1556}, zoom(0.72));
    return {s};
}

Song shacklesz() {
    Steps s;
    at(s, {636, 898}, zoom(0.7));
    at(s, {640, 1408, 1536}, zoom(0.75));
    at(s, {1272, 1404}, zoom(0.78));
    at(s, {384, 832, 896, 960, 1024, 1088, 1476}, zoom(0.8));
    at(s, {1400}, zoom(0.82));
    at(s, {128, 928, 992, 1018, 1050, 1280}, zoom(0.85));
    at(s, {1082}, zoom(0.9));
    every(s, 1136, 1149, 1, zoomBy(-0.005));
    return {s};
}

Song blam() {
    Steps s;
    s[16] = {streetState(1), tween(&PlayState::pemrin, "x", 2600, 3.8, FlxEase::quartOut), zoom(0.7)};
    const std::pair<int, double> zooms[] = {{32, 0.72},  {48, 0.74},  {64, 0.76},  {80, 0.78},  {96, 0.8},
                                            {112, 0.82}, {116, 0.84}, {120, 0.86}, {124, 0.88}, {128, 0.7},
                                            {386, 0.75}, {512, 0.8},  {624, 0.85}, {628, 0.9},  {632, 0.95},
                                            {636, 1},    {640, 0.7},  {766, 0.75}, {768, 0.8}};
    for (const auto& [step, v] : zooms)
        at(s, {step}, zoom(v));
    s[656] = {{.run = runScared}};
    s[752] = {{.run = runStreetStop}};
    s[1016] = {tween(&PlayState::carrofoda, "x", -600, 2, FlxEase::quartOut)};
    at(s, {1024}, zoom(0.7));
    s[1116] = {tween(&PlayState::morskzinho, "x", -1020, 8, nullptr)};
    at(s, {1152}, zoom(0.75));
    at(s, {1280}, zoom(0.8));
    at(s, {1380, 1396, 1506, 1522}, zoom(0.9));
    at(s, {1382, 1398, 1510, 1526}, zoom(0.8));
    s[1424] = {tween(&PlayState::morsk, "x", -540, 1.4, FlxEase::sineOut)};
    at(s, {1536}, zoom(0.75));
    at(s, {1664, 1728, 1792, 1856}, zoom(0.7));
    at(s, {1712, 1824}, zoom(0.75));
    at(s, {1776, 1920}, zoom(0.8));
    s[1865] = {{.run = runBusIn}};
    s[1904] = {zoom(0.82), streetState(3)};
    every(s, 2008, 2015, 1, zoomBy(-0.002));
    const std::pair<int, double> late[] = {{2016, 0.7},  {2048, 0.75}, {2176, 0.8},  {2304, 0.85},
                                           {2432, 0.75}, {2486, 0.85}, {2496, 0.75}, {2688, 0.7}};
    for (const auto& [step, v] : late)
        at(s, {step}, zoom(v));
    at(s, {2488, 2492}, sound("oops"));
    return {s, nullptr, true};
}

Song loaded() {
    Steps s;
    at(s, {150, 214, 220}, zoom(0.7));
    at(s, {576}, zoom(0.72));
    at(s, {154, 218, 384, 1664}, zoom(0.75));
    at(s, {512}, zoom(0.77));
    at(s, {144, 156, 208, 224, 380, 1596, 1660}, zoom(0.8));
    at(s, {148, 184, 212, 248, 1152, 1408, 1592, 1600, 1656}, zoom(0.85));
    at(s, {128, 192, 288, 320, 368, 696, 766, 832, 896, 1280, 1588, 1652}, zoom(0.9));
    at(s, {312, 354, 374, 640, 704, 768, 864, 1024, 1344, 1568, 1632}, zoom(0.95));
    at(s, {820, 884, 1088, 1376}, zoom(1));
    at(s, {824, 888, 1400}, zoom(1.05));
    at(s, {828, 892}, zoom(1.1));
    return {s, nullptr, true};
}

// Keyed by the exact song name: another letter case is another song.
const std::map<std::string, Song>& songTables() {
    static const std::map<std::string, Song> table = {
        {"Earthquake", earthquake()}, {"Fresher", fresher()},         {"Reboop", reboop()},
        {"Rap-King", rapKing()},      {"Bittersweet", bittersweet()}, {"Nightfall", nightfall()},
        {"Virus", virus()},           {"Shacklesz", shacklesz()},     {"Blam", blam()},
        {"Loaded", loaded()},
    };
    return table;
}

void streetWalk(PlayState& p) {
    if ((PlayState::curStage == "favela" || PlayState::curStage == "favelanoite") && p.pemrstate == 1 &&
        p.pemrin)
        p.pemrin->animation.play("walk");
}
} // namespace

void PlayState::beatHit() {
    MusicBeatState::beatHit();
    if (lastBeatHit >= curBeat) return;

    if (generatedMusic && notes)
        notes->sort(FlxSort::byY<Ptr<Note>>,
                    ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);

    const int sectionIndex = int(std::floor(curStep / 16.0));
    const talvi::Dynamic& sections = SONG.get("notes");
    const bool hasSection = sectionIndex >= 0 && size_t(sectionIndex) < sections.size();
    if (hasSection) {
        const talvi::Dynamic& section = sections[size_t(sectionIndex)];
        if (section.get("changeBPM").asBool()) {
            Conductor::changeBPM(section.get("bpm").asFloat());
            setOnLuas("curBpm", Conductor::bpm);
            setOnLuas("crochet", Conductor::crochet);
            setOnLuas("stepCrochet", Conductor::stepCrochet);
        }
        setOnLuas("mustHitSection", section.get("mustHitSection").asBool());
        setOnLuas("altAnim", section.get("altAnim").asBool());
        setOnLuas("gfSection", section.get("gfSection").asBool());
    }
    if (generatedMusic && hasSection && !endingSong && !isCameraOnForcedPos) moveCameraSection(sectionIndex);

    if (camZooming && camGame && camHUD && camGame->zoom < 1.35 && ClientPrefs::camZooms &&
        mod(curBeat, 4) == 0) {
        camGame->zoom += 0.015;
        camHUD->zoom += 0.03;
    }

    const bool even = mod(curBeat, 2) == 0;
    if (iconP1 && iconP2) {
        const double p1 = even ? 1.1 : 0.9, p2 = even ? 0.9 : 1.1;
        iconP1->scale.set(p1, p1);
        iconP2->scale.set(p2, p2);
        iconP1->updateHitbox();
        iconP2->updateHitbox();
    }

    auto free = [](const Ptr<Character>& c) {
        const auto anim = c->animation.name();
        return !anim.empty() && !startsWith(anim, "sing");
    };
    // A dance interval of 0 never matches a beat; a negative one counts as its size.
    if (gf && gfSpeed != 0 && mod(curBeat, std::abs(gfSpeed)) == 0 && !gf->stunned && free(gf)) gf->dance();
    if (even) {
        if (boyfriend && free(boyfriend)) boyfriend->dance();
        if (dad && free(dad) && !dad->stunned) dad->dance();
    } else if (dad && dad->danceIdle && free(dad) && !startsWith(dad->curCharacter, "gf") && !dad->stunned) {
        dad->dance();
    }

    if (auto props = beatProps().find(curStage); props != beatProps().end()) props->second(*this);

    if (curStage == "spooky" && FlxG::random.bool_(10) && curBeat > lightningStrikeBeat + lightningOffset)
        lightningStrikeShit();

    lastBeatHit = curBeat;
    callOnLuas("onBeatHit", {});
}

void PlayState::stepHit() {
    MusicBeatState::stepHit();

    const double songTimeNow = Conductor::songPosition - Conductor::offset;
    // Without playing music (a song with no instrumental) there is no track to resync to.
    const auto& music = FlxG::sound.music;
    if (music && music->playing() &&
        (std::abs(music->getTime() - songTimeNow) > 20 ||
         (SONG.get("needsVoices").asBool() && vocals && std::abs(vocals->getTime() - songTimeNow) > 20)))
        resyncVocals();

    if (curStep == lastStepHit) return;

    if (songinfo && curStep == 1) FlxTween::tween(songinfo, {{"x", 0.0}}, 2.6, {.ease = FlxEase::expoOut});
    if (songinfo && curStep == 32) {
        // The banner is the tween's own target: a callback without captures allocates nothing.
        FlxTween::tween(songinfo, {{"x", -500.0}}, 2.6,
                        {.ease = FlxEase::expoIn, .onComplete = [](FlxTween& t) {
                             if (auto b =
                                     std::dynamic_pointer_cast<FlxSprite>(static_cast<VarTween&>(t).target()))
                                 b->alpha = 0.0;
                         }});
    }

    auto song = songTables().find(curSong);
    const Song* table = song == songTables().end() ? nullptr : &song->second;
    auto runTable = [&] {
        if (!table) return;
        if (table->before) table->before(*this);
        if (auto actions = table->steps.find(curStep); actions != table->steps.end())
            for (const Action& a : actions->second)
                a.run(*this, a);
    };
    if (table && table->afterWalk) {
        streetWalk(*this);
        runTable();
    } else {
        runTable();
        streetWalk(*this);
    }

    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    callOnLuas("onStepHit", {});
}
