/*
 * Runs one script file in a Lua state of its own and links it to the play screen. The constructor
 * runs the file, sets the globals, registers the host functions and then calls onCreate. Later
 * events pass through callWithin, which notes the running callback, applies a time budget and
 * turns the outcome into a value that isStop and isContinue can judge. A null lua means the script
 * never started or was stopped; calls then answer continue and reads answer false.
 */
#include "script/KovarLua.h"

#include "engine/display/FlxCamera.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/Reflect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "script/ScriptLimits.h"

// Shared by all scripts and changeable by name through registerType, so results are compared with
// these and not with the constants; resetToDefaults undoes such a change.
int KovarLua::stopValue = KovarLua::Function_Stop;
int KovarLua::continueValue = KovarLua::Function_Continue;

void KovarLua::resetToDefaults() {
    stopValue = Function_Stop;
    continueValue = Function_Continue;
}

namespace {
// The number a result reads as; nothing for values that read as no number.
std::optional<double> asNumber(const talvi::Dynamic& v) {
    if (v.isNumber()) return v.asFloat();
    // Booleans take part in the comparison as 1 and 0, so a script's true or false can equal the
    // stop or continue value.
    if (v.isBool()) return v.asBool() ? 1.0 : 0.0;
    return std::nullopt;
}
} // namespace

KovarLua::KovarLua(const std::string& path) {
    // Counts this constructor while it runs, since a script can start another from its own code. A
    // refused script is left with a null lua.
    talvi::LuaNesting nesting;
    if (!nesting.allowed()) {
        talvi::trace("Lua scripts nested deeper than " + std::to_string(talvi::LuaNesting::kMaxNesting) +
                     " levels: " + path + " not started");
        return;
    }
    lua = talvi::LuaState::create(kovar::scriptSandbox());
    auto error = lua->runFile(path);
    kovar::limitStops(*lua, path, "loading", bool(error));
    if (error) {
        talvi::AlertService::current().alert("Error on .LUA script!", *error);
        talvi::trace("Error on .LUA script! " + *error);
        // A file that fails leaves an object without a state, whose later calls do nothing;
        // scriptName is not set either.
        lua.reset();
        return;
    }
    scriptName = path;
    talvi::trace("Lua file loaded succesfully:" + path);
    accessedProps = talvi::Dynamic::object();

    // The file's top-level code has already run by now, so it could not use what setGlobals and
    // registerFunctions provide; onCreate can, which is why it is called last.
    setGlobals();
    if (auto screen = PlayState::instance.lock()) screen->callOnLuas("onLoaded", {});
    registerFunctions();
    // The first callback gets the loading budget, while call and callWith use kCallBudget.
    callWithin("onCreate", {}, kovar::kLoadBudget);
}

KovarLua::~KovarLua() = default;

