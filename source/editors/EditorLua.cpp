/*
 * Runs one script file in a sandboxed Lua state and lets it read and change the play-test screen
 * by member name. The file body runs first, then the globals and functions are installed, then
 * onCreate is called, so top-level script code cannot use what is installed here. The registered
 * functions find the screen through a weak reference at each call, and the group helpers treat
 * engine groups and plain lists differently. Events enter through call, which closes the state
 * when limitStops asks for it; from then on call, set and getBool find no state and fall back
 * quietly.
 */
#include "editors/EditorLua.h"

#include "editors/EditorPlayState.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "script/ScriptLimits.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/DiscordClient.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/core/FlxState.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Reflect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"

#include <cctype>

using talvi::Dynamic;

namespace editors {

namespace {
using kovar::Number;
using kovar::Text;
using kovar::typedCall;
using kovar::Whole;

// True only for a live object whose type counts as an engine group; the helpers below index
// everything else directly.
bool isEngineGroup(const Dynamic& v) {
    const talvi::ObjectRef* r = v.refPtr();
    return r && r->type && r->type->is(talvi::TypeGroup) && r->alive();
}

// Gives null for a value that is no object, for a dead object and for an object that is not a
// sprite, so callers need a single test.
std::shared_ptr<FlxSprite> spriteOf(const Dynamic& v) {
    const talvi::ObjectRef* r = v.refPtr();
    if (!r || !r->alive()) return nullptr;
    return std::dynamic_pointer_cast<FlxSprite>(v.asObject<FlxBasic>());
}
} // namespace

int32_t EditorLua::colorFromHex(const std::string& color) {
    const std::string full = color.rfind("0x", 0) == 0 ? color : "0xff" + color;
    uint32_t value = 0;
    // Starts at 2 to skip the "0x" that both forms now have. "00FF00" becomes "0xff00FF00", which
    // is 4278255360 unsigned and -16711936 as the signed result.
    for (size_t i = 2; i < full.size() && std::isxdigit(static_cast<unsigned char>(full[i])); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(full[i])));
        // The character is already lower case, and digits sort before letters, so one comparison
        // separates them: 'f' gives 5 + 10 = 15.
        value = value * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10); // wraps: the low 32 bits
    }
    return int32_t(value);
}

EditorLua::EditorLua(const std::string& path) {
    lua = talvi::LuaState::create(kovar::scriptSandbox());
    auto error = lua->runFile(path);
    kovar::limitStops(*lua, path, "loading", bool(error));
    if (error) {
        talvi::AlertService::current().alert("Error on .LUA script!", *error);
        talvi::trace("Error on .LUA script! " + *error);
        lua.reset();
        return;
    }
    talvi::trace("Lua file loaded succesfully:" + path);
    // Needed before onCreate, because call passes this name to limitStops.
    scriptName_ = path;
    // The cast gives null when the current state is some other screen, and the host is still
    // built.
    lePlayState = std::dynamic_pointer_cast<EditorPlayState>(FlxG::state());
    setGlobals();
    registerFunctions();
    DiscordClient::addLuaCallbacks(*lua);
    call("onCreate", {});
}

EditorLua::~EditorLua() = default;

// Writes the values as they stand when the host is built; a later change of tempo or settings is
// not followed from here.
void EditorLua::setGlobals() {
    const Dynamic& song = PlayState::SONG;
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("inChartEditor", true);
    set("curBpm", Conductor::bpm);
    set("bpm", song.get("bpm"));
    set("scrollSpeed", song.get("speed"));
    set("crochet", Conductor::crochet);
    set("stepCrochet", Conductor::stepCrochet);
    set("songLength", FlxG::sound.music ? FlxG::sound.music->length() : 0.0);
    set("songName", song.get("song"));
    set("screenWidth", FlxG::width);
    set("screenHeight", FlxG::height);
    // Four names times four lanes make sixteen globals, defaultPlayerStrumX0 to
    // defaultOpponentStrumY3, each set to 0.
    for (const char* name :
         {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
        for (int lane = 0; lane < 4; ++lane)
            set(name + std::to_string(lane), 0);
    set("downscroll", ClientPrefs::downScroll);
    set("middlescroll", ClientPrefs::middleScroll);
}

namespace {
// A member of the screen by one name (no path).
Dynamic member(const Dynamic& screen, const std::string& name) {
    return talvi::getField(screen, name);
}

// An engine group is read through its members list, and `variable` is then a field name. In
// anything else an integer `variable` indexes into the element and other values name a field. For
// example ("strumLineNotes", 2, "x") takes the group path, and ("unspawnNotes", 0, "strumTime")
// the list path.
Dynamic getFromGroup(const Dynamic& screen, const std::string& name, int index, const Dynamic& variable) {
    const Dynamic group = member(screen, name);
    if (isEngineGroup(group))
        return talvi::getField(talvi::getIndex(talvi::getField(group, "members"), index),
                               variable.toString());
    const Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) return {};
    if (variable.isInt()) return talvi::getIndex(element, variable.asInt());
    return talvi::getField(element, variable.toString());
}

// Chooses the path exactly as getFromGroup does, so the same name, index and variable address the
// same value. In a plain list a missing element is skipped without an error.
void setInGroup(const Dynamic& screen, const std::string& name, int index, const Dynamic& variable,
                const Dynamic& value) {
    const Dynamic group = member(screen, name);
    if (isEngineGroup(group)) {
        talvi::setField(talvi::getIndex(talvi::getField(group, "members"), index), variable.toString(),
                        value);
        return;
    }
    const Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) return;
    if (variable.isInt())
        talvi::setIndex(element, variable.asInt(), value);
    else
        talvi::setField(element, variable.toString(), value);
}

void removeFrom(const Dynamic& screen, const std::string& name, int index, bool keep) {
    const Dynamic group = member(screen, name);
    if (isEngineGroup(group)) {
        auto g = group.asObject<talvi::GroupBase>();
        // Fetched once and held, because after the removal the index no longer stands for this
        // member.
        auto m = g ? g->memberAt(index) : nullptr;
        if (!m) return;
        const Dynamic element(m);
        // The order is kill, remove, destroy, so the group has let go of the member before it is
        // destroyed. With `keep` set it is only taken out and stays usable.
        if (!keep) talvi::callMethod(element, "kill", {});
        talvi::callMethod(group, "remove", std::vector<Dynamic>{element, true});
        if (!keep) talvi::callMethod(element, "destroy", {});
        return;
    }
    const Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) return;
    // `keep` plays no part for a plain list: the element is taken out without kill or destroy.
    talvi::removeFromField(screen, name, group, element);
}
} // namespace

