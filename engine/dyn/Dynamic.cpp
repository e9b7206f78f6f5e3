#include "engine/dyn/Dynamic.h"

#include "engine/core/BlockPool.h"

#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflectable.h"
#include "engine/dyn/TypeInfo.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace talvi {

struct Dynamic::Box {
    std::atomic<uint32_t> count{1};
};

// Boxes come from block pools: a large chart makes tens of thousands of them, and the general
// allocator spends more time on them than the parse itself.
namespace {
struct StringBox : Dynamic::Box, Pooled<StringBox> {
    explicit StringBox(std::string v) : s(std::move(v)) {}
    std::string s;
};
struct ArrayBox : Dynamic::Box, Pooled<ArrayBox> {
    DynArray a;
};
struct ObjectBox : Dynamic::Box, Pooled<ObjectBox> {
    DynObject o;
};
struct RefBox : Dynamic::Box, Pooled<RefBox> {
    explicit RefBox(ObjectRef v) : r(std::move(v)) {}
    ObjectRef r;
};
struct FunctionBox : Dynamic::Box, Pooled<FunctionBox> {
    explicit FunctionBox(DynFunction v) : f(std::move(v)) {}
    DynFunction f;
};
// Released string boxes whose text had room of its own on the heap, kept (emptied, their room kept)
// for the next long strings made from views: a script passing the same property path every frame
// reuses the last one's room. Per thread and never destroyed, like the pools; a few small ones only.
struct SpareStrings {
    static constexpr size_t kKept = 32;
    [[maybe_unused]] static constexpr size_t kLargest = 256; // unread when the pools are off
    std::vector<StringBox*> boxes;
    static SpareStrings& mine() {
        thread_local SpareStrings* s = [] {
            auto* fresh = new SpareStrings;
            fresh->boxes.reserve(kKept);
            return fresh;
        }();
        return *s;
    }
    // Keeps the box when it is worth keeping; false when the caller deletes it.
    static bool keep(StringBox* b) noexcept {
#if TALVI_BLOCK_POOL
        const size_t room = b->s.capacity();
        if (room <= std::string().capacity() || room > kLargest) return false;
        auto& spare = mine();
        if (spare.boxes.size() >= kKept) return false;
        b->s.clear();
        spare.boxes.push_back(b);
        return true;
#else
        (void)b;
        return false; // under AddressSanitizer every box is freed
#endif
    }
    static StringBox* take(std::string_view text) {
        auto& spare = mine().boxes;
        if (text.size() <= std::string().capacity() || spare.empty()) return new StringBox(std::string(text));
        StringBox* b = spare.back();
        spare.pop_back();
        b->count.store(1, std::memory_order_relaxed);
        b->s.assign(text);
        return b;
    }
};
} // namespace

void Dynamic::retain() const noexcept {
    if (tag_ >= Type::String && box_) box_->count.fetch_add(1, std::memory_order_relaxed);
}

