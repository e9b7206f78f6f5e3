#pragma once
#include "engine/dyn/Reflectable.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace talvi {

class TypeInfo;
class Dynamic;
class DynObject;

using DynArray = std::vector<Dynamic>;
using DynMember = std::pair<std::string, Dynamic>;
using DynFunction = std::function<Dynamic(std::span<const Dynamic>)>;

// A reference to something reachable by name: a whole engine object, a member inside one (a point,
// a list), the statics of a class, or a value in static storage.
// An empty `owner` (one that never owned anything) means the target lives in static storage.
struct ObjectRef {
    std::weak_ptr<void> owner;
    void* ptr = nullptr;            // the target; null with an empty owner means the class statics of `type`
    const TypeInfo* type = nullptr; // how to reach its names; null finds nothing

    bool isStatic() const {
        std::weak_ptr<void> none;
        return !owner.owner_before(none) && !none.owner_before(owner);
    }
    bool isClass() const { return ptr == nullptr && isStatic(); }
    bool alive() const { return isStatic() || !owner.expired(); }
};

// The one loosely typed value of the engine. Arrays and objects are shared references: copying a
// Dynamic that holds one gives a second handle on the same list or record.
class Dynamic {
public:
    enum class Type { Null, Bool, Int, Float, String, Array, Object, Ref, Function };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool b) : v_(b) {}
    // Whole numbers outside 32 bits become floats.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Dynamic(I i) {
        using Wide = std::conditional_t<std::is_signed_v<I>, long long, unsigned long long>;
        if (std::in_range<int32_t>(static_cast<Wide>(i))) v_ = static_cast<int32_t>(i);
        else v_ = static_cast<double>(i);
    }
    Dynamic(double d) : v_(d) {}
    Dynamic(float f) : v_(static_cast<double>(f)) {}
    Dynamic(const char* s) : Dynamic(std::string_view(s ? s : "")) {}
    Dynamic(const volatile void*) = delete; // no silent pointer-to-bool
    Dynamic(std::string s) : v_(s.empty() ? StringPtr() : std::make_shared<const std::string>(std::move(s))) {}
    Dynamic(std::string_view s) : v_(s.empty() ? StringPtr() : std::make_shared<const std::string>(s)) {}
    Dynamic(std::shared_ptr<DynArray> a) : v_(std::move(a)) {
        if (!std::get<ArrayPtr>(v_)) v_ = std::monostate{};
    }
    Dynamic(std::shared_ptr<DynObject> o) : v_(std::move(o)) {
        if (!std::get<ObjectPtr>(v_)) v_ = std::monostate{};
    }
    Dynamic(ObjectRef r) : v_(std::make_shared<const ObjectRef>(std::move(r))) {}
    // An engine object, held weakly; a null pointer gives null.
    template <class T>
        requires std::derived_from<T, Reflectable>
    Dynamic(const std::shared_ptr<T>& p) {
        if (p) v_ = makeRef(std::static_pointer_cast<Reflectable>(p));
    }
    template <class T>
        requires std::derived_from<T, Reflectable>
    Dynamic(const std::weak_ptr<T>& p) : Dynamic(p.lock()) {}

    static Dynamic array();
    static Dynamic array(std::initializer_list<Dynamic> items);
    static Dynamic array(DynArray items);
    static Dynamic object();
    static Dynamic object(std::initializer_list<DynMember> members);
    static Dynamic function(DynFunction f);
    // A reference to a member object of `owner` (or to static storage when `owner` is empty).
    static Dynamic subRef(std::weak_ptr<void> owner, void* ptr, const TypeInfo* type);
    // The statics of a class.
    static Dynamic classRef(const TypeInfo* type);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isFloat() const { return type() == Type::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isRef() const { return type() == Type::Ref; }
    bool isFunction() const { return type() == Type::Function; }
    // An expired reference counts as null here.
    bool isNullish() const;

    // Readers with a default for a value of another kind. asInt truncates floats toward zero (32-bit
    // wrap); asFloat widens ints; asBool is false for anything but a boolean unless the value is a
    // number (true when its whole part is not 0).
    bool asBool(bool def = false) const;
    int32_t asInt(int32_t def = 0) const;
    double asFloat(double def = 0) const;
    // The string itself; `def` for anything that is not a string.
    std::string asString(std::string_view def = "") const;
    const std::string* stringPtr() const;
    // The text form the game shows (null, whole floats without a fraction, [a,b], ...).
    std::string toString() const;

    // Arrays. Reading past the end gives null; writing past the end grows the list with nulls.
    size_t size() const; // elements of an array, members of an object, else 0
    bool empty() const { return size() == 0; }
    template <std::integral I>
    const Dynamic& operator[](I i) const {
        return at(i < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(i));
    }
    template <std::integral I>
    Dynamic& operator[](I i) {
        return elementAt(i < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(i));
    }
    const Dynamic& at(size_t i) const;
    void set(size_t i, Dynamic value);
    void push(Dynamic value);
    std::span<const Dynamic> elements() const;
    std::span<Dynamic> elements();
    DynArray* arrayPtr() const;

    // Objects keep their members in insertion order; writing a new key appends it.
    // The non-const operator[] turns a null value into an empty object first.
    const Dynamic& operator[](std::string_view key) const { return get(key); }
    const Dynamic& operator[](const char* key) const { return get(key); }
    Dynamic& operator[](std::string_view key);
    Dynamic& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    const Dynamic& get(std::string_view key) const;
    Dynamic get(std::string_view key, Dynamic def) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, Dynamic value);
    void set(const char* key, Dynamic value) { set(std::string_view(key), std::move(value)); }
    bool remove(std::string_view key);
    std::span<const DynMember> members() const;
    std::vector<std::string> keys() const;
    DynObject* objectPtr() const;

    // References.
    const ObjectRef* refPtr() const {
        auto* p = std::get_if<RefPtr>(&v_);
        return p ? p->get() : nullptr;
    }
    // The engine object behind a whole-object reference (null for an expired or member reference).
    std::shared_ptr<Reflectable> lockObject() const;
    template <class T>
    std::shared_ptr<T> asObject() const {
        return std::dynamic_pointer_cast<T>(lockObject());
    }

    // Functions.
    Dynamic call(std::span<const Dynamic> args) const;
    Dynamic call(std::initializer_list<Dynamic> args) const { return call(std::span(args.begin(), args.size())); }

    // Same list, record or target; equal for other kinds.
    bool sameRef(const Dynamic& o) const;
    // Numbers compare by value across int and float; strings by content; lists, records and
    // references by identity.
    bool operator==(const Dynamic& o) const;
    // A deep copy of lists and records (references and functions are shared).
    Dynamic clone() const;

    static const Dynamic& nullValue();

