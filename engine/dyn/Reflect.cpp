/*
 * Gives access by name to typed C++ objects as well as to plain Dynamic records and lists. A
 * TypeInfo holds name-indexed member tables, filled at registration and partly copied from its
 * parent, and a global map leads from class paths to these types. For a by-name read or write, a
 * reference locks its weak owner and becomes a Place, whose type supplies the accessor. Dotted
 * paths repeat this name by name, moving in place where a field allows it and otherwise through a
 * value that setPath stores back. Reads that lead nowhere give null.
 */
#include "engine/dyn/Reflect.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace talvi {

// ---- TypeInfo -----------------------------------------------------------------------------------

bool TypeInfo::isA(const TypeInfo& other) const {
    // Types are compared by address, so two TypeInfo objects describing the same class would not
    // match. The walk begins with this type, so a type is also itself.
    for (const TypeInfo* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

namespace {
// Own entries are added once; an entry inherited from a parent may be overridden.
template <class V, class Item>
void addNamed(const TypeInfo& type, V& list, TypeInfo::Index& index, Item item) {
    // The tag tells an own entry from an inherited one when the same name is added again. An
    // override takes over the inherited slot, so the positions in index stay right and the member
    // keeps its place in the order.
    item.declaredIn = &type;
    auto it = index.find(item.name);
    if (it != index.end()) {
        if (list[it->second].declaredIn == &type)
            throw RegistrationError((type.name().empty() ? std::string("a class") : type.name()) +
                                    " registers \"" + item.name + "\" twice");
        list[it->second] = std::move(item);
        return;
    }
    index.emplace(item.name, list.size());
    list.push_back(std::move(item));
}
// A type is built in a temporary and then kept in its storage, so what the parent declared itself
// still names that temporary, which a child built later may occupy: it is named by the kept parent.
bool declaredAbove(const TypeInfo& parent, const TypeInfo* declaredIn) {
    // Begins one level above parent: an entry tagged with a type up there was itself inherited and
    // keeps its tag, while anything else counts as parent's own.
    for (const TypeInfo* t = parent.parent(); t; t = t->parent())
        if (t == declaredIn) return true;
    return false;
}
template <class V, class Item>
void inheritNamed(const TypeInfo& parent, V& list, TypeInfo::Index& index, Item item) {
    if (!declaredAbove(parent, item.declaredIn)) item.declaredIn = &parent;
    auto it = index.find(item.name);
    if (it != index.end()) {
        list[it->second] = std::move(item);
        return;
    }
    index.emplace(item.name, list.size());
    list.push_back(std::move(item));
}
template <class V>
auto findNamed(const V& list, const TypeInfo::Index& index, std::string_view name) -> decltype(&list[0]) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &list[it->second];
}
} // namespace

void TypeInfo::addField(FieldInfo f) {
    addNamed(*this, fields_, fieldIndex_, std::move(f));
}
void TypeInfo::addMethod(MethodInfo m) {
    addNamed(*this, methods_, methodIndex_, std::move(m));
}
void TypeInfo::addStatic(FieldInfo f) {
    addNamed(*this, statics_, staticIndex_, std::move(f));
}
void TypeInfo::addStaticMethod(MethodInfo m) {
    addNamed(*this, staticMethods_, staticMethodIndex_, std::move(m));
}
void TypeInfo::addConstructor(ConstructorInfo c) {
    // construct chooses by arity alone, so two constructors of equal arity could not be told
    // apart.
    for (const auto& other : constructors_)
        if (other.arity == c.arity)
            throw RegistrationError(name_ + " registers two constructors of " + std::to_string(c.arity) +
                                    " arguments");
    constructors_.push_back(std::move(c));
}

// Must run before the type adds its own members: inheritNamed replaces an entry of the same name,
// so a late call would put the parent's version over the child's override. Entries are copied, so
// what the parent registers afterwards does not arrive here. Statics and constructors are not
// passed down.
void TypeInfo::inherit(const TypeInfo& p) {
    parent_ = &p;
    flags_ |= p.flags_;
    for (const auto& f : p.fields_)
        inheritNamed(p, fields_, fieldIndex_, f);
    for (const auto& m : p.methods_)
        inheritNamed(p, methods_, methodIndex_, m);
    if (!toString_ && p.toString_) toString_ = p.toString_;
}

// Picks the smallest arity that takes all the arguments, or else the largest there is. With
// arities 0, 2 and 4, one argument picks 2, three pick 4, and five also pick 4. make gets the
// arguments as they came, so their number may differ from its arity. Without constructors the
// result is null.
std::shared_ptr<Reflectable> TypeInfo::construct(std::span<const Dynamic> args) const {
    const ConstructorInfo* best = nullptr;
    for (const auto& c : constructors_) {
        bool takes = c.arity >= args.size();
        if (!best) {
            best = &c;
            continue;
        }
        bool bestTakes = best->arity >= args.size();
        if (takes && (!bestTakes || c.arity < best->arity))
            best = &c;
        else if (!takes && !bestTakes && c.arity > best->arity)
            best = &c;
    }
    return best ? best->make(args) : nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    return findNamed(fields_, fieldIndex_, n);
}
const MethodInfo* TypeInfo::method(std::string_view n) const {
    return findNamed(methods_, methodIndex_, n);
}
const FieldInfo* TypeInfo::staticField(std::string_view n) const {
    return findNamed(statics_, staticIndex_, n);
}
const MethodInfo* TypeInfo::staticMethod(std::string_view n) const {
    return findNamed(staticMethods_, staticMethodIndex_, n);
}

std::string TypeInfo::textOf(void* self) const {
    if (toString_ && self) return toString_(self);
    return name_.empty() ? "Object" : name_;
}

// ---- access -------------------------------------------------------------------------------------

namespace {

// The function holds the object weakly, so storing it does not keep the object alive. Once the
// owner is gone, a call on a non-static reference gives null; during a call, keep stops the object
// from vanishing midway. m is a bare pointer, so the TypeInfo must outlive the function.
Dynamic boundMethod(const ObjectRef& r, const MethodInfo* m) {
    return Dynamic::function(
        [owner = r.owner, ptr = r.ptr, statics = r.isStatic(), m](std::span<const Dynamic> args) {
            auto keep = owner.lock();
            if (!statics && !keep) return Dynamic();
            return m->call(ptr, owner, args);
        });
}

const ListOps* listOf(const ObjectRef& r) {
    return r.type && !r.isClass() ? r.type->list() : nullptr;
}

} // namespace

namespace {

// Where a by-name access arrived: the outer object's owner (kept alive by the caller), the target
// and its type.
struct Place {
    // Refers to the weak_ptr inside an ObjectRef, so a Place must not outlive that reference. It
    // stays the outer object's owner even while ptr moves on to a part inside the object.
    const std::weak_ptr<void>& owner;
    void* ptr;
    const TypeInfo* type;
    bool isClass;
};

// Fields are looked up before methods, so a field hides a method of the same name. A method comes
// back as a bound function, and a list answers to length alone.
Dynamic readAt(const Place& p, std::string_view name) {
    if (!p.type) return {};
    if (p.isClass) {
        if (auto* f = p.type->staticField(name)) return f->get(nullptr, p.owner);
        if (auto* m = p.type->staticMethod(name)) return boundMethod(ObjectRef{p.owner, nullptr, p.type}, m);
        return {};
    }
    if (auto* l = p.type->list()) return name == "length" ? Dynamic(l->length(p.ptr)) : Dynamic();
    if (auto* f = p.type->field(name)) return f->get(p.ptr, p.owner);
    if (auto* m = p.type->method(name)) return boundMethod(ObjectRef{p.owner, p.ptr, p.type}, m);
    return {};
}

void writeAt(const Place& p, std::string_view name, const Dynamic& value) {
    if (p.isClass) {
        auto* f = p.type ? p.type->staticField(name) : nullptr;
        if (!f) return; // statics a class lacks are not written
        if (f->readOnly()) throw ReflectError(p.type->name() + "." + std::string(name) + " is read-only");
        f->set(nullptr, value);
        return;
    }
    if (p.type && p.type->list()) return; // names of lists are not written
    // From here on a missing field is an error, unlike a missing static or a name on a list, which
    // are dropped above.
    const std::string typeName = p.type ? p.type->name() : std::string("Object");
    auto* f = p.type ? p.type->field(name) : nullptr;
    if (!f) throw ReflectError(typeName + " has no field " + std::string(name));
    if (f->readOnly()) throw ReflectError(typeName + "." + std::string(name) + " is read-only");
    f->set(p.ptr, value);
}

// A field that can be walked through in place.
const FieldInfo* placeField(const Place& p, std::string_view name) {
    if (name.empty() || !p.type || p.type->list()) return nullptr;
    const FieldInfo* f = p.isClass ? p.type->staticField(name) : p.type->field(name);
    return f && f->place ? f : nullptr;
}

// Reads every name of `path` but the last, then calls done(holder, place, last) with where it
// arrived (a plain value in `holder`, or a reference target in `place`). A chain that breaks off
// calls nothing.
// `back(place, name, value)` runs after the walk for every step that went through a value read from a
// reference target (a record or list built from a typed field), so that a write can be stored back.
struct NoWriteBack {
    void operator()(const Place&, std::string_view, const Dynamic&) const {}
};

template <class Done, class Back = NoWriteBack>
void walkTo(const Dynamic& target, std::string_view path, Done&& done, Back&& back = Back{}) {
    const ObjectRef* r = target.refPtr();
    if (!r) {
        size_t dot = path.find('.');
        if (dot == std::string_view::npos) return done(&target, nullptr, path);
        std::string_view name = path.substr(0, dot);
        Dynamic next = name.empty() ? Dynamic() : getField(target, name);
        if (next.isNullish()) return;
        return walkTo(next, path.substr(dot + 1), done, back);
    }
    std::shared_ptr<void> keep;
    // keep is held until the walk ends, done and back included: after a step in place p.ptr points
    // inside this object and would dangle without it. An expired owner ends the walk without
    // calling either.
    if (!r->isStatic() && !(keep = r->owner.lock())) return;
    Place p{r->owner, r->ptr, r->type, r->isClass()};
    for (size_t start = 0;;) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) return done(nullptr, &p, path.substr(start));
        std::string_view name = path.substr(start, dot - start);
        if (const FieldInfo* f = placeField(p, name)) {
            // This step stays inside the object and copies nothing, so a later write lands
            // directly and needs no call of back.
            p.ptr = f->place(p.ptr);
            p.type = &f->placeType();
            p.isClass = false;
            start = dot + 1;
            continue;
        }
        Dynamic next = name.empty() ? Dynamic() : readAt(p, name);
        if (next.isNullish()) return;
        walkTo(next, path.substr(dot + 1), done, back);
        // Runs as the recursion unwinds, so inner values are stored back before outer ones. Take
        // "keyBinds.note_left" where keyBinds has no place: next is the map, done sets note_left
        // in it, and back then gets the name keyBinds with the changed map.
        back(p, name, next);
        return;
    }
}

} // namespace