void Dynamic::release() noexcept {
    Box* b = box_;
    if (!b || b->count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    switch (tag_) {
    case Type::String:
        if (!SpareStrings::keep(static_cast<StringBox*>(b))) delete static_cast<StringBox*>(b);
        break;
    case Type::Array:
        delete static_cast<ArrayBox*>(b);
        break;
    case Type::Object:
        delete static_cast<ObjectBox*>(b);
        break;
    case Type::Ref:
        delete static_cast<RefBox*>(b);
        break;
    case Type::Function:
        delete static_cast<FunctionBox*>(b);
        break;
    default:
        break;
    }
}

Dynamic::Dynamic(std::string s) : tag_(Type::String), f_(0) {
    box_ = s.empty() ? nullptr : new StringBox(std::move(s));
}
Dynamic::Dynamic(std::string_view s) : tag_(Type::String), f_(0) {
    box_ = s.empty() ? nullptr : SpareStrings::take(s);
}
Dynamic::Dynamic(ObjectRef r) : tag_(Type::Ref), f_(0) {
    box_ = new RefBox(std::move(r));
}

void Dynamic::setRef(const std::shared_ptr<Reflectable>& p) {
    *this = Dynamic(ObjectRef{std::weak_ptr<void>(p), static_cast<void*>(p.get()), p->typeInfo(), true});
}

const Dynamic& Dynamic::nullValue() {
    static const Dynamic none;
    return none;
}

Dynamic Dynamic::array() {
    Dynamic d;
    d.box_ = new ArrayBox();
    d.tag_ = Type::Array;
    return d;
}
Dynamic Dynamic::array(std::initializer_list<Dynamic> items) {
    return array(DynArray(items));
}
Dynamic Dynamic::array(DynArray items) {
    Dynamic d = array();
    static_cast<ArrayBox*>(d.box_)->a = std::move(items);
    return d;
}
Dynamic Dynamic::object() {
    Dynamic d;
    d.box_ = new ObjectBox();
    d.tag_ = Type::Object;
    return d;
}
Dynamic Dynamic::object(std::initializer_list<DynMember> members) {
    Dynamic d = object();
    for (const auto& m : members)
        d.objectPtr()->set(m.first, m.second);
    return d;
}
Dynamic Dynamic::function(DynFunction f) {
    Dynamic d;
    if (f) {
        d.box_ = new FunctionBox(std::move(f));
        d.tag_ = Type::Function;
    }
    return d;
}
Dynamic Dynamic::subRef(std::weak_ptr<void> owner, void* ptr, const TypeInfo* type) {
    return Dynamic(ObjectRef{std::move(owner), ptr, type});
}
Dynamic Dynamic::classRef(const TypeInfo* type) {
    if (!type) return {};
    return Dynamic(ObjectRef{{}, nullptr, type});
}

const std::string* Dynamic::stringPtr() const {
    static const std::string empty;
    if (tag_ != Type::String) return nullptr;
    return box_ ? &static_cast<StringBox*>(box_)->s : &empty;
}

const ObjectRef* Dynamic::refPtr() const {
    auto* b = boxAs<RefBox>(Type::Ref);
    return b ? &b->r : nullptr;
}

DynArray* Dynamic::arrayPtr() const {
    auto* b = boxAs<ArrayBox>(Type::Array);
    return b ? &b->a : nullptr;
}
DynObject* Dynamic::objectPtr() const {
    auto* b = boxAs<ObjectBox>(Type::Object);
    return b ? &b->o : nullptr;
}

bool Dynamic::isNullish() const {
    if (isNull()) return true;
    if (auto* r = refPtr()) return !r->alive();
    return false;
}

bool Dynamic::asBool(bool def) const {
    switch (type()) {
    case Type::Bool:
        return b_;
    case Type::Int:
        return i_ != 0;
    case Type::Float:
        return truncFloat(f_) != 0;
    default:
        return def;
    }
}

int32_t Dynamic::asInt(int32_t def) const {
    switch (type()) {
    case Type::Int:
        return i_;
    case Type::Float:
        return toInt32(f_);
    default:
        return def;
    }
}

double Dynamic::asFloat(double def) const {
    switch (type()) {
    case Type::Int:
        return i_;
    case Type::Float:
        return f_;
    default:
        return def;
    }
}

std::string Dynamic::asString(std::string_view def) const {
    if (auto* s = stringPtr()) return *s;
    return std::string(def);
}

namespace {
// Text forms of records that hold themselves stop here instead of recursing forever.
constexpr int kMaxTextDepth = 64;

void appendText(std::string& out, const Dynamic& d, int depth) {
    if (depth > kMaxTextDepth) {
        out += "...";
        return;
    }
    switch (d.type()) {
    case Dynamic::Type::Array: {
        out += '[';
        bool first = true;
        for (const auto& e : d.elements()) {
            if (!first) out += ',';
            first = false;
            appendText(out, e, depth + 1);
        }
        out += ']';
        break;
    }
    case Dynamic::Type::Object: {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : d.members()) {
            out += first ? "" : ", ";
            first = false;
            out += k;
            out += ": ";
            appendText(out, v, depth + 1);
        }
        out += '}';
        break;
    }
    default:
        out += d.toString();
    }
}
} // namespace

