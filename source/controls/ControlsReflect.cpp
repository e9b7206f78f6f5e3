#include "controls/Controls.h"

#include "controls/ControlsFields.h"
#include "controls/InputMapByName.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxKey.h"
#include "shell/ClientPrefs.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using talvi::controls::fields;
using Action = Controls::Action;
using Codes = Controls::Codes;

// ---- By-name access ------------------------------------------------------------------------------

using talvi::arg;
using talvi::Dynamic;
using talvi::ReflectError;
using Args = std::span<const Dynamic>;

namespace {

const char* schemeName(KeyboardScheme::Kind k) {
    switch (k) {
    case KeyboardScheme::Kind::Solo:
        return "Solo";
    case KeyboardScheme::Kind::Duo:
        return "Duo";
    case KeyboardScheme::Kind::None:
        return "None";
    case KeyboardScheme::Kind::Custom:
        return "Custom";
    }
    return "None";
}

Control argControl(Args args, size_t i) {
    Control c{};
    if (!talvi::DynConvert<Control>::from(arg(args, i), c))
        throw ReflectError("not a Control: " + arg(args, i).toString());
    return c;
}

Codes argCodes(Args args, size_t i) {
    Codes out;
    if (!talvi::DynConvert<Codes>::from(arg(args, i), out))
        throw ReflectError("not a list of codes: " + arg(args, i).toString());
    return out;
}

std::optional<int> argOptionalCode(Args args, size_t i) {
    const Dynamic& v = arg(args, i);
    if (v.isNullish()) return std::nullopt;
    return v.asInt();
}

Device argDevice(Args args, size_t i) {
    Device d;
    if (!talvi::DynConvert<Device>::from(arg(args, i), d))
        throw ReflectError("not a Device: " + arg(args, i).toString());
    return d;
}

std::optional<Device> argOptionalDevice(Args args, size_t i) {
    if (arg(args, i).isNullish()) return std::nullopt;
    return argDevice(args, i);
}

KeyboardScheme argScheme(Args args, size_t i, KeyboardScheme def) {
    if (arg(args, i).isNullish()) return def;
    KeyboardScheme s;
    if (!talvi::DynConvert<KeyboardScheme>::from(arg(args, i), s))
        throw ReflectError("not a KeyboardScheme: " + arg(args, i).toString());
    return s;
}

Action argAction(Args args, size_t i) {
    auto a = talvi::inputmap::objectOf<FlxActionDigital>(arg(args, i));
    if (!a) throw ReflectError("not an action: " + arg(args, i).toString());
    return a;
}

std::shared_ptr<FlxActionInput> argInput(Args args, size_t i) {
    auto a = talvi::inputmap::objectOf<FlxActionInput>(arg(args, i));
    if (!a) throw ReflectError("not an action input: " + arg(args, i).toString());
    return a;
}

std::shared_ptr<Controls> argControls(Args args, size_t i) {
    auto c = arg(args, i).asObject<Controls>();
    if (!c) throw ReflectError("not a Controls: " + arg(args, i).toString());
    return c;
}

// A button map by name: a record from control name (or index) to a list of button codes.
Controls::ButtonMap argButtonMap(Args args, size_t i) {
    Controls::ButtonMap map;
    const Dynamic& v = arg(args, i);
    for (auto& [key, buttons] : v.members()) {
        Dynamic k = key;
        if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) k = std::stoi(key);
        const Dynamic pair[] = {k, buttons};
        map[argControl(pair, 0)] = argCodes(pair, 1);
    }
    return map;
}

// The registry's view of the Control enum: one static per constructor.
struct ControlEnum {
    static void registerType(talvi::TypeBuilder<ControlEnum>& type) {
        type.name("Control");
        for (auto c : talvi::allControls)
            type.staticProperty(std::string(talvi::controlName(c)), [c] { return static_cast<int>(c); });
    }
};