Dynamic getField(const Dynamic& target, std::string_view name) {
    switch (target.type()) {
    case Dynamic::Type::Object:
        return target.get(name);
    case Dynamic::Type::Array:
        if (name == "length") return Dynamic(target.size());
        return {};
    case Dynamic::Type::Ref: {
        const ObjectRef& r = *target.refPtr();
        std::shared_ptr<void> keep;
        if (!r.isStatic() && !(keep = r.owner.lock())) return {};
        return readAt(Place{r.owner, r.ptr, r.type, r.isClass()}, name);
    }
    default:
        return {};
    }
}

void setField(const Dynamic& target, std::string_view name, const Dynamic& value) {
    switch (target.type()) {
    case Dynamic::Type::Object:
        target.objectPtr()->set(name, value);
        return;
    case Dynamic::Type::Ref: {
        const ObjectRef& r = *target.refPtr();
        std::shared_ptr<void> keep;
        if (!r.isStatic() && !(keep = r.owner.lock())) return;
        writeAt(Place{r.owner, r.ptr, r.type, r.isClass()}, name, value);
        return;
    }
    default:
        return; // null and plain values take no names
    }
}

bool removeFromField(const Dynamic& target, std::string_view name, const Dynamic& list,
                     const Dynamic& element) {
    if (auto* items = list.arrayPtr()) {
        for (auto it = items->begin(); it != items->end(); ++it)
            if (*it == element) {
                items->erase(it);
                return true;
            }
        return false;
    }
    // For a list that is not a plain array, the remaining elements are gathered and the whole list
    // is written back to target's field. Removing 2 from 1, 2, 2 stores 1, 2, as only the first
    // match goes. Without a match nothing is written.
    DynArray rest;
    const int64_t length = getField(list, "length").asInt();
    bool removed = false;
    for (int64_t i = 0; i < length; ++i) {
        Dynamic e = getIndex(list, i);
        if (!removed && e == element) {
            removed = true;
            continue;
        }
        rest.push_back(std::move(e));
    }
    if (removed) setField(target, name, Dynamic::array(std::move(rest)));
    return removed;
}

