// By-name surface of the core classes.
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxObject.h"
#include "engine/core/FlxSubState.h"
#include "engine/dyn/Reflect.h"

namespace {
std::vector<FlxG::Extension>& extensions() {
    static std::vector<FlxG::Extension> e;
    return e;
}
} // namespace

void FlxG::addReflectionExtension(Extension ext) { extensions().push_back(std::move(ext)); }

void FlxPoint::registerType(talvi::TypeBuilder<FlxPoint>& t) {
    t.name("flixel.math.FlxPoint").field("x", &FlxPoint::x).field("y", &FlxPoint::y).method("set", &FlxPoint::set);
}

void FlxRect::registerType(talvi::TypeBuilder<FlxRect>& t) {
    t.name("flixel.math.FlxRect")
        .field("x", &FlxRect::x)
        .field("y", &FlxRect::y)
        .field("width", &FlxRect::width)
        .field("height", &FlxRect::height);
}

void FlxBasic::registerType(talvi::TypeBuilder<FlxBasic>& t) {
    t.name("flixel.FlxBasic")
        .flags(talvi::TypeBasic)
        .field("ID", &FlxBasic::ID)
        .field("active", &FlxBasic::active)
        .field("visible", &FlxBasic::visible)
        .field("alive", &FlxBasic::alive)
        .field("exists", &FlxBasic::exists)
        .method("kill", &FlxBasic::kill)
        .method("revive", &FlxBasic::revive)
        .method("destroy", &FlxBasic::destroy);
}

void FlxObject::registerType(talvi::TypeBuilder<FlxObject>& t) {
    t.name("flixel.FlxObject")
        .flags(talvi::TypeObject)
        .field("x", &FlxObject::x)
        .field("y", &FlxObject::y)
        .field("width", &FlxObject::width)
        .field("height", &FlxObject::height)
        .field("angle", &FlxObject::angle)
        .field("angularVelocity", &FlxObject::angularVelocity)
        .field("velocity", &FlxObject::velocity)
        .field("acceleration", &FlxObject::acceleration)
        .field("drag", &FlxObject::drag)
        .field("maxVelocity", &FlxObject::maxVelocity)
        .field("scrollFactor", &FlxObject::scrollFactor)
        .field("moves", &FlxObject::moves)
        .field("immovable", &FlxObject::immovable)
        .method("setPosition", &FlxObject::setPosition)
        .method("setSize", &FlxObject::setSize);
}

void FlxState::registerType(talvi::TypeBuilder<FlxState>& t) {
    t.name("flixel.FlxState")
        .flags(talvi::TypeGroup)
        .field("members", &FlxState::members)
        .property("length", &FlxState::length)
        .field("persistentUpdate", &FlxState::persistentUpdate)
        .field("persistentDraw", &FlxState::persistentDraw)
        .field("destroySubStates", &FlxState::destroySubStates)
        .field("bgColor", &FlxState::bgColor)
        .field("subState", &FlxState::subState)
        .method("add",
                [](FlxState& s, std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
                    if (args.empty()) return {};
                    auto obj = args[0].asObject<FlxBasic>();
                    if (obj) s.add(obj);
                    return args[0];
                })
        .method("remove",
                [](FlxState& s, std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
                    if (args.empty()) return {};
                    auto obj = args[0].asObject<FlxBasic>();
                    if (obj) s.remove(obj, args.size() > 1 && args[1].asBool());
                    return args[0];
                })
        .method("closeSubState", &FlxState::closeSubState);
}

void FlxSubState::registerType(talvi::TypeBuilder<FlxSubState>& t) {
    t.name("flixel.FlxSubState").method("close", &FlxSubState::close);
}

void FlxG::registerType(talvi::TypeBuilder<FlxG>& t) {
    t.name("flixel.FlxG")
        .staticField("width", &FlxG::width)
        .staticField("height", &FlxG::height)
        .staticField("elapsed", &FlxG::elapsed)
        .staticField("maxElapsed", &FlxG::maxElapsed)
        .staticField("fixedTimestep", &FlxG::fixedTimestep)
        .staticField("autoPause", &FlxG::autoPause)
        .staticField("timeScale", &FlxG::timeScale)
        .staticProperty("updateFramerate", &FlxG::getUpdateFramerate, &FlxG::setUpdateFramerate)
        .staticProperty("drawFramerate", &FlxG::getDrawFramerate, &FlxG::setDrawFramerate)
        .staticProperty("fullscreen", &FlxG::fullscreen, &FlxG::setFullscreen)
        .staticProperty("state", &FlxG::state)
        .staticMethod("resetState", &FlxG::resetState);
    for (auto& ext : extensions()) ext(t);
}

namespace {
void registerCoreClasses() {
    talvi::registerClass<FlxG>("flixel.FlxG");
    talvi::registerClass<FlxBasic>("flixel.FlxBasic");
    talvi::registerClass<FlxObject>("flixel.FlxObject");
    talvi::registerClass<FlxState>("flixel.FlxState");
    talvi::registerClass<FlxSubState>("flixel.FlxSubState");
}
// The core is linked into every program that has a game, so this registrar is always present.
const bool registered = (talvi::addTypeRegistrar(&registerCoreClasses), true);
} // namespace
