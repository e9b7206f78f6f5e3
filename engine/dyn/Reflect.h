#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// By-name access to engine objects, records and class statics.
//
// Reads never fail: an unknown name, an expired object or a null target gives null. Writes store the
// value (a property's setter runs); a name that an object's class does not declare throws
// ReflectError, while records (Dynamic objects) take new names and class statics ignore unknown ones.
// Lists expose "length" and their elements through getIndex/setIndex.
namespace talvi {

Dynamic getField(const Dynamic& target, std::string_view name);
void setField(const Dynamic& target, std::string_view name, const Dynamic& value);
// A declared field, property or method (records: a present key).
bool hasField(const Dynamic& target, std::string_view name);

// Elements of a list (a Dynamic array or a list member); negative or past-the-end reads give null;
// a write past the end grows the list with nulls; writes on anything else do nothing.
Dynamic getIndex(const Dynamic& target, int64_t index);
void setIndex(const Dynamic& target, int64_t index, const Dynamic& value);
// Takes the first element equal to `element` out of `list`, the value of field `name` of `target`:
// a shared array in place; any other list (a typed list field reads as a copy) by storing the
// shortened copy back into the field. Returns whether an element was removed.
bool removeFromField(const Dynamic& target, std::string_view name, const Dynamic& list,
                     const Dynamic& element);

// Dotted paths ("scale.x", "animation.curAnim.name"): every "." separates, an empty name reads null;
// the names before the last are read in turn, the last is read or written.
Dynamic getPath(const Dynamic& target, std::string_view path);
void setPath(const Dynamic& target, std::string_view path, const Dynamic& value);
std::vector<std::string_view> splitPath(std::string_view path);

// Runs a method (or a function stored in a record) by name; null when there is none.
Dynamic callMethod(const Dynamic& target, std::string_view name, std::span<const Dynamic> args);
// Argument `i` of a call by name; a missing one reads like null.
inline const Dynamic& arg(std::span<const Dynamic> args, size_t i) {
    return i < args.size() ? args[i] : Dynamic::nullValue();
}

// Class paths ("flixel.FlxG", "PlayState"): filled by explicit registration calls.
void registerClass(std::string path, const TypeInfo& type);
template <class T> void registerClass(std::string path) {
    registerClass(std::move(path), typeOf<T>());
}
// Another path for an already registered class; false when `path` names none.
bool registerClassAlias(std::string alias, std::string_view path);
const TypeInfo* findClass(std::string_view path);
std::vector<std::string> classPaths(); // sorted
// A new object of the class at `path` from its registered constructors (TypeInfo::construct); null
// for an unknown path or a class without constructors. Returned owning: wrap it in a Dynamic only
// once something (a group, a tag map) holds it.
std::shared_ptr<Reflectable> construct(std::string_view path, std::span<const Dynamic> args = {});
// The class as a value whose names are its statics (null for an unknown path).
Dynamic classValue(std::string_view path);
// A path that starts at a static of the class; unknown classes read null and write nothing.
Dynamic getClassPath(std::string_view classPath, std::string_view path);
void setClassPath(std::string_view classPath, std::string_view path, const Dynamic& value);

// Start-up registration of every engine module's class paths, in floor order; defined by the engine
// library (engine/EngineTypes.cpp), which knows the modules. Each module offers its own function
// (talvi::registerCoreTypes() and so on) for programs that link only that module. Runs once.
void registerEngineTypes();

} // namespace talvi
