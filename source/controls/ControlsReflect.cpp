/*
 * Opens the input map to access by name: it converts controls, schemes and devices to and from
 * Dynamic values and describes their classes to the type registry. registerControlsClasses is the
 * way in, and the registerType functions list what each class offers. Arguments of a call by name
 * pass through argument kinds, whose read functions give a C++ value or throw ReflectError, before
 * the method runs. DynConvert::from instead returns false for a misfit and leaves its output
 * untouched.
 */
#include "controls/Controls.h"

#include "controls/ControlsFields.h"
#include "controls/InputMapByName.h"
#include "engine/dyn/ArgKinds.h"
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

// The KeyboardScheme reader compares text with these same names, so a changed spelling alters what
// is accepted as well as what is written. The last return serves only values outside the
// enumeration.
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

// The parameter kinds of the rows below: what does not fit is refused with "not a Control: ..." and
// the like.
constexpr char aControl[] = "a Control", aCodeList[] = "a list of codes", aDevice[] = "a Device",
               aScheme[] = "a KeyboardScheme";
using ControlArg = talvi::argkind::Strict<Control, aControl>;
using CodesArg = talvi::argkind::Strict<Codes, aCodeList>;
using DeviceArg = talvi::argkind::Strict<Device, aDevice>;
using MaybeDevice = talvi::argkind::Maybe<DeviceArg>;
using MaybeCode = talvi::argkind::Maybe<talvi::argkind::Int>;
// A missing or null scheme is None.
using SchemeArg =
    talvi::argkind::NullOr<talvi::argkind::Strict<KeyboardScheme, aScheme>, &KeyboardScheme::None>;
using talvi::argkind::Int;
using talvi::argkind::Text;

// The engine object behind a reference, also of a class that registers no type (actions, inputs).
template <class T, const char* What> struct ObjectArg {
    // A null from objectOf becomes an error that names the expected kind and the value, so a
    // returned pointer is never null.
    static std::shared_ptr<T> read(const Dynamic& v) {
        auto a = talvi::inputmap::objectOf<T>(v);
        if (!a) throw ReflectError(std::string("not ") + What + ": " + v.toString());
        return a;
    }
};
constexpr char anAction[] = "an action", anInput[] = "an action input";
using ActionArg = ObjectArg<FlxActionDigital, anAction>;
using InputArg = ObjectArg<FlxActionInput, anInput>;

// Reads the other set for copyFrom and copyTo. Null is refused because both methods take a
// reference and need a real object.
struct ControlsArg {
    static std::shared_ptr<Controls> read(const Dynamic& v) {
        auto c = v.asObject<Controls>();
        if (!c) throw ReflectError("not a Controls: " + v.toString());
        return c;
    }
};

// A button map by name: a record from control name (or index) to a list of button codes.
struct ButtonMapArg {
    static Controls::ButtonMap read(const Dynamic& v) {
        Controls::ButtonMap map;
        for (auto& [key, buttons] : v.members()) {
            Dynamic k = key;
            // Record keys are text, and the Control reader takes text only as a constructor name.
            // A key that starts with a digit is therefore made a number first: "9" becomes 9 and
            // means ACCEPT, while "ACCEPT" stays text.
            if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) k = std::stoi(key);
            // Both spellings of a control land on one entry, where the one read later replaces the
            // buttons of the other.
            map[ControlArg::read(k)] = CodesArg::read(buttons);
        }
        return map;
    }
};

// The registry's view of the Control enum: one static per constructor.
struct ControlEnum {
    static void registerType(talvi::TypeBuilder<ControlEnum>& type) {
        type.name("Control");
        // Each constructor reads as its plain index, so Control.PAUSE is 11. The getter captures c
        // by value because it outlives the loop.
        for (auto c : talvi::allControls)
            type.staticProperty(std::string(talvi::controlName(c)), [c] { return static_cast<int>(c); });
    }
};