bool hasField(const Dynamic& target, std::string_view name) {
    switch (target.type()) {
    case Dynamic::Type::Object:
        return target.has(name);
    case Dynamic::Type::Array:
        return name == "length";
    case Dynamic::Type::Ref: {
        const ObjectRef& r = *target.refPtr();
        // The type alone answers and the owner is not locked, so true does not mean that the
        // object still lives.
        if (!r.type) return false;
        if (r.isClass()) return r.type->staticField(name) || r.type->staticMethod(name);
        if (listOf(r)) return name == "length";
        return r.type->field(name) || r.type->method(name);
    }
    default:
        return false;
    }
}

Dynamic getIndex(const Dynamic& target, int64_t index) {
    if (index < 0) return {};
    if (target.isArray()) return target.at(static_cast<size_t>(index));
    if (auto* r = target.refPtr()) {
        auto* l = listOf(*r);
        if (!l) return {};
        auto keep = r->owner.lock();
        if (!keep && !r->isStatic()) return {};
        return l->get(r->ptr, static_cast<size_t>(index), r->owner);
    }
    return {};
}

void setIndex(const Dynamic& target, int64_t index, const Dynamic& value) {
    // A limit on growth keeps a stray huge index from taking all memory.
    constexpr int64_t kMaxGrow = 1 << 24;
    if (index < 0) return;
    if (target.isArray()) {
        // The bound counts from the present length: a list of 10 accepts indexes up to 16777225
        // and refuses 16777226. Negative ones must be gone by now, since the cast to size_t would
        // make them huge.
        if (index >= static_cast<int64_t>(target.size()) + kMaxGrow)
            throw ReflectError("list index too large");
        const_cast<Dynamic&>(target).set(static_cast<size_t>(index), value);
        return;
    }
    if (auto* r = target.refPtr()) {
        auto* l = listOf(*r);
        if (!l) return;
        auto keep = r->owner.lock();
        if (!keep && !r->isStatic()) return;
        if (index >= static_cast<int64_t>(l->length(r->ptr)) + kMaxGrow)
            throw ReflectError("list index too large");
        l->set(r->ptr, static_cast<size_t>(index), value);
    }
}