std::string Dynamic::toString() const {
    switch (type()) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return b_ ? "true" : "false";
    case Type::Int:
        return std::to_string(i_);
    case Type::Float:
        return floatToString(f_);
    case Type::String:
        return *stringPtr();
    case Type::Array:
    case Type::Object: {
        std::string out;
        appendText(out, *this, 0);
        return out;
    }
    case Type::Ref: {
        const auto& r = *refPtr();
        if (!r.alive()) return "null";
        if (!r.type) return "Object";
        if (r.isClass()) return r.type->name();
        auto keep = r.owner.lock(); // alive for the call
        return r.type->textOf(r.ptr);
    }
    case Type::Function:
        return "<function>";
    }
    return "null";
}

size_t Dynamic::size() const {
    if (auto* a = arrayPtr()) return a->size();
    if (auto* o = objectPtr()) return o->size();
    return 0;
}

const Dynamic& Dynamic::at(size_t i) const {
    if (auto* a = arrayPtr(); a && i < a->size()) return (*a)[i];
    return nullValue();
}

Dynamic& Dynamic::elementAt(size_t i) {
    auto* a = arrayPtr();
    if (!a) throw std::logic_error("Dynamic: indexing a value that is not an array");
    if (i == std::numeric_limits<size_t>::max()) throw std::out_of_range("Dynamic: negative index");
    if (i >= a->size()) a->resize(i + 1);
    return (*a)[i];
}

void Dynamic::set(size_t i, Dynamic value) {
    elementAt(i) = std::move(value);
}

void Dynamic::push(Dynamic value) {
    if (isNull()) *this = array();
    auto* a = arrayPtr();
    if (!a) throw std::logic_error("Dynamic: push on a value that is not an array");
    a->push_back(std::move(value));
}

std::span<const Dynamic> Dynamic::elements() const {
    if (auto* a = arrayPtr()) return *a;
    return {};
}
std::span<Dynamic> Dynamic::elements() {
    if (auto* a = arrayPtr()) return *a;
    return {};
}

Dynamic& Dynamic::operator[](std::string_view key) {
    if (isNull()) *this = object();
    auto* o = objectPtr();
    if (!o) throw std::logic_error("Dynamic: member access on a value that is not an object");
    return (*o)[key];
}

const Dynamic& Dynamic::get(std::string_view key) const {
    if (auto* o = objectPtr())
        if (auto* v = o->find(key)) return *v;
    return nullValue();
}

Dynamic Dynamic::get(std::string_view key, Dynamic def) const {
    if (auto* o = objectPtr())
        if (auto* v = o->find(key)) return *v;
    return def;
}

bool Dynamic::has(std::string_view key) const {
    auto* o = objectPtr();
    return o && o->find(key);
}

void Dynamic::set(std::string_view key, Dynamic value) {
    (*this)[key] = std::move(value);
}

bool Dynamic::remove(std::string_view key) {
    auto* o = objectPtr();
    return o && o->remove(key);
}

std::span<const DynMember> Dynamic::members() const {
    if (auto* o = objectPtr()) return o->members();
    return {};
}

std::vector<std::string> Dynamic::keys() const {
    std::vector<std::string> out;
    for (const auto& m : members())
        out.push_back(m.first);
    return out;
}

std::shared_ptr<Reflectable> Dynamic::lockObject() const {
    auto* r = refPtr();
    if (!r || r->isStatic() || !(r->engineObject || (r->type && r->type->reflectable()))) return nullptr;
    auto owner = r->owner.lock();
    if (!owner) return nullptr;
    return std::shared_ptr<Reflectable>(owner, static_cast<Reflectable*>(r->ptr));
}

Dynamic Dynamic::call(std::span<const Dynamic> args) const {
    if (auto* f = boxAs<FunctionBox>(Type::Function)) return f->f(args);
    return {};
}

