#pragma once
// Conversion between C++ values and Dynamic, and the traits that tell which members are reached by
// reference. TypeInfo.h includes it; the two are split only to keep each file readable.
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflectable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvi {

class TypeInfo;
template <class T> class TypeBuilder;

// Registration of a type that cannot carry a registerType of its own (a plain struct owned by
// another module): specialise this with `static void registerType(TypeBuilder<T>&)` in the header
// that defines T, so every user sees it.
template <class T> struct TypeRegistration;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class E> struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};
template <class T> struct IsWeakPtr : std::false_type {};
template <class E> struct IsWeakPtr<std::weak_ptr<E>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

template <class T>
concept HasMemberRegistration = requires(TypeBuilder<T>& b) {
    T::registerType(b);
};
template <class T>
concept HasTraitRegistration = requires(TypeBuilder<T>& b) {
    TypeRegistration<T>::registerType(b);
};
} // namespace detail

// Types whose members are reached through a reference (registered structs and objects, lists).
// Maps are reached as opaque values: they have no names of their own, as in the game's own by-name
// access, but they can be read and stored whole.
template <class T>
concept Reachable =
    detail::HasMemberRegistration<std::remove_cv_t<T>> || detail::HasTraitRegistration<std::remove_cv_t<T>> ||
    detail::IsVector<std::remove_cv_t<T>>::value || detail::IsStringMap<std::remove_cv_t<T>>::value;

template <class T> const TypeInfo& typeOf();

// The pointer convention of references: reflectable objects are addressed as Reflectable*.
template <class T> void* refAddress(T* p) {
    if constexpr (std::is_base_of_v<Reflectable, T>)
        return static_cast<void*>(static_cast<Reflectable*>(const_cast<std::remove_cv_t<T>*>(p)));
    else
        return static_cast<void*>(const_cast<std::remove_cv_t<T>*>(p));
}
template <class T> T* fromRefAddress(void* p) {
    if constexpr (std::is_base_of_v<Reflectable, T>)
        return static_cast<T*>(static_cast<Reflectable*>(p));
    else
        return static_cast<T*>(p);
}

// ---- Value conversion between C++ values and Dynamic ----------------------------------------------
// to(): the Dynamic form; from(): false when the value has the wrong kind.
template <class T, class = void> struct DynConvert;

template <> struct DynConvert<Dynamic> {
    static Dynamic to(const Dynamic& v) { return v; }
    static bool from(const Dynamic& v, Dynamic& out) {
        out = v;
        return true;
    }
};
template <> struct DynConvert<bool> {
    static Dynamic to(bool v) { return v; }
    static bool from(const Dynamic& v, bool& out) {
        if (!v.isNull() && !v.isBool() && !v.isNumber()) return false;
        out = v.asBool();
        return true;
    }
};
template <class T> struct DynConvert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // 32-bit unsigned values (colours) wrap to the game's signed Int.
    static Dynamic to(T v) {
        if constexpr (sizeof(T) == 4 && std::is_unsigned_v<T>)
            return Dynamic(static_cast<int32_t>(v));
        else
            return Dynamic(v);
    }
    static bool from(const Dynamic& v, T& out) {
        if (v.isInt())
            out = static_cast<T>(v.asInt());
        else if (v.isFloat())
            out = static_cast<T>(sizeof(T) > 4 ? static_cast<int64_t>(truncFloat(v.asFloat()))
                                               : toInt32(v.asFloat()));
        else if (v.isBool())
            out = v.asBool() ? 1 : 0;
        else if (v.isNull())
            out = 0;
        else
            return false;
        return true;
    }
};
template <class T> struct DynConvert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
    static bool from(const Dynamic& v, T& out) {
        if (v.isNumber())
            out = static_cast<T>(v.asFloat());
        else if (v.isBool())
            out = v.asBool() ? 1 : 0;
        else if (v.isNull())
            out = 0;
        else
            return false;
        return true;
    }
};
template <class T> struct DynConvert<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Dynamic to(T v) { return Dynamic(static_cast<std::underlying_type_t<T>>(v)); }
    static bool from(const Dynamic& v, T& out) {
        std::underlying_type_t<T> u{};
        if (!DynConvert<std::underlying_type_t<T>>::from(v, u)) return false;
        out = static_cast<T>(u);
        return true;
    }
};
// Text takes the text form of any value; null gives the empty text.
template <> struct DynConvert<std::string> {
    static Dynamic to(const std::string& v) { return v; }
    static bool from(const Dynamic& v, std::string& out) {
        if (auto* s = v.stringPtr())
            out = *s;
        else if (v.isNull())
            out.clear();
        else
            out = v.toString();
        return true;
    }
};
template <class E>
struct DynConvert<std::shared_ptr<E>, std::enable_if_t<std::is_base_of_v<Reflectable, E>>> {
    static Dynamic to(const std::shared_ptr<E>& v) { return Dynamic(v); }
    static bool from(const Dynamic& v, std::shared_ptr<E>& out) {
        if (v.isNullish()) {
            out.reset();
            return true;
        }
        auto p = v.asObject<E>();
        if (!p) return false;
        out = std::move(p);
        return true;
    }
};
template <class E> struct DynConvert<std::weak_ptr<E>, std::enable_if_t<std::is_base_of_v<Reflectable, E>>> {
    static Dynamic to(const std::weak_ptr<E>& v) { return Dynamic(v.lock()); }
    static bool from(const Dynamic& v, std::weak_ptr<E>& out) {
        std::shared_ptr<E> p;
        if (!DynConvert<std::shared_ptr<E>>::from(v, p)) return false;
        out = p;
        return true;
    }
};

