#pragma once
// Parameter kinds for by-name methods whose arguments do not read by the plain conversion of the
// parameter's type, and the binding that reads a function's arguments through them:
//   type.method("bindKeys", talvi::kinds<ControlArg, CodesArg>(&Controls::bindKeys))
//       .staticMethod("isGamepad", talvi::kinds<InputArg, argkind::Int>(&Controls::isGamepad));
// A kind is either a reader (a struct with `static X read(const Dynamic&)`, which may throw) or a
// convertible type read like a plain parameter (a missing or unfitting value gives its zero), whose
// `value` member is passed when it has one. A shared pointer goes to a reference parameter as its
// object (none is refused). A missing argument reads like null.
#include "engine/dyn/DynConvert.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace talvi {
namespace argkind {

// Refuses what does not convert to T, with "not <what>: <value>" (`what` like "a Control").
template <class T, const char* What> struct Strict {
    static T read(const Dynamic& v) {
        T out{};
        if (!DynConvert<T>::from(v, out))
            throw ReflectError(std::string("not ") + What + ": " + v.toString());
        return out;
    }
};

// Null (or an expired reference) reads as the default, a value or a pointer to one; else as K.
template <class K, auto Default> struct NullOr {
    static auto read(const Dynamic& v) -> decltype(K::read(v)) {
        if (v.isNullish()) {
            if constexpr (std::is_pointer_v<decltype(Default)>)
                return *Default;
            else
                return Default;
        }
        return K::read(v);
    }
};

// Null (or an expired reference) reads as no value; else as K.
template <class K> struct Maybe {
    static auto read(const Dynamic& v) -> std::optional<decltype(K::read(v))> {
        if (v.isNullish()) return std::nullopt;
        return K::read(v);
    }
};

// A number truncated toward zero; anything else (a boolean too) reads 0.
struct Int {
    static int read(const Dynamic& v) { return v.asInt(); }
};
// True for true and for a number whose whole part is not 0.
struct Flag {
    static bool read(const Dynamic& v) { return v.asBool(); }
};
// The text of a text value; anything else reads as the empty text.
struct Text {
    static std::string read(const Dynamic& v) { return v.asString(); }
};

} // namespace argkind

namespace detail {
template <class K>
concept ArgReader = requires(const Dynamic& v) {
    K::read(v);
};

template <class K> auto readKind(std::span<const Dynamic> args, size_t i) {
    const Dynamic& v = i < args.size() ? args[i] : Dynamic::nullValue();
    if constexpr (ArgReader<K>) {
        return K::read(v);
    } else if constexpr (requires(K k) { k.value; }) {
        return argAt<K>(args, i).value;
    } else {
        return argAt<K>(args, i);
    }
}

template <class V, class P>
concept ObjectFor =
    std::is_reference_v<P> && !std::is_same_v<std::remove_cvref_t<P>, std::remove_cvref_t<V>> &&
    requires(V & v) {
    { *v } -> std::convertible_to<P>;
};

// A read value as parameter P: a shared pointer goes to a reference as its object.
template <class P, class V> decltype(auto) passAs(V& v) {
    if constexpr (ObjectFor<V, P>) {
        if (!v) throw ReflectError("no object given for a reference parameter");
        return *v;
    } else {
        return static_cast<V&&>(v);
    }
}

template <class... K> struct KindsOf {
    template <class R, class... P, class Run, size_t... I>
    static Dynamic call(std::span<const Dynamic> args, Run&& run, std::index_sequence<I...>) {
        static_assert(sizeof...(K) == sizeof...(P), "one kind per parameter");
        std::tuple<decltype(readKind<K>(args, I))...> values{readKind<K>(args, I)...};
        if constexpr (std::is_void_v<R>) {
            run(passAs<P>(std::get<I>(values))...);
            return {};
        } else {
            return resultOf<R>(run(passAs<P>(std::get<I>(values))...), {});
        }
    }
};
} // namespace detail

// A member function bound with its parameters read as the kinds K...: a method callable.
template <class... K, class R, class C, class... P> auto kinds(R (C::*fn)(P...)) {
    return [fn](C& self, std::span<const Dynamic> args) -> Dynamic {
        return detail::KindsOf<K...>::template call<R, P...>(
            args, [&](auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<P...>{});
    };
}
template <class... K, class R, class C, class... P> auto kinds(R (C::*fn)(P...) const) {
    return [fn](const C& self, std::span<const Dynamic> args) -> Dynamic {
        return detail::KindsOf<K...>::template call<R, P...>(
            args, [&](auto&&... a) -> R { return (self.*fn)(std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<P...>{});
    };
}

// A free function so bound: a static method callable, which also serves as a method that does not
// use its object.
namespace detail {
template <class Kinds, class Signature> struct BoundFree;
template <class... K, class R, class... P> struct BoundFree<KindsOf<K...>, R(P...)> {
    R (*fn)(P...);
    Dynamic operator()(std::span<const Dynamic> args) const {
        return KindsOf<K...>::template call<R, P...>(
            args, [&](auto&&... a) -> R { return fn(std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<P...>{});
    }
    template <class Self> Dynamic operator()(Self&, std::span<const Dynamic> args) const {
        return (*this)(args);
    }
};
} // namespace detail

template <class... K, class R, class... P> auto kinds(R (*fn)(P...)) {
    return detail::BoundFree<detail::KindsOf<K...>, R(P...)>{fn};
}

} // namespace talvi