bool Dynamic::sameRef(const Dynamic& o) const {
    if (type() != o.type()) return false;
    switch (type()) {
    case Type::Array:
        return arrayPtr() == o.arrayPtr();
    case Type::Object:
        return objectPtr() == o.objectPtr();
    case Type::Ref: {
        const auto& a = *refPtr();
        const auto& b = *o.refPtr();
        return a.ptr == b.ptr && a.type == b.type;
    }
    case Type::Function:
        return box_ == o.box_;
    default:
        return *this == o;
    }
}

bool Dynamic::operator==(const Dynamic& o) const {
    if (isNumber() && o.isNumber()) {
        if (isInt() && o.isInt()) return i_ == o.i_;
        return asFloat() == o.asFloat();
    }
    if (isNullish() && o.isNullish()) return true;
    if (type() != o.type()) return false;
    switch (type()) {
    case Type::Null:
        return true;
    case Type::Bool:
        return b_ == o.b_;
    case Type::String:
        return *stringPtr() == *o.stringPtr();
    default:
        return sameRef(o);
    }
}

Dynamic Dynamic::clone() const {
    if (auto* a = arrayPtr()) {
        DynArray out;
        out.reserve(a->size());
        for (const auto& e : *a)
            out.push_back(e.clone());
        return array(std::move(out));
    }
    if (auto* o = objectPtr()) {
        Dynamic copy = object();
        copy.objectPtr()->reserve(o->size());
        for (const auto& [k, v] : o->members())
            copy.objectPtr()->appendNew(k, v.clone());
        return copy;
    }
    return *this;
}

// ---- DynArray ----------------------------------------------------------------------------------

DynArray::DynArray(std::initializer_list<Dynamic> items) {
    reserve(items.size());
    for (const auto& v : items)
        emplace_back(v);
}
DynArray::DynArray(const std::vector<Dynamic>& items) {
    reserve(items.size());
    for (const auto& v : items)
        emplace_back(v);
}
DynArray::DynArray(const DynArray& o) {
    reserve(o.size_);
    for (const auto& v : o)
        emplace_back(v);
}
void DynArray::takeFrom(DynArray& o) noexcept {
    if (o.data_ != o.inlineData()) {
        data_ = o.data_;
        cap_ = o.cap_;
        size_ = o.size_;
        o.data_ = o.inlineData();
        o.cap_ = kInline;
        o.size_ = 0;
        return;
    }
    // Inline values: relocate their bytes.
    std::memcpy(static_cast<void*>(data_), static_cast<const void*>(o.data_), o.size_ * sizeof(Dynamic));
    size_ = o.size_;
    o.size_ = 0;
}
DynArray::DynArray(DynArray&& o) noexcept {
    takeFrom(o);
}
DynArray& DynArray::operator=(const DynArray& o) {
    if (this != &o) {
        DynArray tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}
DynArray& DynArray::operator=(DynArray&& o) noexcept {
    if (this == &o) return *this;
    clear();
    if (data_ != inlineData()) ::operator delete(data_);
    data_ = inlineData();
    cap_ = kInline;
    takeFrom(o);
    return *this;
}
DynArray::~DynArray() {
    clear();
    if (data_ != inlineData()) ::operator delete(data_);
}

void DynArray::grow(size_t atLeast) {
    size_t cap = std::max<size_t>(atLeast, static_cast<size_t>(cap_) * 2);
    if (cap > 0xffffffffu) throw std::length_error("list too long");
    auto* fresh = static_cast<Dynamic*>(::operator new(cap * sizeof(Dynamic)));
    // Values hold no pointers into themselves, so moving their bytes relocates them.
    std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_), size_ * sizeof(Dynamic));
    if (data_ != inlineData()) ::operator delete(data_);
    data_ = fresh;
    cap_ = static_cast<uint32_t>(cap);
}

void DynArray::reserve(size_t n) {
    if (n > cap_) grow(n);
}

void DynArray::resize(size_t n) {
    if (n < size_) {
        erase(begin() + n, end());
        return;
    }
    reserve(n);
    while (size_ < n)
        emplace_back();
}

void DynArray::clear() {
    for (uint32_t i = 0; i < size_; ++i)
        data_[i].~Dynamic();
    size_ = 0;
}

