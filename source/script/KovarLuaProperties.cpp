// Object properties by name, group members, class statics and drawing order.
#include "engine/core/FlxState.h"
#include "engine/dyn/Reflect.h"
#include "script/KovarLuaRows.h"
#include "script/ModchartSprite.h"

using talvi::Dynamic;

namespace kovar {
namespace {

using Args = std::span<const Dynamic>;

// With several names, a first name that is a tag starts at that sprite; a single name is always a
// field of the target screen.
struct PathStart {
    // Where the walk begins: the screen, a tagged sprite, or the value of the screen's field that
    // the first name gives.
    Dynamic object;
    std::string_view rest; // empty: `object` is the screen and the whole path is one name
    // Tells the callers which lookup to use: getField or setField for one name, getPath or setPath
    // for the rest of a dotted path.
    bool single = false;
};

// "health" gives the screen, "health" and single. "dad.scale.x" gives the sprite tagged "dad" or
// else the screen's field dad, with "scale.x" left to walk. `rest` is a view into `path`, so the
// caller's text must outlive the result.
PathStart startOf(std::string_view path) {
    auto dot = path.find('.');
    if (dot == std::string_view::npos) return {targetScreen(), path, true};
    const std::string first(path.substr(0, dot));
    Dynamic start;
    if (auto sprite = taggedSprite(first))
        start = Dynamic(sprite);
    else
        start = talvi::getField(targetScreen(), first);
    return {start, path.substr(dot + 1), false};
}

// The path argument, read in place (these two keep the positional form for that) when it is text already
// (scripts ask every frame).
std::string_view pathArg(Args args, std::string& spare) {
    // The view returned points either into the argument or into `spare`, so both must stay alive
    // and unchanged while it is used.
    const Dynamic& a = arg(args, 0);
    if (a.isString()) return *a.stringPtr();
    spare = a.toString();
    return spare;
}

Dynamic getProperty(KovarLua&, Args args) {
    // Declared before the path, because p.rest may point into it until the lookup is done.
    std::string spare;
    PathStart p = startOf(pathArg(args, spare));
    return p.single ? talvi::getField(p.object, p.rest) : talvi::getPath(p.object, p.rest);
}

Dynamic setProperty(KovarLua&, Args args) {
    std::string spare;
    PathStart p = startOf(pathArg(args, spare));
    if (p.single)
        talvi::setField(p.object, p.rest, arg(args, 1));
    else
        talvi::setPath(p.object, p.rest, arg(args, 1));
    return {};
}

// Each test guards the next: a value that is no object has no reference to look into, and a group
// that is no longer alive is not treated as one. Whatever fails here is handled by the callers as
// a plain indexed list.
bool isEngineGroup(const Dynamic& v) {
    const talvi::ObjectRef* r = v.refPtr();
    return r && r->type && r->type->is(talvi::TypeGroup) && r->alive();
}

// Goes through the group's "members" field, since that list, and not the group object, is what is
// indexed.
Dynamic groupMember(const Dynamic& group, int index) {
    return talvi::getIndex(talvi::getField(group, "members"), index);
}

// Works on two shapes: an engine group, whose members are objects, or a plain list held by the
// screen. The name is looked up as one field of the screen, with no tag lookup.
Dynamic getPropertyFromGroup(KovarLua& host, Text nameText, Whole indexArg, Dynamic field) {
    const std::string& name = nameText.value;
    const int index = indexArg.value;
    Dynamic group = talvi::getField(targetScreen(), name);
    if (isEngineGroup(group)) return KovarLua::getGroupStuff(groupMember(group, index), field.toString());
    Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) {
        host.luaTrace("Object #" + std::to_string(index) + " from group: " + name + " doesn't exist!");
        return {};
    }
    // A whole number as the field picks from an element that is itself a list: field 1 reads its
    // entry at index 1. Other fields are read as a path, such as "scale.x".
    if (field.isInt()) return talvi::getIndex(element, field.asInt());
    return KovarLua::getGroupStuff(element, field.toString());
}

void setPropertyFromGroup(KovarLua&, Text nameText, Whole indexArg, Dynamic field, Dynamic value) {
    const std::string& name = nameText.value;
    const int index = indexArg.value;
    Dynamic group = talvi::getField(targetScreen(), name);
    if (isEngineGroup(group)) {
        Dynamic member = groupMember(group, index);
        // An empty slot or an index without a member is skipped, so nothing is written.
        if (!member.isNullish()) KovarLua::setGroupStuff(member, field.toString(), value);
        return;
    }
    Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) return;
    if (field.isInt())
        talvi::setIndex(element, field.asInt(), value);
    else
        KovarLua::setGroupStuff(element, field.toString(), value);
}