struct KeyboardSchemeEnum {
    // Every read builds a new record, so changing one does not alter what the next reader gets.
    // Duo is a method rather than a property because it needs its argument.
    static void registerType(talvi::TypeBuilder<KeyboardSchemeEnum>& type) {
        type.name("KeyboardScheme")
            .staticProperty("Solo",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Solo); })
            .staticProperty("None",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::None); })
            .staticProperty("Custom",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Custom); })
            .staticMethod("Duo", [](Args args) -> Dynamic {
                // The count is tested first, as args[0] on an empty span is undefined.
                if (args.size() != 1) throw ReflectError("KeyboardScheme.Duo takes one argument");
                return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Duo(args[0].asBool()));
            });
    }
};

struct DeviceEnum {
    // Keys is a plain value, while Gamepad has to be called with an id, where -1 stands for every
    // gamepad.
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

// Text must be an upper-case constructor name: the number 9 is ACCEPT, but the text "9" is
// refused.
bool talvi::DynConvert<Control>::from(const Dynamic& v, Control& out) {
    if (v.isString()) {
        auto c = talvi::controlFromName(v.asString());
        if (c) out = *c;
        return c.has_value();
    }
    if (!v.isNumber()) return false;
    const int n = v.asInt();
    // The range is checked before the cast, since 12 would make a Control that controlName throws
    // on and rowsOf has no actions for.
    if (n < 0 || n >= static_cast<int>(talvi::allControls.size())) return false;
    out = static_cast<Control>(n);
    return true;
}

// Duo(true) becomes a record with name "Duo", index 1 and first true. The other kinds carry no
// first, which has a meaning for Duo only.
Dynamic talvi::DynConvert<KeyboardScheme>::to(const KeyboardScheme& v) {
    Dynamic d = Dynamic::object({{"name", schemeName(v.kind)}, {"index", v.index()}});
    if (v.kind == KeyboardScheme::Kind::Duo) d["first"] = v.first;
    return d;
}

// A record is judged by its index alone, so one that holds just a name is refused. A bare 1 or
// "Duo" cannot say which half it means and gives Duo(false).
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
    // first is dropped for every kind but Duo. Equality compares both members, so a Solo carrying
    // first as true would no longer equal KeyboardScheme::Solo.
    out = KeyboardScheme{static_cast<KeyboardScheme::Kind>(index), index == 1 && first};
    return true;
}

Dynamic talvi::DynConvert<Device>::to(const Device& v) {
    if (v.kind == Device::Kind::Keys) return Dynamic::object({{"name", "Keys"}, {"index", 0}});
    return Dynamic::object({{"name", "Gamepad"}, {"index", 1}, {"id", v.id}});
}