struct KeyboardSchemeEnum {
    static void registerType(talvi::TypeBuilder<KeyboardSchemeEnum>& type) {
        type.name("KeyboardScheme")
            .staticProperty("Solo",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Solo); })
            .staticProperty("None",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::None); })
            .staticProperty("Custom",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Custom); })
            .staticMethod("Duo", [](Args args) -> Dynamic {
                if (args.size() != 1) throw ReflectError("KeyboardScheme.Duo takes one argument");
                return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Duo(args[0].asBool()));
            });
    }
};

struct DeviceEnum {
    static void registerType(talvi::TypeBuilder<DeviceEnum>& type) {
        type.name("Device")
            .staticProperty("Keys", [] { return talvi::DynConvert<Device>::to(Device::Keys); })
            .staticMethod("Gamepad", [](Args args) -> Dynamic {
                if (args.size() != 1) throw ReflectError("Device.Gamepad takes one argument");
                return talvi::DynConvert<Device>::to(Device::Gamepad(args[0].asInt()));
            });
    }
};

} // namespace

void registerControlsClasses() {
    talvi::registerClass<ControlEnum>("Control");
    talvi::registerClass<KeyboardSchemeEnum>("KeyboardScheme");
    talvi::registerClass<DeviceEnum>("Device");
    talvi::registerClass<Controls>("Controls");
}

bool talvi::DynConvert<Control>::from(const Dynamic& v, Control& out) {
    if (v.isString()) {
        auto c = talvi::controlFromName(v.asString());
        if (c) out = *c;
        return c.has_value();
    }
    if (!v.isNumber()) return false;
    const int n = v.asInt();
    if (n < 0 || n >= static_cast<int>(talvi::allControls.size())) return false;
    out = static_cast<Control>(n);
    return true;
}

Dynamic talvi::DynConvert<KeyboardScheme>::to(const KeyboardScheme& v) {
    Dynamic d = Dynamic::object({{"name", schemeName(v.kind)}, {"index", v.index()}});
    if (v.kind == KeyboardScheme::Kind::Duo) d["first"] = v.first;
    return d;
}

bool talvi::DynConvert<KeyboardScheme>::from(const Dynamic& v, KeyboardScheme& out) {
    int index = -1;
    bool first = false;
    if (v.isObject()) {
        index = v.get("index", -1).asInt(-1);
        first = v.get("first").asBool();
    } else if (v.isNumber()) {
        index = v.asInt();
    } else if (v.isString()) {
        for (int i = 0; i < 4; ++i)
            if (v.asString() == schemeName(static_cast<KeyboardScheme::Kind>(i))) index = i;
    }
    if (index < 0 || index > 3) return false;
    out = KeyboardScheme{static_cast<KeyboardScheme::Kind>(index), index == 1 && first};
    return true;
}

Dynamic talvi::DynConvert<Device>::to(const Device& v) {
    if (v.kind == Device::Kind::Keys) return Dynamic::object({{"name", "Keys"}, {"index", 0}});
    return Dynamic::object({{"name", "Gamepad"}, {"index", 1}, {"id", v.id}});
}

bool talvi::DynConvert<Device>::from(const Dynamic& v, Device& out) {
    int index = -1, id = 0;
    if (v.isObject()) {
        index = v.get("index", -1).asInt(-1);
        id = v.get("id").asInt();
    } else if (v.isNumber()) {
        index = v.asInt();
    } else if (v.isString()) {
        index = v.asString() == "Keys" ? 0 : v.asString() == "Gamepad" ? 1 : -1;
    }
    if (index == 0)
        out = Device::Keys;
    else if (index == 1)
        out = Device::Gamepad(id);
    else
        return false;
    return true;
}