// A shared registered struct that is not an engine object: reached as a reference that shares
// its ownership.
template <class E>
struct DynConvert<std::shared_ptr<E>, std::enable_if_t<!std::is_base_of_v<Reflectable, E> && Reachable<E>>> {
    static Dynamic to(const std::shared_ptr<E>& v) {
        if (!v) return {};
        return Dynamic::subRef(std::weak_ptr<void>(v), refAddress(v.get()), &typeOf<E>());
    }
    static bool from(const Dynamic& v, std::shared_ptr<E>& out) {
        if (v.isNullish()) {
            out.reset();
            return true;
        }
        const ObjectRef* r = v.refPtr();
        if (!r || r->type != &typeOf<E>() || r->isStatic()) return false;
        auto owner = r->owner.lock();
        if (!owner) return false;
        out = std::shared_ptr<E>(owner, fromRefAddress<E>(r->ptr));
        return true;
    }
};

// An absent value is null.
template <class T> struct DynConvert<std::optional<T>> {
    static Dynamic to(const std::optional<T>& v) { return v ? DynConvert<T>::to(*v) : Dynamic(); }
    static bool from(const Dynamic& v, std::optional<T>& out) {
        if (v.isNullish()) {
            out.reset();
            return true;
        }
        T x{};
        if (!DynConvert<T>::from(v, x)) return false;
        out = std::move(x);
        return true;
    }
};

// Callbacks become callable values and back; arguments and results convert by these rules.
template <class R, class... A> struct DynConvert<std::function<R(A...)>> {
    static Dynamic to(const std::function<R(A...)>& f) {
        if (!f) return {};
        return Dynamic::function([f](std::span<const Dynamic> args) -> Dynamic {
            return call(f, args, std::index_sequence_for<A...>{});
        });
    }
    static bool from(const Dynamic& v, std::function<R(A...)>& out) {
        if (v.isNull()) {
            out = nullptr;
            return true;
        }
        if (!v.isFunction()) return false;
        out = [v](A... a) -> R {
            Dynamic r = v.call({DynConvert<std::decay_t<A>>::to(a)...});
            if constexpr (!std::is_void_v<R>) {
                std::decay_t<R> x{};
                DynConvert<std::decay_t<R>>::from(r, x);
                return x;
            }
        };
        return true;
    }

  private:
    template <size_t... I>
    static Dynamic call(const std::function<R(A...)>& f, std::span<const Dynamic> args,
                        std::index_sequence<I...>) {
        auto arg = [&](size_t i, auto tag) {
            using V = typename decltype(tag)::type;
            V x{};
            if (i < args.size()) DynConvert<V>::from(args[i], x);
            return x;
        };
        if constexpr (std::is_void_v<R>) {
            f(arg(I, std::type_identity<std::decay_t<A>>{})...);
            return {};
        } else {
            return DynConvert<std::decay_t<R>>::to(f(arg(I, std::type_identity<std::decay_t<A>>{})...));
        }
    }
};

template <class T>
concept Convertible = requires(const T& c, T& m, const Dynamic& d) {
    { DynConvert<T>::to(c) } -> std::convertible_to<Dynamic>;
    { DynConvert<T>::from(d, m) } -> std::convertible_to<bool>;
};

template <class E, class A>
requires Convertible<E>
struct DynConvert<std::vector<E, A>> {
    static Dynamic to(const std::vector<E, A>& v) {
        DynArray out;
        out.reserve(v.size());
        for (const auto& e : v)
            out.push_back(DynConvert<E>::to(e));
        return Dynamic::array(std::move(out));
    }
    static bool from(const Dynamic& v, std::vector<E, A>& out) {
        if (v.isNull()) {
            out.clear();
            return true;
        }
        if (!v.isArray()) return false;
        std::vector<E, A> tmp;
        tmp.reserve(v.size());
        for (const auto& e : v.elements()) {
            E x{};
            if (!DynConvert<E>::from(e, x)) return false;
            tmp.push_back(std::move(x));
        }
        out = std::move(tmp);
        return true;
    }
};

} // namespace talvi