private:
    using ArrayPtr = std::shared_ptr<DynArray>;
    using ObjectPtr = std::shared_ptr<DynObject>;
    using FunctionPtr = std::shared_ptr<const DynFunction>;
    // Strings and references live behind a pointer so that a value takes 24 bytes: lists of
    // small values (chart notes) then stay in the allocator's fast size classes. A null string
    // pointer is the empty string.
    using StringPtr = std::shared_ptr<const std::string>;
    using RefPtr = std::shared_ptr<const ObjectRef>;
    static RefPtr makeRef(const std::shared_ptr<Reflectable>& p);
    Dynamic& elementAt(size_t i);

    std::variant<std::monostate, bool, int32_t, double, StringPtr, ArrayPtr, ObjectPtr, RefPtr, FunctionPtr> v_;
};

// An ordered record. Small records search linearly; larger ones keep an index.
class DynObject {
public:
    const Dynamic* find(std::string_view key) const;
    Dynamic* find(std::string_view key);
    Dynamic& operator[](std::string_view key); // appends null when absent
    void set(std::string_view key, Dynamic value);
    bool remove(std::string_view key);
    size_t size() const { return members_.size(); }
    std::span<const DynMember> members() const { return members_; }
    std::span<DynMember> members() { return members_; }
    void reserve(size_t n) { members_.reserve(n); }
    // Appends without looking for an existing key (the caller knows it is new).
    void appendNew(std::string key, Dynamic value);

private:
    std::vector<DynMember> members_;
    mutable std::vector<uint32_t> index_; // open-addressing hash of member positions, built on demand
    mutable bool indexValid_ = false;
    size_t lookup(std::string_view key) const;
    void rebuildIndex() const;
};

} // namespace talvi