void Controls::registerType(talvi::TypeBuilder<Controls>& type) {
    type.name("Controls");
    for (auto& f : fields) {
        auto member = f.field;
        type.property(
            f.fieldName, [member](Controls& c) { return Dynamic(c.*member); },
            [member, name = std::string(f.fieldName)](Controls& c, const Dynamic& v) {
                auto action = talvi::inputmap::objectOf<FlxActionDigital>(v);
                if (!action) throw ReflectError("cannot store " + v.toString() + " in field " + name);
                c.*member = std::move(action);
            });
    }
    type.property(
            "byName",
            [](Controls& c) {
                Dynamic d = Dynamic::object();
                for (auto& [name, action] : c.byName)
                    d[name] = Dynamic(action);
                return d;
            },
            [](Controls& c, const Dynamic& v) {
                if (!v.isObject()) throw ReflectError("byName takes a record of actions");
                std::map<std::string, Action> next;
                for (auto& [name, action] : v.members())
                    if (auto a = talvi::inputmap::objectOf<FlxActionDigital>(action)) next[name] = a;
                c.byName = std::move(next);
            })
        .field("gamepadsAdded", &Controls::gamepadsAdded)
        .field("keyboardScheme", &Controls::keyboardScheme);

    type.property("UI_UP", &Controls::UI_UP)
        .property("UI_LEFT", &Controls::UI_LEFT)
        .property("UI_RIGHT", &Controls::UI_RIGHT)
        .property("UI_DOWN", &Controls::UI_DOWN)
        .property("UI_UP_P", &Controls::UI_UP_P)
        .property("UI_LEFT_P", &Controls::UI_LEFT_P)
        .property("UI_RIGHT_P", &Controls::UI_RIGHT_P)
        .property("UI_DOWN_P", &Controls::UI_DOWN_P)
        .property("UI_UP_R", &Controls::UI_UP_R)
        .property("UI_LEFT_R", &Controls::UI_LEFT_R)
        .property("UI_RIGHT_R", &Controls::UI_RIGHT_R)
        .property("UI_DOWN_R", &Controls::UI_DOWN_R)
        .property("NOTE_UP", &Controls::NOTE_UP)
        .property("NOTE_LEFT", &Controls::NOTE_LEFT)
        .property("NOTE_RIGHT", &Controls::NOTE_RIGHT)
        .property("NOTE_DOWN", &Controls::NOTE_DOWN)
        .property("NOTE_UP_P", &Controls::NOTE_UP_P)
        .property("NOTE_LEFT_P", &Controls::NOTE_LEFT_P)
        .property("NOTE_RIGHT_P", &Controls::NOTE_RIGHT_P)
        .property("NOTE_DOWN_P", &Controls::NOTE_DOWN_P)
        .property("NOTE_UP_R", &Controls::NOTE_UP_R)
        .property("NOTE_LEFT_R", &Controls::NOTE_LEFT_R)
        .property("NOTE_RIGHT_R", &Controls::NOTE_RIGHT_R)
        .property("NOTE_DOWN_R", &Controls::NOTE_DOWN_R)
        .property("ACCEPT", &Controls::ACCEPT)
        .property("BACK", &Controls::BACK)
        .property("PAUSE", &Controls::PAUSE)
        .property("RESET", &Controls::RESET);

    using C = Controls;
    type.method("checkByName", [](C& c, Args a) -> Dynamic { return c.checkByName(arg(a, 0).asString()); })
        .method("getActionFromControl",
                [](C& c, Args a) -> Dynamic { return Dynamic(c.getActionFromControl(argControl(a, 0))); })
        .method("forEachBound",
                [](C& c, Args a) -> Dynamic {
                    const Dynamic& f = arg(a, 1);
                    if (!f.isFunction()) throw ReflectError("forEachBound needs a function");
                    c.forEachBound(argControl(a, 0), [&](const Action& action, int trigger) {
                        f.call({Dynamic(action), trigger});
                    });
                    return {};
                })
        .method("bindKeys",
                [](C& c, Args a) -> Dynamic {
                    c.bindKeys(argControl(a, 0), argCodes(a, 1));
                    return {};
                })
        .method("unbindKeys",
                [](C& c, Args a) -> Dynamic {
                    c.unbindKeys(argControl(a, 0), argCodes(a, 1));
                    return {};
                })
        .method("removeKeyboard", &C::removeKeyboard)
        .method("mergeKeyboardScheme",
                [](C& c, Args a) -> Dynamic {
                    c.mergeKeyboardScheme(argScheme(a, 0, KeyboardScheme::None));
                    return {};
                })
        .method("setKeyboardScheme",
                [](C& c, Args a) -> Dynamic {
                    // A missing or null reset counts as true.
                    c.setKeyboardScheme(argScheme(a, 0, KeyboardScheme::None),
                                        arg(a, 1).isNullish() || arg(a, 1).asBool());
                    return {};
                })
        .method("update", &C::update)
        .method("addDefaultGamepad", &C::addDefaultGamepad)
        .method("addGamepad",
                [](C& c, Args a) -> Dynamic {
                    c.addGamepad(arg(a, 0).asInt(), argButtonMap(a, 1));
                    return {};
                })
        .method("addGamepadLiteral",
                [](C& c, Args a) -> Dynamic {
                    c.addGamepadLiteral(arg(a, 0).asInt(), argButtonMap(a, 1));
                    return {};
                })
        .method("bindButtons",
                [](C& c, Args a) -> Dynamic {
                    c.bindButtons(argControl(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                    return {};
                })
        .method("unbindButtons",
                [](C& c, Args a) -> Dynamic {
                    c.unbindButtons(argControl(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                    return {};
                })
        .method("removeGamepad",
                [](C& c, Args a) -> Dynamic {
                    c.removeGamepad(arg(a, 0).isNullish() ? ALL_GAMEPADS : arg(a, 0).asInt());
                    return {};
                })
        .method("removeDevice",
                [](C& c, Args a) -> Dynamic {
                    c.removeDevice(argDevice(a, 0));
                    return {};
                })
        .method("getInputsFor",
                [](C& c, Args a) -> Dynamic {
                    Codes codes = c.getInputsFor(argControl(a, 0), argDevice(a, 1));
                    Dynamic list = arg(a, 2).isArray() ? arg(a, 2) : Dynamic::array();
                    for (int code : codes)
                        list.push(code);
                    return list;
                })
        .method("replaceBinding",
                [](C& c, Args a) -> Dynamic {
                    c.replaceBinding(argControl(a, 0), argDevice(a, 1), argOptionalCode(a, 2),
                                     argOptionalCode(a, 3));
                    return {};
                })
        .method("copyFrom",
                [](C& c, Args a) -> Dynamic {
                    c.copyFrom(*argControls(a, 0), argOptionalDevice(a, 1));
                    return {};
                })
        .method("copyTo",
                [](C& c, Args a) -> Dynamic {
                    c.copyTo(*argControls(a, 0), argOptionalDevice(a, 1));
                    return {};
                })
        .method("getDialogueName", [](C& c, Args a) -> Dynamic { return c.getDialogueName(argAction(a, 0)); })
        .method("getDialogueNameFromToken",
                [](C& c, Args a) -> Dynamic { return c.getDialogueNameFromToken(arg(a, 0).asString()); });

    type.staticMethod("new",
                      [](Args a) -> Dynamic {
                          return talvi::inputmap::keepCreated(std::make_shared<Controls>(
                              arg(a, 0).asString(), argScheme(a, 1, KeyboardScheme::None)));
                      })
        .staticMethod("init", &Controls::init)
        .staticMethod("addKeys",
                      [](Args a) -> Dynamic {
                          addKeys(argAction(a, 0), argCodes(a, 1), arg(a, 2).asInt());
                          return {};
                      })
        .staticMethod("removeKeys",
                      [](Args a) -> Dynamic {
                          removeKeys(argAction(a, 0), argCodes(a, 1));
                          return {};
                      })
        .staticMethod("addButtons",
                      [](Args a) -> Dynamic {
                          addButtons(argAction(a, 0), argCodes(a, 1), arg(a, 2).asInt(), arg(a, 3).asInt());
                          return {};
                      })
        .staticMethod("removeButtons",
                      [](Args a) -> Dynamic {
                          removeButtons(argAction(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                          return {};
                      })
        .staticMethod("isDevice",
                      [](Args a) -> Dynamic { return isDevice(*argInput(a, 0), argDevice(a, 1)); })
        .staticMethod("isGamepad",
                      [](Args a) -> Dynamic { return isGamepad(*argInput(a, 0), arg(a, 1).asInt()); });
}