void removeFromGroup(KovarLua&, Text nameText, Whole indexArg, bool keep) {
    const std::string& name = nameText.value;
    const int index = indexArg.value;
    Dynamic screen = targetScreen();
    Dynamic group = talvi::getField(screen, name);
    if (isEngineGroup(group)) {
        // The shared pointer holds the member through all the steps below, after the group has let
        // go of it.
        auto g = group.asObject<talvi::GroupBase>();
        auto member = g ? g->memberAt(index) : nullptr;
        if (!member) return;
        if (!keep) member->kill();
        // The true closes the gap: after removing index 2, the member that was at 3 is at 2, so
        // scripts that remove several should go from the highest index down. Removal comes before
        // destroy(), so the group does not hold a destroyed object.
        talvi::callMethod(group, "remove", std::vector<Dynamic>{Dynamic(member), true});
        if (!keep) member->destroy();
        return;
    }
    Dynamic element = talvi::getIndex(group, index);
    if (element.isNullish()) return;
    // For a plain list the element is just taken out; it is neither killed nor destroyed, whatever
    // `keep` says.
    talvi::removeFromField(screen, name, group, element);
}

// Enumerations are registered for the game's own by-name use; scripts find no class there.
bool scriptClass(const std::string& path) {
    const talvi::TypeInfo* type = talvi::findClass(path);
    return type && !type->is(talvi::TypeEnum);
}

// An unknown class and an enumeration both read as nil, and the setter below ignores them in the
// same way.
Dynamic getPropertyFromClass(KovarLua&, Text path, Text field) {
    return scriptClass(path.value) ? talvi::getClassPath(path.value, field.value) : Dynamic();
}

void setPropertyFromClass(KovarLua&, Text path, Text field, Dynamic value) {
    if (scriptClass(path.value)) talvi::setClassPath(path.value, field.value, value);
}

// The object the order functions move: a tagged sprite, else an engine object field of the screen.
std::shared_ptr<FlxBasic> orderTarget(const std::string& name, std::shared_ptr<ModchartSprite>& tagged) {
    // Handed back to the caller because setObjectOrder also needs the sprite's wasAdded; null
    // means the object came from a screen field.
    tagged = taggedSprite(name);
    if (tagged) return tagged;
    return talvi::getField(targetScreen(), name).asObject<FlxBasic>();
}

// Gives -1, with a message, when the name finds no object, and -1 without one when there is no
// screen.
Dynamic getObjectOrder(KovarLua& host, Text nameText) {
    const std::string& name = nameText.value;
    std::shared_ptr<ModchartSprite> tagged;
    auto object = orderTarget(name, tagged);
    if (!object) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return -1;
    }
    auto screen = KovarLua::getInstance();
    return screen ? screen->indexOf(object) : -1;
}

void setObjectOrder(KovarLua& host, Text nameText, Whole positionArg) {
    const std::string& name = nameText.value;
    const int position = positionArg.value;
    std::shared_ptr<ModchartSprite> tagged;
    auto object = orderTarget(name, tagged);
    if (!object) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return;
    }
    auto screen = KovarLua::getInstance();
    // A negative position would drop the object from the display list: leave it where it is.
    if (!screen || position < 0) return;
    // A tagged sprite not yet added is not in the display list, so there is nothing to take out.
    // For the rest, removal comes first so the object is not listed twice, and the position counts
    // in the list without it: moving A to 1 in A, B, C leaves B, C and then gives B, A, C.
    if (!tagged || tagged->wasAdded) screen->remove(object, true);
    screen->insert(position, object);
}

} // namespace

// getProperty and setProperty are entered without typed<> because they read their arguments by
// position, which lets them view the path text without copying it.
void addPropertyRows(Rows& rows) {
    rows.insert({
        {"getProperty", getProperty},
        {"setProperty", setProperty},
        {"getPropertyFromGroup", typed<getPropertyFromGroup>},
        {"setPropertyFromGroup", typed<setPropertyFromGroup>},
        {"removeFromGroup", typed<removeFromGroup>},
        {"getPropertyFromClass", typed<getPropertyFromClass>},
        {"setPropertyFromClass", typed<setPropertyFromClass>},
        {"getObjectOrder", typed<getObjectOrder>},
        {"setObjectOrder", typed<setObjectOrder>},
    });
}

} // namespace kovar

Dynamic KovarLua::getGroupStuff(const Dynamic& object, const std::string& path) {
    return talvi::getPath(object, path);
}

// With the path "scale.x", the x of the object's scale is set. Every name is a field starting from
// `object`, so a sprite tagged "scale" does not get in the way.
void KovarLua::setGroupStuff(const Dynamic& object, const std::string& path, const Dynamic& value) {
    talvi::setPath(object, path, value);
}