void DynArray::pop_back() {
    if (size_ == 0) return;
    data_[--size_].~Dynamic();
}

DynArray::iterator DynArray::insert(const_iterator pos, Dynamic v) {
    size_t at = static_cast<size_t>(pos - data_);
    if (at > size_) at = size_;
    if (size_ == cap_) grow(size_ + 1);
    std::memmove(static_cast<void*>(data_ + at + 1), static_cast<const void*>(data_ + at),
                 (size_ - at) * sizeof(Dynamic));
    new (data_ + at) Dynamic(std::move(v));
    ++size_;
    return data_ + at;
}

DynArray::iterator DynArray::erase(const_iterator pos) {
    return erase(pos, pos + 1);
}

DynArray::iterator DynArray::erase(const_iterator first, const_iterator last) {
    size_t a = static_cast<size_t>(first - data_), b = static_cast<size_t>(last - data_);
    if (b > size_) b = size_;
    if (a >= b) return data_ + a;
    for (size_t i = a; i < b; ++i)
        data_[i].~Dynamic();
    std::memmove(static_cast<void*>(data_ + a), static_cast<const void*>(data_ + b),
                 (size_ - b) * sizeof(Dynamic));
    size_ -= static_cast<uint32_t>(b - a);
    return data_ + a;
}

// ---- DynObject ----------------------------------------------------------------------------------

namespace {
constexpr size_t kIndexFrom = 12; // below this a linear scan is faster than hashing
constexpr uint32_t kEmpty = 0xffffffffu;
size_t hashKey(std::string_view k) {
    return std::hash<std::string_view>{}(k);
}
} // namespace

void DynObject::rebuildIndex() const {
    size_t cap = 16;
    while (cap < members_.size() * 2)
        cap *= 2;
    index_.assign(cap, kEmpty);
    for (size_t i = 0; i < members_.size(); ++i) {
        size_t h = hashKey(members_[i].first) & (cap - 1);
        while (index_[h] != kEmpty)
            h = (h + 1) & (cap - 1);
        index_[h] = static_cast<uint32_t>(i);
    }
    indexValid_ = true;
}

size_t DynObject::lookup(std::string_view key) const {
    if (members_.size() < kIndexFrom) {
        for (size_t i = 0; i < members_.size(); ++i)
            if (members_[i].first == key) return i;
        return members_.size();
    }
    if (!indexValid_ || index_.size() < members_.size() * 2) rebuildIndex();
    size_t cap = index_.size();
    for (size_t h = hashKey(key) & (cap - 1);; h = (h + 1) & (cap - 1)) {
        uint32_t i = index_[h];
        if (i == kEmpty) return members_.size();
        if (members_[i].first == key) return i;
    }
}

const Dynamic* DynObject::find(std::string_view key) const {
    size_t i = lookup(key);
    return i < members_.size() ? &members_[i].second : nullptr;
}
Dynamic* DynObject::find(std::string_view key) {
    size_t i = lookup(key);
    return i < members_.size() ? &members_[i].second : nullptr;
}

void DynObject::appendNew(std::string key, Dynamic value) {
    members_.emplace_back(std::move(key), std::move(value));
    if (indexValid_) {
        if (index_.size() < members_.size() * 2) {
            indexValid_ = false;
        } else {
            size_t cap = index_.size();
            size_t h = hashKey(members_.back().first) & (cap - 1);
            while (index_[h] != kEmpty)
                h = (h + 1) & (cap - 1);
            index_[h] = static_cast<uint32_t>(members_.size() - 1);
        }
    }
}

Dynamic& DynObject::operator[](std::string_view key) {
    if (auto* v = find(key)) return *v;
    appendNew(std::string(key), Dynamic());
    return members_.back().second;
}

void DynObject::set(std::string_view key, Dynamic value) {
    (*this)[key] = std::move(value);
}

bool DynObject::remove(std::string_view key) {
    size_t i = lookup(key);
    if (i >= members_.size()) return false;
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
    indexValid_ = false;
    return true;
}

} // namespace talvi
