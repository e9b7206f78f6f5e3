#pragma once
#include "engine/dyn/Reflectable.h"

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvi {

class TypeInfo;
class Dynamic;
class DynObject;

class DynArray;
using DynMember = std::pair<std::string, Dynamic>;
using DynFunction = std::function<Dynamic(std::span<const Dynamic>)>;

// A reference to something reachable by name: a whole engine object, a member inside one (a point,
// a list), the statics of a class, or a value in static storage.
// An empty `owner` (one that never owned anything) means the target lives in static storage.
struct ObjectRef {
    std::weak_ptr<void> owner;
    void* ptr = nullptr;            // the target; null with an empty owner means the class statics of `type`
    const TypeInfo* type = nullptr; // how to reach its names; null finds nothing
    bool engineObject = false;      // ptr is a Reflectable* (also when its class registers nothing)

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
    // Kinds from String on are held in a box.
    enum class Type : uint8_t { Null, Bool, Int, Float, String, Array, Object, Ref, Function };

    Dynamic() noexcept : tag_(Type::Null), f_(0) {}
    Dynamic(std::nullptr_t) noexcept : Dynamic() {}
    Dynamic(bool b) noexcept : tag_(Type::Bool), f_(0) { b_ = b; }
    // Whole numbers outside 32 bits become floats.
    template <std::integral I>
    requires(!std::same_as<I, bool>) Dynamic(I i)
    noexcept {
        using Wide = std::conditional_t<std::is_signed_v<I>, long long, unsigned long long>;
        if (std::in_range<int32_t>(static_cast<Wide>(i))) {
            tag_ = Type::Int;
            f_ = 0;
            i_ = static_cast<int32_t>(i);
        } else {
            tag_ = Type::Float;
            f_ = static_cast<double>(i);
        }
    }
    Dynamic(double d) noexcept : tag_(Type::Float), f_(d) {}
    Dynamic(float f) noexcept : tag_(Type::Float), f_(static_cast<double>(f)) {}
    Dynamic(const char* s) : Dynamic(std::string_view(s ? s : "")) {}
    Dynamic(const volatile void*) = delete; // no silent pointer-to-bool
    Dynamic(std::string s);
    Dynamic(std::string_view s);
    Dynamic(ObjectRef r);
    // An engine object, held weakly; a null pointer gives null.
    template <class T>
    requires std::derived_from<T, Reflectable> Dynamic(const std::shared_ptr<T>& p) : Dynamic() {
        if (p) setRef(std::static_pointer_cast<Reflectable>(p));
    }
    template <class T>
    requires std::derived_from<T, Reflectable> Dynamic(const std::weak_ptr<T>& p) : Dynamic(p.lock()) {}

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

    Dynamic(const Dynamic& o) noexcept : tag_(o.tag_), f_(0) {
        copyPayload(o);
        retain();
    }
    Dynamic(Dynamic&& o) noexcept : tag_(o.tag_), f_(0) {
        copyPayload(o);
        o.tag_ = Type::Null;
    }
    Dynamic& operator=(const Dynamic& o) noexcept {
        Dynamic tmp(o);
        swap(tmp);
        return *this;
    }
    Dynamic& operator=(Dynamic&& o) noexcept {
        Dynamic tmp(std::move(o));
        swap(tmp);
        return *this;
    }
    ~Dynamic() {
        if (tag_ >= Type::String) release();
    }
    void swap(Dynamic& o) noexcept {
        unsigned char a[sizeof(Dynamic)], b[sizeof(Dynamic)];
        std::memcpy(a, static_cast<void*>(this), sizeof a);
        std::memcpy(b, static_cast<void*>(&o), sizeof b);
        std::memcpy(static_cast<void*>(this), b, sizeof b);
        std::memcpy(static_cast<void*>(&o), a, sizeof a);
    }

    Type type() const { return tag_; }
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

    // Arrays. at() and the const operator[] give null past the end; the non-const operator[] grows
    // the list with nulls to reach the index (so read with at() on a list you do not mean to grow).
    size_t size() const; // elements of an array, members of an object, else 0
    bool empty() const { return size() == 0; }
    template <std::integral I> const Dynamic& operator[](I i) const {
        return at(i < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(i));
    }
    template <std::integral I> Dynamic& operator[](I i) {
        return elementAt(i < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(i));
    }
    const Dynamic& at(size_t i) const;
    void set(size_t i, Dynamic value);
    void push(Dynamic value);
    std::span<const Dynamic> elements() const;
    std::span<Dynamic> elements();
    DynArray* arrayPtr() const;

    // Objects keep their members in insertion order; writing a new key appends it.
    // Like std::map, the non-const operator[] adds a missing key (as null), and turns a null value
    // into an empty object first: read with get() so that a record read from a file stays as it was.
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
    const ObjectRef* refPtr() const;
    // The engine object behind a whole-object reference (null for an expired or member reference).
    std::shared_ptr<Reflectable> lockObject() const;
    template <class T> std::shared_ptr<T> asObject() const {
        return std::dynamic_pointer_cast<T>(lockObject());
    }

    // Functions.
    Dynamic call(std::span<const Dynamic> args) const;
    Dynamic call(std::initializer_list<Dynamic> args) const {
        return call(std::span(args.begin(), args.size()));
    }

    // Same list, record or target; equal for other kinds.
    bool sameRef(const Dynamic& o) const;
    // Numbers compare by value across int and float; strings by content; lists, records and
    // references by identity.
    bool operator==(const Dynamic& o) const;
    // A deep copy of lists and records (references and functions are shared).
    Dynamic clone() const;

    static const Dynamic& nullValue();

    struct Box; // a reference-counted heap payload (strings, lists, records, references, functions)

  private:
    // Strings, lists, records, references and functions live in one counted heap box each, so a
    // value takes 16 bytes and a small list (a chart note) is a single allocation. The empty string
    // has no box.
    void copyPayload(const Dynamic& o) noexcept {
        std::memcpy(static_cast<void*>(&f_), static_cast<const void*>(&o.f_), sizeof f_);
    }
    void retain() const noexcept;
    void release() noexcept;
    void setRef(const std::shared_ptr<Reflectable>& p);
    Dynamic& elementAt(size_t i);
    template <class B> B* boxAs(Type t) const { return tag_ == t ? static_cast<B*>(box_) : nullptr; }

    Type tag_;
    union {
        bool b_;
        int32_t i_;
        double f_;
        Box* box_;
    };
};

// The elements of a list: a std::vector-like sequence that keeps up to five values inline, so a
// chart note or event entry needs no second allocation.
class DynArray {
  public:
    using value_type = Dynamic;
    using iterator = Dynamic*;
    using const_iterator = const Dynamic*;
    using size_type = size_t;
    static constexpr size_t kInline = 5;

    DynArray() noexcept = default;
    DynArray(std::initializer_list<Dynamic> items);
    DynArray(const std::vector<Dynamic>& items);
    DynArray(const DynArray& o);
    DynArray(DynArray&& o) noexcept;
    DynArray& operator=(const DynArray& o);
    DynArray& operator=(DynArray&& o) noexcept;
    ~DynArray();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return cap_; }
    Dynamic* data() { return data_; }
    const Dynamic* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    Dynamic& operator[](size_t i) { return data_[i]; }
    const Dynamic& operator[](size_t i) const { return data_[i]; }
    Dynamic& front() { return data_[0]; }
    Dynamic& back() { return data_[size_ - 1]; }
    const Dynamic& front() const { return data_[0]; }
    const Dynamic& back() const { return data_[size_ - 1]; }
    operator std::span<const Dynamic>() const { return {data_, size_}; }
    operator std::span<Dynamic>() { return {data_, size_}; }

    void reserve(size_t n);
    void resize(size_t n); // new places hold null
    void clear();
    void push_back(const Dynamic& v) { emplace_back(v); }
    void push_back(Dynamic&& v) { emplace_back(std::move(v)); }
    template <class... A> Dynamic& emplace_back(A&&... args) {
        if (size_ == cap_) grow(size_ + 1);
        Dynamic* p = new (data_ + size_) Dynamic(std::forward<A>(args)...);
        ++size_;
        return *p;
    }
    void pop_back();
    iterator insert(const_iterator pos, Dynamic v);
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);

  private:
    void grow(size_t atLeast);
    void takeFrom(DynArray& o) noexcept; // o's storage when this is empty and inline
    Dynamic* inlineData() { return reinterpret_cast<Dynamic*>(inline_); }
    Dynamic* data_ = inlineData();
    uint32_t size_ = 0, cap_ = kInline;
    alignas(Dynamic) unsigned char inline_[kInline * sizeof(Dynamic)];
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