// The parts are views into path, which must outlive them. Empty parts are kept: "a..b" gives
// three, and an empty path gives one.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            out.push_back(path.substr(start));
            return out;
        }
        out.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

Dynamic getPath(const Dynamic& target, std::string_view path) {
    Dynamic result;
    walkTo(target, path, [&](const Dynamic* holder, const Place* place, std::string_view last) {
        if (last.empty()) return;
        result = holder ? getField(*holder, last) : readAt(*place, last);
    });
    return result;
}

void setPath(const Dynamic& target, std::string_view path, const Dynamic& value) {
    // Stays false when the chain breaks off or the last name is empty, so that no unchanged copy
    // is stored back.
    bool written = false;
    walkTo(
        target, path,
        [&](const Dynamic* holder, const Place* place, std::string_view last) {
            if (last.empty()) return;
            if (holder)
                setField(*holder, last, value);
            else
                writeAt(*place, last, value);
            written = true;
        },
        [&](const Place& p, std::string_view name, const Dynamic& changed) {
            // A typed map or list reaches scripts as a copy: store the changed copy back into its field,
            // so "keyBinds.note_left" or "gameplaySettings.botplay" sticks. Read-only ones stay as they are.
            if (!written || !(changed.isObject() || changed.isArray())) return;
            // The value may have come from something other than a field, so the field is looked up
            // again. Read-only ones must be left out here, because writeAt would throw for them.
            const FieldInfo* f = p.isClass ? (p.type ? p.type->staticField(name) : nullptr)
                                           : (p.type ? p.type->field(name) : nullptr);
            if (!f || f->readOnly()) return;
            writeAt(p, name, changed);
        });
}

