// The globals a host gives its script once, after the file's main chunk has run.
#include "script/KovarLua.h"

#include "content/WeekData.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"

#include <string>

using talvi::Dynamic;

namespace {

// Each row holds a function, not a value, so the statics it reads are looked up when a host is
// built and not at program start. The lambdas capture nothing, which lets them convert to this
// plain pointer.
struct Global {
    const char* name;
    Dynamic (*value)();
};

// SONG is a static, so chart fields can be read without a running gameplay screen, unlike those
// from screen() below.
Dynamic chart(const char* field) {
    return talvi::getField(PlayState::SONG, field);
}
// Fields of the running gameplay screen, by name: a host built without one reads nil.
Dynamic screen(const char* field) {
    return talvi::getField(Dynamic(PlayState::instance.lock()), field);
}

// The length is given just while music plays; music that is loaded but paused or stopped reads 0,
// as does no music at all. The global keeps the value from that moment.
Dynamic songLength() {
    auto& music = FlxG::sound.music;
    return music && music->playing() ? Dynamic(music->length()) : Dynamic(0);
}

// The week's name for the current index, or nil when the index is outside the list: with three
// weeks, 2 gives the last name, while 3 and -1 give nil. "weekRaw" carries the index itself
// without this check.
Dynamic week() {
    int i = PlayState::storyWeek;
    if (i < 0 || size_t(i) >= WeekData::weeksList.size()) return {};
    return WeekData::weeksList[size_t(i)];
}

// Rows are set from top to bottom, and kStrumsAfter counts on their positions: adding or removing
// a row up to "practice" means changing that number too. Fixed values such as 0 for "score" or
// false for "inGameOver" are starting values, and nothing in this table refreshes them later.
const Global kGlobals[] = {
    {"Function_Stop", [] { return Dynamic(KovarLua::stopValue); }},
    {"Function_Continue", [] { return Dynamic(KovarLua::continueValue); }},
    {"luaDebugMode", [] { return Dynamic(false); }},
    {"luaDeprecatedWarnings", [] { return Dynamic(true); }},
    {"inChartEditor", [] { return Dynamic(false); }},
    {"curBpm", [] { return Dynamic(Conductor::bpm); }},
    {"bpm", [] { return chart("bpm"); }},
    {"scrollSpeed", [] { return chart("speed"); }},
    {"crochet", [] { return Dynamic(Conductor::crochet); }},
    {"stepCrochet", [] { return Dynamic(Conductor::stepCrochet); }},
    {"songLength", songLength},
    {"songName", [] { return chart("song"); }},
    {"startedCountdown", [] { return Dynamic(false); }},
    {"isStoryMode", [] { return Dynamic(PlayState::isStoryMode); }},
    {"difficulty", [] { return Dynamic(PlayState::storyDifficulty); }},
    {"weekRaw", [] { return Dynamic(PlayState::storyWeek); }},
    {"week", week},
    {"seenCutscene", [] { return talvi::getClassPath("PlayState", "seenCutscene"); }},
    {"cameraX", [] { return Dynamic(0); }},
    {"cameraY", [] { return Dynamic(0); }},
    {"screenWidth", [] { return Dynamic(FlxG::width); }},
    {"screenHeight", [] { return Dynamic(FlxG::height); }},
    {"curBeat", [] { return Dynamic(0); }},
    {"curStep", [] { return Dynamic(0); }},
    {"score", [] { return Dynamic(0); }},
    {"misses", [] { return Dynamic(0); }},
    {"hits", [] { return Dynamic(0); }},
    {"rating", [] { return Dynamic(0); }},
    {"ratingName", [] { return Dynamic(""); }},
    {"ratingFC", [] { return Dynamic(""); }},
    {"version",
     [] {
         // Read through the class registry by name and trimmed, so blanks or line breaks around
         // the stored text do not reach scripts.
         return Dynamic(
             CoolUtil::trim(talvi::getClassPath("MainMenuState", "talviEngineVersion").asString()));
     }},
    {"inGameOver", [] { return Dynamic(false); }},
    {"mustHitSection", [] { return Dynamic(false); }},
    {"altAnim", [] { return Dynamic(false); }},
    {"gfSection", [] { return Dynamic(false); }},
    {"healthGainMult", [] { return screen("healthGain"); }},
    {"healthLossMult", [] { return screen("healthLoss"); }},
    {"instakillOnMiss", [] { return screen("instakillOnMiss"); }},
    {"botPlay", [] { return screen("cpuControlled"); }},
    {"practice", [] { return screen("practiceMode"); }},
    // 41-56: the receptor positions, set lane by lane below
    {"defaultBoyfriendX", [] { return screen("BF_X"); }},
    {"defaultBoyfriendY", [] { return screen("BF_Y"); }},
    {"defaultOpponentX", [] { return screen("DAD_X"); }},
    {"defaultOpponentY", [] { return screen("DAD_Y"); }},
    {"defaultGirlfriendX", [] { return screen("GF_X"); }},
    {"defaultGirlfriendY", [] { return screen("GF_Y"); }},
    {"boyfriendName", [] { return chart("player1"); }},
    {"dadName", [] { return chart("player2"); }},
    {"gfName", [] { return chart("player3"); }},
    {"downscroll", [] { return Dynamic(ClientPrefs::downScroll); }},
    {"middlescroll", [] { return Dynamic(ClientPrefs::middleScroll); }},
    {"framerate", [] { return Dynamic(ClientPrefs::framerate); }},
    {"ghostTapping", [] { return Dynamic(ClientPrefs::ghostTapping); }},
    {"hideHud", [] { return Dynamic(ClientPrefs::hideHud); }},
    {"timeBarType", [] { return Dynamic(ClientPrefs::timeBarType); }},
    {"scoreZoom", [] { return Dynamic(ClientPrefs::scoreZoom); }},
    {"cameraZoomOnBeat", [] { return Dynamic(ClientPrefs::camZooms); }},
    {"flashingLights", [] { return Dynamic(ClientPrefs::flashing); }},
    {"noteOffset", [] { return Dynamic(ClientPrefs::noteOffset); }},
    {"healthBarAlpha", [] { return Dynamic(ClientPrefs::healthBarAlpha); }},
    {"noResetButton", [] { return Dynamic(ClientPrefs::noReset); }},
    {"lowQuality", [] { return Dynamic(ClientPrefs::lowQuality); }},
};
// A count of rows, not an index: "practice" is the 40th row and sits at index 39.
constexpr size_t kStrumsAfter = 40; // the receptor globals follow "practice"

} // namespace

// Because this runs after the main chunk, values the chunk gave to these names are overwritten: a
// script that sets luaDebugMode to true at its top level has false again by onCreate. The same
// order means the main chunk cannot read these globals yet, so scripts use them from their
// callbacks.
void KovarLua::setGlobals() {
    // Each value is a snapshot taken now. A later change to a preference or to the song's speed
    // does not reach the script through this table; it takes another set().
    for (size_t i = 0; i < std::size(kGlobals); ++i) {
        set(kGlobals[i].name, kGlobals[i].value());
        // i + 1 is the number of rows set so far, so the block below runs once, when i is 39, and
        // the loop then goes on with "defaultBoyfriendX".
        if (i + 1 != kStrumsAfter) continue;
        // Sixteen globals starting at 0, named by base and lane: defaultPlayerStrumX0,
        // defaultPlayerStrumY0, defaultOpponentStrumX0, defaultOpponentStrumY0, then the same four
        // for lane 1, up to lane 3.
        for (int lane = 0; lane < 4; ++lane)
            for (const char* base : {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX",
                                     "defaultOpponentStrumY"})
                set(base + std::to_string(lane), 0);
    }
}