void EditorLua::registerFunctions() {
    // Looked up again on each call, so a script does not prolong the screen's life. The lambda
    // captures `this`, so the host has to stay alive while its script runs.
    auto screen = [this] { return Dynamic(lePlayState.lock()); };
    auto add = [this](const char* name, talvi::LuaState::Function fn) {
        lua->registerFunction(name, std::move(fn));
    };
    add("getProperty", typedCall([screen](Text path) { return talvi::getPath(screen(), path.value); }));
    add("setProperty",
        typedCall([screen](Text path, Dynamic value) { talvi::setPath(screen(), path.value, value); }));
    add("getPropertyFromGroup", typedCall([screen](Text name, Whole index, Dynamic variable) {
            return getFromGroup(screen(), name.value, index.value, variable);
        }));
    add("setPropertyFromGroup", typedCall([screen](Text name, Whole index, Dynamic variable, Dynamic value) {
            setInGroup(screen(), name.value, index.value, variable, value);
        }));
    add("removeFromGroup", typedCall([screen](Text name, Whole index, bool keep) {
            removeFrom(screen(), name.value, index.value, keep);
        }));
    add("getColorFromHex", typedCall([](Text color) { return Dynamic(colorFromHex(color.value)); }));
    add("setGraphicSize", typedCall([screen](Text name, Whole width, Whole height) {
            if (auto s = spriteOf(member(screen(), name.value))) {
                s->setGraphicSize(width.value, height.value);
                // A new size leaves the hitbox as it was, so it is recomputed right after;
                // scaleObject does the same.
                s->updateHitbox();
            }
        }));
    add("scaleObject", typedCall([screen](Text name, Number x, Number y) {
            if (auto s = spriteOf(member(screen(), name.value))) {
                s->scale.set(x.value, y.value);
                s->updateHitbox();
            }
        }));
    add("updateHitbox", typedCall([screen](Text name) {
            if (auto s = spriteOf(member(screen(), name.value))) s->updateHitbox();
        }));
}

// A failed call does not by itself close the state; that happens only when limitStops returns
// true. The script may still answer its next event.
Dynamic EditorLua::call(const std::string& event, const std::vector<Dynamic>& args) {
    auto state = lua; // outlives a stop() inside its own call
    if (!state) return Function_Continue;
    auto result = state->call(event, args, event == "onCreate" ? kovar::kLoadBudget : kovar::kCallBudget);
    if (kovar::limitStops(*state, scriptName_, event, result.status == talvi::LuaState::CallStatus::Failed))
        stop();
    if (result.status == talvi::LuaState::CallStatus::Ok) return result.value;
    return Function_Continue;
}

void EditorLua::set(const std::string& variable, const Dynamic& data) {
    if (auto state = lua) state->setGlobal(variable, data);
}

bool EditorLua::getBool(const std::string& variable) {
    auto state = lua;
    if (!state) return false;
    const Dynamic v = state->getGlobal(variable);
    // Compares the text form, so a number such as 1 or the text "True" reads false.
    return !v.isNull() && v.toString() == "true";
}

bool EditorLua::resultIsAllowed(lua_State* state, int index) {
    return talvi::lua::hasGameForm(state, index);
}

void EditorLua::stop() {
    // Drops only the host's own reference. A call in progress holds another, so the state lasts
    // until that call returns.
    lua.reset();
}

// The `lua` property shows only whether a state is open, as the text "lua_State" or null; the
// state itself is not handed out.
void EditorLua::registerType(talvi::TypeBuilder<EditorLua>& type) {
    type.name("EditorLua")
        .toString([](const EditorLua&) { return std::string("EditorLua"); })
        .property("lua", [](EditorLua& h) { return h.lua ? Dynamic("lua_State") : Dynamic(); })
        .property("lePlayState", [](EditorLua& h) { return Dynamic(h.lePlayState.lock()); })
        .method("set", &EditorLua::set, talvi::args("variable", "data"))
        .method("call", &EditorLua::call, talvi::args("event", "args"))
        .method("stop", &EditorLua::stop)
        .method("getBool", &EditorLua::getBool, talvi::args("variable"))
        .staticProperty("Function_Stop", [] { return Function_Stop; })
        .staticProperty("Function_Continue", [] { return Function_Continue; });
}

} // namespace editors