// As with schemes, a record counts by its index. A bare 1 or "Gamepad" means gamepad 0, because id
// starts at 0. For Keys an id in the record is ignored, so that the result equals Device::Keys.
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
                // Anything that is not an action is refused, null included, because check
                // dereferences the field without a test.
                if (!action) throw ReflectError("cannot store " + v.toString() + " in field " + name);
                // Only this member changes; byName and digitalActions keep the earlier action.
                // After a new _ui_up is stored, UI_UP reads the new action while
                // checkByName("ui_up") still reads the old one.
                c.*member = std::move(action);
            });
    }
    type.property(
            "byName",
            [](Controls& c) {
                // The record is built anew on each read, so adding or removing entries in it does
                // not change the set. To change the map, a whole record has to be assigned back.
                Dynamic d = Dynamic::object();
                for (auto& [name, action] : c.byName)
                    d[name] = Dynamic(action);
                return d;
            },
            [](Controls& c, const Dynamic& v) {
                if (!v.isObject()) throw ReflectError("byName takes a record of actions");
                // Filled aside and moved in at the end, so the old map stays in place until the
                // new one is complete. Entries that hold no action are left out without an error,
                // and checkByName then gives false for their names.
                std::map<std::string, Action> next;
                for (auto& [name, action] : v.members())
                    if (auto a = talvi::inputmap::objectOf<FlxActionDigital>(action)) next[name] = a;
                c.byName = std::move(next);
            })
        .field("gamepadsAdded", &Controls::gamepadsAdded)
        .field("keyboardScheme", &Controls::keyboardScheme);

    // These are given getters only: each read runs check on the action that the field holds at
    // that moment, and no result is stored.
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
    using talvi::kinds;
    // The kinds stand in the order of the C++ parameters, one reader for each, so a changed
    // signature needs its row changed too.
    type.method("checkByName", kinds<Text>(&C::checkByName))
        .method("getActionFromControl", kinds<ControlArg>(&C::getActionFromControl))
        .method("forEachBound",
                [](C& c, Args a) -> Dynamic {
                    // Written out by hand because the script function has to be wrapped in a C++
                    // one. Function and control are both checked before the first call. For UI_UP
                    // the function runs three times, with triggers 1, 2 and -1.
                    const Dynamic& f = arg(a, 1);
                    if (!f.isFunction()) throw ReflectError("forEachBound needs a function");
                    c.forEachBound(ControlArg::read(arg(a, 0)), [&](const Action& action, int trigger) {
                        f.call({Dynamic(action), trigger});
                    });
                    return {};
                })
        .method("bindKeys", kinds<ControlArg, CodesArg>(&C::bindKeys))
        .method("unbindKeys", kinds<ControlArg, CodesArg>(&C::unbindKeys))
        .method("removeKeyboard", &C::removeKeyboard)
        .method("mergeKeyboardScheme", kinds<SchemeArg>(&C::mergeKeyboardScheme))
        // A missing or null reset counts as true.
        .method("setKeyboardScheme",
                kinds<SchemeArg, talvi::argkind::NullOr<talvi::argkind::Flag, true>>(&C::setKeyboardScheme))
        .method("update", &C::update)
        .method("addDefaultGamepad", &C::addDefaultGamepad)
        .method("addGamepad", kinds<Int, ButtonMapArg>(&C::addGamepad))
        .method("addGamepadLiteral", kinds<Int, ButtonMapArg>(&C::addGamepadLiteral))
        .method("bindButtons", kinds<ControlArg, Int, CodesArg>(&C::bindButtons))
        .method("unbindButtons", kinds<ControlArg, Int, CodesArg>(&C::unbindButtons))
        .method("removeGamepad", kinds<talvi::argkind::NullOr<Int, ALL_GAMEPADS>>(&C::removeGamepad))
        .method("removeDevice", kinds<DeviceArg>(&C::removeDevice))
        // The codes are added to the list given third, or to a new one.
        .method("getInputsFor",
                [](C& c, Args a) -> Dynamic {
                    // Control and device are read first, so a misfit throws before the given list
                    // is touched. With no code bound, that list comes back as it was.
                    Codes codes = c.getInputsFor(ControlArg::read(arg(a, 0)), DeviceArg::read(arg(a, 1)));
                    Dynamic list = arg(a, 2).isArray() ? arg(a, 2) : Dynamic::array();
                    for (int code : codes)
                        list.push(code);
                    return list;
                })
        .method("replaceBinding", kinds<ControlArg, DeviceArg, MaybeCode, MaybeCode>(&C::replaceBinding))
        .method("copyFrom", kinds<ControlsArg, MaybeDevice>(&C::copyFrom))
        .method("copyTo", kinds<ControlsArg, MaybeDevice>(&C::copyTo))
        .method("getDialogueName", kinds<ActionArg>(&C::getDialogueName))
        .method("getDialogueNameFromToken", kinds<Text>(&C::getDialogueNameFromToken));

    // Without a scheme the new set starts at None and has no keys; with Solo or Duo the
    // constructor binds them at once. The other statics, apart from init, work on the action or
    // input passed to them, so a caller needs no Controls object.
    type.staticMethod("new",
                      [](Args a) -> Dynamic {
                          return talvi::inputmap::keepCreated(
                              std::make_shared<Controls>(Text::read(arg(a, 0)), SchemeArg::read(arg(a, 1))));
                      })
        .staticMethod("init", &Controls::init)
        .staticMethod("addKeys", kinds<ActionArg, CodesArg, Int>(&Controls::addKeys))
        .staticMethod("removeKeys", kinds<ActionArg, CodesArg>(&Controls::removeKeys))
        .staticMethod("addButtons", kinds<ActionArg, CodesArg, Int, Int>(&Controls::addButtons))
        .staticMethod("removeButtons", kinds<ActionArg, Int, CodesArg>(&Controls::removeButtons))
        .staticMethod("isDevice", kinds<InputArg, DeviceArg>(&Controls::isDevice))
        .staticMethod("isGamepad", kinds<InputArg, Int>(&Controls::isGamepad));
}
