#include "engine/dyn/Dynamic.h"

#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflectable.h"
#include "engine/dyn/TypeInfo.h"

#include <stdexcept>

namespace talvi {

const Dynamic& Dynamic::nullValue() {
    static const Dynamic none;
    return none;
}

Dynamic Dynamic::array() { return Dynamic(std::make_shared<DynArray>()); }
Dynamic Dynamic::array(std::initializer_list<Dynamic> items) { return Dynamic(std::make_shared<DynArray>(items)); }
Dynamic Dynamic::array(DynArray items) { return Dynamic(std::make_shared<DynArray>(std::move(items))); }
Dynamic Dynamic::object() { return Dynamic(std::make_shared<DynObject>()); }
Dynamic Dynamic::object(std::initializer_list<DynMember> members) {
    auto o = std::make_shared<DynObject>();
    for (const auto& m : members) o->set(m.first, m.second);
    return Dynamic(std::move(o));
}
Dynamic Dynamic::function(DynFunction f) {
    Dynamic d;
    if (f) d.v_ = std::make_shared<const DynFunction>(std::move(f));
    return d;
}
Dynamic Dynamic::subRef(std::weak_ptr<void> owner, void* ptr, const TypeInfo* type) {
    return Dynamic(ObjectRef{std::move(owner), ptr, type});
}
Dynamic Dynamic::classRef(const TypeInfo* type) {
    if (!type) return {};
    return Dynamic(ObjectRef{{}, nullptr, type});
}

Dynamic::RefPtr Dynamic::makeRef(const std::shared_ptr<Reflectable>& p) {
    return std::make_shared<const ObjectRef>(ObjectRef{std::weak_ptr<void>(p), static_cast<void*>(p.get()), p->typeInfo()});
}

const std::string* Dynamic::stringPtr() const {
    static const std::string empty;
    auto* p = std::get_if<StringPtr>(&v_);
    if (!p) return nullptr;
    return *p ? p->get() : &empty;
}

bool Dynamic::isNullish() const {
    if (isNull()) return true;
    if (auto* r = refPtr()) return !r->alive();
    return false;
}

bool Dynamic::asBool(bool def) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Int: return std::get<int32_t>(v_) != 0;
    case Type::Float: return truncFloat(std::get<double>(v_)) != 0;
    default: return def;
    }
}

int32_t Dynamic::asInt(int32_t def) const {
    switch (type()) {
    case Type::Int: return std::get<int32_t>(v_);
    case Type::Float: return toInt32(std::get<double>(v_));
    default: return def;
    }
}

double Dynamic::asFloat(double def) const {
    switch (type()) {
    case Type::Int: return std::get<int32_t>(v_);
    case Type::Float: return std::get<double>(v_);
    default: return def;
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
    default: out += d.toString();
    }
}
} // namespace

std::string Dynamic::toString() const {
    switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int32_t>(v_));
    case Type::Float: return floatToString(std::get<double>(v_));
    case Type::String: return *stringPtr();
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
    case Type::Function: return "<function>";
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

void Dynamic::set(size_t i, Dynamic value) { elementAt(i) = std::move(value); }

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

DynArray* Dynamic::arrayPtr() const {
    if (auto* p = std::get_if<ArrayPtr>(&v_)) return p->get();
    return nullptr;
}
DynObject* Dynamic::objectPtr() const {
    if (auto* p = std::get_if<ObjectPtr>(&v_)) return p->get();
    return nullptr;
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

void Dynamic::set(std::string_view key, Dynamic value) { (*this)[key] = std::move(value); }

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
    for (const auto& m : members()) out.push_back(m.first);
    return out;
}

std::shared_ptr<Reflectable> Dynamic::lockObject() const {
    auto* r = refPtr();
    if (!r || !r->type || !r->type->reflectable() || r->isStatic()) return nullptr;
    auto owner = r->owner.lock();
    if (!owner) return nullptr;
    return std::shared_ptr<Reflectable>(owner, static_cast<Reflectable*>(r->ptr));
}

Dynamic Dynamic::call(std::span<const Dynamic> args) const {
    if (auto* f = std::get_if<FunctionPtr>(&v_)) return (**f)(args);
    return {};
}

bool Dynamic::sameRef(const Dynamic& o) const {
    if (type() != o.type()) return false;
    switch (type()) {
    case Type::Array: return arrayPtr() == o.arrayPtr();
    case Type::Object: return objectPtr() == o.objectPtr();
    case Type::Ref: {
        const auto& a = *refPtr();
        const auto& b = *o.refPtr();
        return a.ptr == b.ptr && a.type == b.type;
    }
    case Type::Function: return std::get<FunctionPtr>(v_) == std::get<FunctionPtr>(o.v_);
    default: return *this == o;
    }
}

bool Dynamic::operator==(const Dynamic& o) const {
    if (isNumber() && o.isNumber()) {
        if (isInt() && o.isInt()) return std::get<int32_t>(v_) == std::get<int32_t>(o.v_);
        return asFloat() == o.asFloat();
    }
    if (isNullish() && o.isNullish()) return true;
    if (type() != o.type()) return false;
    switch (type()) {
    case Type::Null: return true;
    case Type::Bool: return std::get<bool>(v_) == std::get<bool>(o.v_);
    case Type::String: return *stringPtr() == *o.stringPtr();
    default: return sameRef(o);
    }
}

Dynamic Dynamic::clone() const {
    if (auto* a = arrayPtr()) {
        DynArray out;
        out.reserve(a->size());
        for (const auto& e : *a) out.push_back(e.clone());
        return array(std::move(out));
    }
    if (auto* o = objectPtr()) {
        auto copy = std::make_shared<DynObject>();
        copy->reserve(o->size());
        for (const auto& [k, v] : o->members()) copy->appendNew(k, v.clone());
        return Dynamic(std::move(copy));
    }
    return *this;
}

// ---- DynObject ----------------------------------------------------------------------------------

namespace {
constexpr size_t kIndexFrom = 12; // below this a linear scan is faster than hashing
constexpr uint32_t kEmpty = 0xffffffffu;
size_t hashKey(std::string_view k) { return std::hash<std::string_view>{}(k); }
} // namespace

void DynObject::rebuildIndex() const {
    size_t cap = 16;
    while (cap < members_.size() * 2) cap *= 2;
    index_.assign(cap, kEmpty);
    for (size_t i = 0; i < members_.size(); ++i) {
        size_t h = hashKey(members_[i].first) & (cap - 1);
        while (index_[h] != kEmpty) h = (h + 1) & (cap - 1);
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
            while (index_[h] != kEmpty) h = (h + 1) & (cap - 1);
            index_[h] = static_cast<uint32_t>(members_.size() - 1);
        }
    }
}

Dynamic& DynObject::operator[](std::string_view key) {
    if (auto* v = find(key)) return *v;
    appendNew(std::string(key), Dynamic());
    return members_.back().second;
}

void DynObject::set(std::string_view key, Dynamic value) { (*this)[key] = std::move(value); }

bool DynObject::remove(std::string_view key) {
    size_t i = lookup(key);
    if (i >= members_.size()) return false;
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
    indexValid_ = false;
    return true;
}

} // namespace talvi