namespace {
// The callbacks running now, innermost last; the arguments live in the caller's frame meanwhile.
struct RunningCallback {
    const std::string* event;
    std::span<const talvi::Dynamic> args;
};
// One list for all scripts, so inCallback also sees events running in other KovarLua objects.
std::vector<RunningCallback>& runningCallbacks() {
    static std::vector<RunningCallback> running;
    return running;
}
// The destructor takes the entry off however the call ends. Copying is forbidden because a copy
// would pop a second entry.
struct CallbackScope {
    CallbackScope(const std::string& event, std::span<const talvi::Dynamic> args) {
        runningCallbacks().push_back({&event, args});
    }
    ~CallbackScope() { runningCallbacks().pop_back(); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
} // namespace

// Searches all the callbacks in progress, outer ones included, not just the innermost. With
// firstArg given, the first argument must also match as text; a callback without arguments then
// never matches.
bool KovarLua::inCallback(const std::string& event, const std::string* firstArg) {
    for (const auto& r : runningCallbacks()) {
        if (*r.event != event) continue;
        if (!firstArg) return true;
        if (!r.args.empty() && r.args[0].toString() == *firstArg) return true;
    }
    return false;
}

talvi::Dynamic KovarLua::call(const std::string& event, const std::vector<talvi::Dynamic>& args) {
    return callWithin(event, args, kovar::kCallBudget);
}

talvi::Dynamic KovarLua::callWith(const std::string& event, std::span<const talvi::Dynamic> args) {
    return callWithin(event, args, kovar::kCallBudget);
}

// A handler's own value comes back when it ran, and null when it failed, which is neither stop nor
// continue. With no state, or an outcome such as a missing handler, the answer is continueValue,
// so a script that does not handle an event does not hold it up.
talvi::Dynamic KovarLua::callWithin(const std::string& event, std::span<const talvi::Dynamic> args,
                                    std::chrono::milliseconds budget) {
    auto state = lua; // the state outlives a stop() inside its own call
    if (!state) return continueValue;
    auto result = [&] {
        // The scope ends with this lambda, so the event is no longer listed as running when stop()
        // may be called below.
        CallbackScope scope(event, args);
        return state->call(event, args, budget);
    }();
    if (kovar::limitStops(*state, scriptName, event, result.status == talvi::LuaState::CallStatus::Failed))
        stop();
    switch (result.status) {
    case talvi::LuaState::CallStatus::Ok:
        return result.value;
    case talvi::LuaState::CallStatus::Failed:
        return {};
    case talvi::LuaState::CallStatus::Missing:
    case talvi::LuaState::CallStatus::Unsupported:
    case talvi::LuaState::CallStatus::TooDeep:
        break;
    }
    return continueValue;
}

void KovarLua::set(const std::string& variable, const talvi::Dynamic& value) {
    auto state = lua;
    if (!state) return;
    state->setGlobal(variable, value);
    if (kovar::limitStops(*state, scriptName, "setting ", true, variable)) stop();
}

bool KovarLua::getBool(const std::string& variable) {
    auto state = lua;
    if (!state) return false;
    // Compares the text, so the boolean true and the string "true" both count, but the number 1
    // does not.
    bool value = state->getGlobal(variable).toString() == "true";
    if (kovar::limitStops(*state, scriptName, "reading ", true, variable)) stop();
    return value;
}

// A second call returns at once. When it comes from inside the script's own callback, the copy
// held by callWithin keeps the state alive until that call returns.
void KovarLua::stop() {
    if (!lua) return;
    accessedProps = talvi::Dynamic::object();
    if (auto screen = PlayState::instance.lock()) screen->removeLua(this);
    lua.reset();
}

// forceShow gets past luaDebugMode only; a deprecation message still needs luaDeprecatedWarnings.
// Both are globals of the script, and both read as false once it has stopped, so unforced messages
// are then dropped.
void KovarLua::luaTrace(const std::string& text, bool forceShow, bool deprecation) {
    if (!forceShow && !getBool("luaDebugMode")) return;
    if (deprecation && !getBool("luaDeprecatedWarnings")) return;
    if (auto screen = PlayState::instance.lock()) screen->addTextToDebug(text);
    talvi::trace(text);
}

// Gives the game-over screen while the player is dead, otherwise the play screen, or null when
// there is none.
std::shared_ptr<FlxState> KovarLua::getInstance() {
    auto screen = PlayState::instance.lock();
    // By name: the game-over screen lives with the gameplay flow.
    if (screen && screen->isDead)
        return talvi::getClassPath("GameOverSubstate", "instance").asObject<FlxState>();
    return screen;
}

bool KovarLua::resultIsAllowed(lua_State* state, int index) {
    return talvi::lua::hasGameForm(state, index);
}

// A result that reads as no number, null or text for instance, is neither stop nor continue.
bool KovarLua::isStop(const talvi::Dynamic& result) {
    auto n = asNumber(result);
    return n && *n == stopValue;
}

bool KovarLua::isContinue(const talvi::Dynamic& result) {
    auto n = asNumber(result);
    return n && *n == continueValue;
}

// Decides which functions a script gets and in what order they are registered. A new function
// needs its name here as well as a row: registerFunctions passes over a name without a row, and a
// row whose name is not listed is never offered.
const std::vector<std::string>& KovarLua::functionOrder() {
    static const std::vector<std::string> names = {
        "addLuaScript",
        // object properties and groups
        "getProperty", "setProperty", "getPropertyFromGroup", "setPropertyFromGroup", "removeFromGroup",
        "getPropertyFromClass", "setPropertyFromClass", "getObjectOrder", "setObjectOrder",
        // tweens
        "doTweenX", "doTweenY", "doTweenAngle", "doTweenAlpha", "doTweenZoom", "doTweenColor", "noteTweenX",
        "noteTweenY",
        // mouse
        "mouseClicked", "mousePressed", "mouseReleased",
        // tweens and timers
        "noteTweenAngle", "noteTweenAlpha", "cancelTween", "runTimer", "cancelTimer",
        // score, health, colour and keys
        "addScore", "addMisses", "addHits", "setScore", "setMisses", "setHits", "setHealth", "addHealth",
        "getHealth", "getColorFromHex", "keyJustPressed", "keyPressed", "keyReleased",
        // characters, camera, events and song control
        "addCharacterToList", "precacheImage", "precacheSound", "triggerEvent", "startCountdown", "endSong",
        "getSongPosition", "getCharacterX", "setCharacterX", "getCharacterY", "setCharacterY",
        "cameraSetTarget", "cameraShake", "setRatingPercent", "setRatingName", "setRatingFC",
        // mouse position
        "getMouseX", "getMouseY",
        // character animation
        "characterPlayAnim", "characterDance",
        // sprites
        "makeLuaSprite", "makeAnimatedLuaSprite", "makeGraphic", "addAnimationByPrefix",
        "addAnimationByIndices", "objectPlayAnimation", "setScrollFactor", "addLuaSprite", "setGraphicSize",
        "scaleObject", "updateHitbox", "removeLuaSprite", "setObjectCamera", "setBlendMode",
        // dialogue, video, music and sounds
        "startDialogue", "startVideo", "playMusic", "playSound", "stopSound", "pauseSound", "resumeSound",
        "soundFadeIn", "soundFadeOut", "soundFadeCancel", "getSoundVolume", "setSoundVolume", "getSoundTime",
        "setSoundTime",
        // messages, closing, presence
        "debugPrint", "close", "changePresence",
        // older sprite names
        "luaSpriteMakeGraphic", "luaSpriteAddAnimationByPrefix", "luaSpriteAddAnimationByIndices",
        "luaSpritePlayAnimation", "setLuaSpriteCamera", "setLuaSpriteScrollFactor", "scaleLuaSprite",
        "getPropertyLuaSprite", "setPropertyLuaSprite",
        // music fades
        "musicFadeIn", "musicFadeOut"};
    return names;
}

// The lambda holds a bare this, so the object must outlive any call its state makes into a host
// function.
void KovarLua::registerFunction(const std::string& name, Function run) {
    if (!lua) return;
    lua->registerFunction(name,
                          [this, run](std::span<const talvi::Dynamic> args) { return run(*this, args); });
}

void KovarLua::registerFunctions() {
    // Built once, when the first script registers, and shared by the later ones. The rows
    // therefore hold no script of their own; registerFunction passes the calling one in.
    static const kovar::Rows rows = [] {
        kovar::Rows r;
        kovar::addControlRows(r);
        kovar::addPropertyRows(r);
        kovar::addTweenRows(r);
        kovar::addScoreRows(r);
        kovar::addGameplayRows(r);
        kovar::addSpriteRows(r);
        kovar::addMediaRows(r);
        return r;
    }();
    for (const auto& name : functionOrder())
        if (auto it = rows.find(name); it != rows.end()) registerFunction(name, it->second);
}

void KovarLua::registerType(talvi::TypeBuilder<KovarLua>& type) {
    // Through this table lua reads only as a marker, the text "lua_State" while a state is loaded
    // and null otherwise; the pointer itself is not handed out.
    type.name("KovarLua")
        .toString([](const KovarLua&) { return std::string("KovarLua"); })
        .property("lua", [](KovarLua& h) { return h.lua ? talvi::Dynamic("lua_State") : talvi::Dynamic(); })
        .field("scriptName", &KovarLua::scriptName)
        .field("gonnaClose", &KovarLua::gonnaClose)
        .field("accessedProps", &KovarLua::accessedProps)
        .method("set", &KovarLua::set, talvi::args("variable", "data"))
        .method("call", &KovarLua::call, talvi::args("event", "args"))
        .method("stop", &KovarLua::stop)
        .method("getBool", &KovarLua::getBool, talvi::args("variable"))
        .method("luaTrace", &KovarLua::luaTrace, talvi::args("text", "forceShow", "deprecation"),
                talvi::defaults(false, false))
        .method("getGroupStuff", talvi::kinds<talvi::Dynamic, kovar::Text>(&getGroupStuff))
        .method("setGroupStuff", talvi::kinds<talvi::Dynamic, kovar::Text, talvi::Dynamic>(&setGroupStuff))
        .method("cameraFromString", talvi::kinds<kovar::Text>(&cameraFromString))
        // By name the state is the host's own: true when the value at that stack place has a game form.
        .method("resultIsAllowed",
                [](KovarLua& h, std::span<const talvi::Dynamic> a) {
                    // Without a loaded state the answer is false, and the tests run in this order
                    // so that raw() is not reached through a null lua.
                    return talvi::Dynamic(h.lua && h.lua->raw() &&
                                          resultIsAllowed(h.lua->raw(), kovar::whole(a, 1)));
                })
        .method("tweenShit", talvi::kinds<kovar::Text, kovar::Text>(&KovarLua::tweenShit))
        .method("cancelTween", talvi::kinds<kovar::Text>(&cancelTween))
        .method("cancelTimer", talvi::kinds<kovar::Text>(&cancelTimer))
        .method("resetSpriteTag", talvi::kinds<kovar::Text>(&resetSpriteTag))
        .method("getInstance", talvi::kinds<>(&getInstance))
        .staticField("Function_Stop", &stopValue)
        .staticField("Function_Continue", &continueValue);
}