// A typed target is called through its method table, without building a bound function. If an
// object's type lacks the method, the lookup goes on to getField, where a field holding a function
// can answer; a class reference stops at its static methods.
Dynamic callMethod(const Dynamic& target, std::string_view name, std::span<const Dynamic> args) {
    if (auto* r = target.refPtr(); r && r->type) {
        if (r->isClass()) {
            if (auto* m = r->type->staticMethod(name)) return m->call(nullptr, r->owner, args);
            return {};
        }
        auto keep = r->owner.lock();
        if (!keep && !r->isStatic()) return {};
        if (auto* m = r->type->method(name)) return m->call(r->ptr, r->owner, args);
    }
    Dynamic f = getField(target, name);
    return f.isFunction() ? f.call(args) : Dynamic();
}

// ---- class paths --------------------------------------------------------------------------------

namespace {
// The local static is built on first use, so static initialisers elsewhere can register classes in
// whatever order they run. std::less<> allows lookup by string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& classes() {
    static std::map<std::string, const TypeInfo*, std::less<>> m;
    return m;
}
} // namespace

// Keeps a bare pointer, so type must live as long as lookups can reach it. Registering a path
// again replaces its type.
void registerClass(std::string path, const TypeInfo& type) {
    classes()[std::move(path)] = &type;
}

// The path must be registered already, or nothing is added and the result is false. The alias
// takes the type found now, so registering the path anew later does not change it.
bool registerClassAlias(std::string alias, std::string_view path) {
    const TypeInfo* t = findClass(path);
    if (!t) return false;
    classes()[std::move(alias)] = t;
    return true;
}

const TypeInfo* findClass(std::string_view path) {
    auto& m = classes();
    auto it = m.find(path);
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::string> classPaths() {
    std::vector<std::string> out;
    // The map is ordered by key, so the paths come out sorted, with aliases among them.
    for (const auto& [k, v] : classes())
        out.push_back(k);
    return out;
}

std::shared_ptr<Reflectable> construct(std::string_view path, std::span<const Dynamic> args) {
    const TypeInfo* t = findClass(path);
    return t ? t->construct(args) : nullptr;
}

Dynamic classValue(std::string_view path) {
    return Dynamic::classRef(findClass(path));
}

Dynamic getClassPath(std::string_view classPath, std::string_view path) {
    Dynamic c = classValue(classPath);
    if (c.isNull()) return {};
    return getPath(c, path);
}

void setClassPath(std::string_view classPath, std::string_view path, const Dynamic& value) {
    Dynamic c = classValue(classPath);
    // A write to an unknown class is dropped, while one to a read-only static of a known class
    // throws from writeAt.
    if (c.isNull()) return;
    setPath(c, path, value);
}

} // namespace talvi
