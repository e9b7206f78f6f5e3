#pragma once
#include "engine/dyn/DynConvert.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflectable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvi {

// A by-name access that cannot be done (a write of an undeclared or read-only name, a value of the
// wrong kind for a field).
struct ReflectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Kinds of engine objects that callers tell apart by name lookups alone.
enum TypeFlags : uint32_t {
    TypeBasic = 1u << 0,       // an engine object (FlxBasic)
    TypeObject = 1u << 1,      // has a position and size (FlxObject)
    TypeSprite = 1u << 2,      // a sprite
    TypeGroup = 1u << 3,       // an engine group with a members list
    TypeSpriteGroup = 1u << 4, // a sprite that holds sprites (not a group)
    TypeEnum = 1u << 5,        // the values of an enumeration: scripts' class lookups find nothing
};

// `self` is the target: a Reflectable* (as void*) for reflectable types, else the object itself.
// `owner` keeps the outer engine object alive; it is passed on to member references.
using FieldGetter = std::function<Dynamic(void* self, const std::weak_ptr<void>& owner)>;
using FieldSetter = std::function<void(void* self, const Dynamic& value)>;
using MethodCall =
    std::function<Dynamic(void* self, const std::weak_ptr<void>& owner, std::span<const Dynamic> args)>;

struct FieldInfo {
    std::string name;
    FieldGetter get;
    FieldSetter set; // empty: read-only
    // For a member held in place (a point, a list): its address and its type, so that a path walks
    // through it without making a reference value at each step.
    std::function<void*(void* self)> place;
    const TypeInfo& (*placeType)() = nullptr;
    const TypeInfo* declaredIn = nullptr; // the class whose registration added it
    bool readOnly() const { return !set; }
};

struct MethodInfo {
    std::string name;
    MethodCall call;
    std::vector<std::string> argNames; // as stated in the binding; empty when not stated
    const TypeInfo* declaredIn = nullptr;
};

// A registered constructor: builds a new object from `arity` arguments (missing ones take their
// stated default, else the type's zero).
struct ConstructorInfo {
    size_t arity = 0;
    std::vector<std::string> argNames;
    std::function<std::shared_ptr<Reflectable>(std::span<const Dynamic> args)> make;
};

// A registration that breaks a rule of the registry (a name registered twice in one class).
struct RegistrationError : std::logic_error {
    using std::logic_error::logic_error;
};

// Element access of a list type (a std::vector member reached by reference).
struct ListOps {
    size_t (*length)(void* self);
    Dynamic (*get)(void* self, size_t i, const std::weak_ptr<void>& owner);
    void (*set)(void* self, size_t i, const Dynamic& value); // grows the list to hold i
};

class TypeInfo;
namespace detail {
template <class T> struct TypeFactory; // builds the TypeInfo of T
} // namespace detail

class TypeInfo {
  public:
    const std::string& name() const { return name_; }
    const TypeInfo* parent() const { return parent_; }
    uint32_t flags() const { return flags_; }
    bool is(uint32_t flag) const { return (flags_ & flag) == flag; }
    // This type or one derived from `other`.
    bool isA(const TypeInfo& other) const;
    // Instances derive from Reflectable (a reference's ptr is then a Reflectable*).
    bool reflectable() const { return reflectable_; }

    // Own and inherited members, parents' first.
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
    std::span<const FieldInfo> fields() const { return fields_; }
    std::span<const MethodInfo> methods() const { return methods_; }
    // Statics of this class only.
    const FieldInfo* staticField(std::string_view name) const;
    const MethodInfo* staticMethod(std::string_view name) const;
    std::span<const FieldInfo> staticFields() const { return statics_; }
    std::span<const MethodInfo> staticMethods() const { return staticMethods_; }

    std::span<const ConstructorInfo> constructors() const { return constructors_; }
    // A new object from the constructor chosen by argument count: the smallest that takes that many,
    // else the largest (extra arguments are ignored); null when the class registers none. The caller
    // owns it: a Dynamic holds engine objects weakly.
    std::shared_ptr<Reflectable> construct(std::span<const Dynamic> args) const;

    const ListOps* list() const { return list_ ? &*list_ : nullptr; }
    // The text form of an instance: the registered one, else the type name.
    std::string textOf(void* self) const;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, size_t, Hash, std::equal_to<>>;

  private:
    template <class> friend class TypeBuilder;
    template <class> friend struct detail::TypeFactory;
    std::string name_;
    const TypeInfo* parent_ = nullptr;
    uint32_t flags_ = 0;
    bool reflectable_ = false;
    std::vector<FieldInfo> fields_, statics_;
    std::vector<MethodInfo> methods_, staticMethods_;
    std::vector<ConstructorInfo> constructors_;
    Index fieldIndex_, methodIndex_, staticIndex_, staticMethodIndex_;
    std::optional<ListOps> list_;
    std::function<std::string(void*)> toString_;

    void addField(FieldInfo f);
    void addMethod(MethodInfo m);
    void addStatic(FieldInfo f);
    void addStaticMethod(MethodInfo m);
    void addConstructor(ConstructorInfo c);
    void inherit(const TypeInfo& p);
};

namespace detail {
// The Dynamic form of a value reached in place: members that are reachable become references.
template <class M> Dynamic readPlace(M& m, const std::weak_ptr<void>& owner) {
    using V = std::remove_cv_t<M>;
    if constexpr (Reachable<V>)
        return Dynamic::subRef(owner, refAddress(&m), &typeOf<V>());
    else
        return DynConvert<V>::to(m);
}

template <class M> void writePlace(M& m, const Dynamic& v, std::string_view name) {
    using V = std::remove_cv_t<M>;
    if constexpr (std::is_const_v<M>) {
        (void)m, (void)v;
        throw ReflectError("field " + std::string(name) + " is read-only");
    } else if constexpr (Convertible<V>) {
        if (!DynConvert<V>::from(v, m))
            throw ReflectError("cannot store " + v.toString() + " in field " + std::string(name));
    } else if constexpr (Reachable<V> && std::is_copy_assignable_v<V>) {
        const ObjectRef* r = v.refPtr();
        if (!r || !r->alive() || r->type != &typeOf<V>() || !r->ptr)
            throw ReflectError("cannot store " + v.toString() + " in field " + std::string(name));
        m = *fromRefAddress<V>(r->ptr);
    } else {
        (void)m, (void)v;
        throw ReflectError("field " + std::string(name) + " cannot be replaced");
    }
}

// A call argument in the kind of its parameter; a missing or unfitting value gives the default.
template <class A> std::decay_t<A> argAt(std::span<const Dynamic> args, size_t i) {
    using V = std::decay_t<A>;
    const Dynamic& d = i < args.size() ? args[i] : Dynamic::nullValue();
    if constexpr (std::is_same_v<V, Dynamic>) {
        return d;
    } else {
        V out{};
        if (!DynConvert<V>::from(d, out)) out = V{};
        return out;
    }
}

template <class R> Dynamic resultOf(R&& r, const std::weak_ptr<void>& owner) {
    using V = std::remove_cvref_t<R>;
    // A method that returns its own object (`makeGraphic`) gives the object, as its most derived class.
    if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Reflectable, V>) {
        auto self = static_cast<const Reflectable&>(r).weak_from_this().lock();
        if (self) return Dynamic(std::const_pointer_cast<Reflectable>(self));
    }
    if constexpr (std::is_lvalue_reference_v<R> && Reachable<V>)
        return readPlace(r, owner);
    else
        return DynConvert<V>::to(r);
}

template <class F> struct FnTraits;
template <class R, class C, class... A> struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Class = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A> struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A> struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A> struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

// The parameters of F without references and qualifiers, as a tuple type.
template <class Args> struct Decayed;
template <class... A> struct Decayed<std::tuple<A...>> { using type = std::tuple<std::decay_t<A>...>; };
template <class F> using Params = typename Decayed<typename FnTraits<F>::Args>::type;

// Defaults of the last parameters of P, held in the parameters' own types.
template <class P, size_t First, class D, size_t... K>
auto typedDefaults(const D& d, std::index_sequence<K...>) {
    return std::tuple<std::tuple_element_t<First + K, P>...>(
        std::tuple_element_t<First + K, P>(std::get<K>(d))...);
}

// Argument I of a call: the given value in the parameter's kind; a missing, null or unfitting one
// takes the stated default when there is one (parameters from First on), else the type's zero.
template <class P, size_t First, class Defs, size_t I>
std::tuple_element_t<I, P> argOr(std::span<const Dynamic> args, const Defs& defs) {
    using V = std::tuple_element_t<I, P>;
    if constexpr (I < First) {
        return argAt<V>(args, I);
    } else {
        const Dynamic& d = I < args.size() ? args[I] : Dynamic::nullValue();
        if (d.isNull()) return std::get<I - First>(defs);
        if constexpr (std::is_same_v<V, Dynamic>) {
            return d;
        } else {
            V out{};
            if (DynConvert<V>::from(d, out)) return out;
            return std::get<I - First>(defs);
        }
    }
}

template <size_t First, class Defs, class F, class Obj, size_t... I>
Dynamic invokeMember(F fn, Obj* obj, std::span<const Dynamic> args, const std::weak_ptr<void>& owner,
                     const Defs& defs, std::index_sequence<I...>) {
    using P = Params<F>;
    using Ret = typename FnTraits<F>::Ret;
    if constexpr (std::is_void_v<Ret>) {
        (obj->*fn)(argOr<P, First, Defs, I>(args, defs)...);
        return {};
    } else {
        return resultOf<Ret>((obj->*fn)(argOr<P, First, Defs, I>(args, defs)...), owner);
    }
}
template <size_t First, class Defs, class F, size_t... I>
Dynamic invokeFree(F fn, std::span<const Dynamic> args, const Defs& defs, std::index_sequence<I...>) {
    using P = Params<F>;
    using Ret = typename FnTraits<F>::Ret;
    if constexpr (std::is_void_v<Ret>) {
        fn(argOr<P, First, Defs, I>(args, defs)...);
        return {};
    } else {
        return resultOf<Ret>(fn(argOr<P, First, Defs, I>(args, defs)...), {});
    }
}
template <class T, size_t First, class Defs, class P, size_t... I>
std::shared_ptr<T> constructWith([[maybe_unused]] std::span<const Dynamic> args,
                                 [[maybe_unused]] const Defs& defs, std::index_sequence<I...>) {
    return std::make_shared<T>(argOr<P, First, Defs, I>(args, defs)...);
}
} // namespace detail

// Argument names and trailing defaults of a binding: talvi::args("name", "x"), talvi::defaults(0.0).
template <size_t N> struct ArgNames {
    std::array<std::string_view, N> names;
    std::vector<std::string> list() const { return {names.begin(), names.end()}; }
};
template <class... S>
requires(std::is_convertible_v<S, std::string_view>&&...) ArgNames<sizeof...(S)> args(S... names) {
    return {{std::string_view(names)...}};
}
template <class... D> struct ArgDefaults { std::tuple<D...> values; };
template <class... D> ArgDefaults<std::decay_t<D>...> defaults(D&&... values) {
    return {std::tuple<std::decay_t<D>...>(std::forward<D>(values)...)};
}

// Declares a class's reachable surface, one line per member, in the class's own .cpp:
//   void FlxSprite::registerType(talvi::TypeBuilder<FlxSprite>& type) {
//       type.name("flixel.FlxSprite")
//           .constructor<double, double>(talvi::args("x", "y"), talvi::defaults(0, 0))
//           .field("x", &FlxSprite::x)
//           .property("alpha", &FlxSprite::getAlpha, &FlxSprite::setAlpha)
//           .method("play", &FlxSprite::play, talvi::args("name", "force"), talvi::defaults(false));
//   }
// The parent is named once, in the header: TALVI_REFLECT(FlxSprite, FlxObject); its names come
// first and a child may override them. A name registered twice by one class is refused.
// A method binds a member function directly; talvi::args names every parameter and talvi::defaults
// gives the last ones, which a missing or null argument takes. Parameters that read by another rule
// (refusing what does not fit, null as a default) state their kinds: talvi::kinds<K...>(&T::f), in
// ArgKinds.h. A hand-written callable Dynamic(T&, std::span<const Dynamic>) is for what a plain call
// cannot say (overloads, unpacking).
// Getters and setters may also be callables taking (T&) and (T&, const Dynamic&).
// Class paths are registered explicitly, never by a static initialiser: an engine class is a line in
// its module's register<Module>Types() (engine/<module>/<Module>Types.cpp), a game class a line in
// source/GameClasses.cpp.
template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& name(std::string n) {
        info_.name_ = std::move(n);
        return *this;
    }
    TypeBuilder& flags(uint32_t f) {
        info_.flags_ |= f;
        return *this;
    }
    TypeBuilder& toString(std::function<std::string(const T&)> f) {
        info_.toString_ = [f = std::move(f)](void* self) { return f(*fromRefAddress<T>(self)); };
        return *this;
    }

    // A constructor by parameter kinds; several per class are chosen by argument count.
    template <class... A> TypeBuilder& constructor() { return addConstructor<A...>({}, ArgDefaults<>{}); }
    template <class... A, size_t N, class... D>
    TypeBuilder& constructor(ArgNames<N> names, ArgDefaults<D...> defs = {}) {
        static_assert(N == sizeof...(A), "one name per constructor parameter");
        return addConstructor<A...>(names.list(), defs);
    }

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string fieldName, M C::*member) {
        FieldInfo f;
        f.name = fieldName;
        f.get = [member](void* self, const std::weak_ptr<void>& owner) {
            T* obj = fromRefAddress<T>(self);
            return detail::readPlace(obj->*member, owner);
        };
        if constexpr (!std::is_const_v<M>) {
            f.set = [member, fieldName](void* self, const Dynamic& v) {
                T* obj = fromRefAddress<T>(self);
                detail::writePlace(obj->*member, v, fieldName);
            };
        }
        if constexpr (Reachable<M>) {
            f.place = [member](void* self) { return refAddress(&(fromRefAddress<T>(self)->*member)); };
            f.placeType = &typeOf<std::remove_cv_t<M>>;
        }
        info_.addField(std::move(f));
        return *this;
    }

    // A property: the getter runs on read, the setter on write (no setter: read-only).
    template <class G> TypeBuilder& property(std::string propName, G getter) {
        info_.addField(makeField(std::move(propName), makeGetter(getter), {}));
        return *this;
    }
    template <class G, class S> TypeBuilder& property(std::string propName, G getter, S setter) {
        FieldInfo f = makeField(propName, makeGetter(getter), makeSetter(setter, propName));
        info_.addField(std::move(f));
        return *this;
    }

    // A member function (its arguments take the kinds of its parameters) or a callable
    // Dynamic(T&, std::span<const Dynamic>).
    template <class F> TypeBuilder& method(std::string methodName, F fn) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            constexpr size_t n = std::tuple_size_v<typename detail::FnTraits<F>::Args>;
            return addMethod<n>(std::move(methodName), fn, {}, std::tuple<>{});
        } else {
            static_assert(std::is_invocable_r_v<Dynamic, F, T&, std::span<const Dynamic>>,
                          "method callables take (T&, std::span<const Dynamic>)");
            MethodInfo m;
            m.name = std::move(methodName);
            m.call = [fn](void* self, const std::weak_ptr<void>&, std::span<const Dynamic> args) {
                return fn(*fromRefAddress<T>(self), args);
            };
            info_.addMethod(std::move(m));
            return *this;
        }
    }
    template <class F, size_t N, class... D>
    TypeBuilder& method(std::string methodName, F fn, ArgNames<N> names, ArgDefaults<D...> defs = {}) {
        static_assert(std::is_member_function_pointer_v<F>, "named arguments bind a member function");
        using P = detail::Params<F>;
        constexpr size_t n = std::tuple_size_v<P>;
        static_assert(N == n, "one name per parameter");
        static_assert(sizeof...(D) <= n, "more defaults than parameters");
        constexpr size_t first = n - sizeof...(D);
        return addMethod<first>(
            std::move(methodName), fn, names.list(),
            detail::typedDefaults<P, first>(defs.values, std::index_sequence_for<D...>{}));
    }

    template <class M> TypeBuilder& staticField(std::string fieldName, M* place) {
        FieldInfo f;
        f.name = fieldName;
        f.get = [place](void*, const std::weak_ptr<void>&) { return detail::readPlace(*place, {}); };
        if constexpr (!std::is_const_v<M>)
            f.set = [place, fieldName](void*, const Dynamic& v) { detail::writePlace(*place, v, fieldName); };
        if constexpr (Reachable<M>) {
            f.place = [place](void*) { return refAddress(place); };
            f.placeType = &typeOf<std::remove_cv_t<M>>;
        }
        info_.addStatic(std::move(f));
        return *this;
    }
    // Getter: R() ; setter: X(A) or a callable taking (const Dynamic&).
    template <class G> TypeBuilder& staticProperty(std::string propName, G getter) {
        info_.addStatic(makeField(std::move(propName), makeStaticGetter(getter), {}));
        return *this;
    }
    template <class G, class S> TypeBuilder& staticProperty(std::string propName, G getter, S setter) {
        FieldInfo f = makeField(propName, makeStaticGetter(getter), makeStaticSetter(setter, propName));
        info_.addStatic(std::move(f));
        return *this;
    }
    // A free function (arguments take the kinds of its parameters) or a callable
    // Dynamic(std::span<const Dynamic>).
    template <class F> TypeBuilder& staticMethod(std::string methodName, F fn) {
        if constexpr (std::is_invocable_r_v<Dynamic, F, std::span<const Dynamic>>) {
            MethodInfo m;
            m.name = std::move(methodName);
            m.call = [fn](void*, const std::weak_ptr<void>&, std::span<const Dynamic> args) {
                return fn(args);
            };
            info_.addStaticMethod(std::move(m));
            return *this;
        } else {
            auto fp = +fn; // a plain function pointer
            constexpr size_t n = std::tuple_size_v<typename detail::FnTraits<decltype(fp)>::Args>;
            return addStaticMethod<n>(std::move(methodName), fp, {}, std::tuple<>{});
        }
    }
    template <class F, size_t N, class... D>
    TypeBuilder& staticMethod(std::string methodName, F fn, ArgNames<N> names, ArgDefaults<D...> defs = {}) {
        auto fp = +fn;
        using P = detail::Params<decltype(fp)>;
        constexpr size_t n = std::tuple_size_v<P>;
        static_assert(N == n, "one name per parameter");
        static_assert(sizeof...(D) <= n, "more defaults than parameters");
        constexpr size_t first = n - sizeof...(D);
        return addStaticMethod<first>(
            std::move(methodName), fp, names.list(),
            detail::typedDefaults<P, first>(defs.values, std::index_sequence_for<D...>{}));
    }

  private:
    TypeInfo& info_;

    template <size_t First, class F, class Defs>
    TypeBuilder& addMethod(std::string methodName, F fn, std::vector<std::string> argNames, Defs defs) {
        constexpr size_t n = std::tuple_size_v<typename detail::FnTraits<F>::Args>;
        MethodInfo m;
        m.name = std::move(methodName);
        m.argNames = std::move(argNames);
        m.call = [fn, defs = std::move(defs)](void* self, const std::weak_ptr<void>& owner,
                                              std::span<const Dynamic> args) {
            return detail::invokeMember<First>(fn, fromRefAddress<T>(self), args, owner, defs,
                                               std::make_index_sequence<n>{});
        };
        info_.addMethod(std::move(m));
        return *this;
    }
    template <size_t First, class F, class Defs>
    TypeBuilder& addStaticMethod(std::string methodName, F fp, std::vector<std::string> argNames, Defs defs) {
        constexpr size_t n = std::tuple_size_v<typename detail::FnTraits<F>::Args>;
        MethodInfo m;
        m.name = std::move(methodName);
        m.argNames = std::move(argNames);
        m.call = [fp, defs = std::move(defs)](void*, const std::weak_ptr<void>&,
                                              std::span<const Dynamic> args) {
            return detail::invokeFree<First>(fp, args, defs, std::make_index_sequence<n>{});
        };
        info_.addStaticMethod(std::move(m));
        return *this;
    }
    template <class... A, class... D>
    TypeBuilder& addConstructor(std::vector<std::string> argNames, const ArgDefaults<D...>& defs) {
        static_assert(std::is_base_of_v<Reflectable, T>, "constructors build engine objects");
        static_assert(std::is_constructible_v<T, A...>, "no such constructor");
        using P = std::tuple<std::decay_t<A>...>;
        constexpr size_t n = sizeof...(A);
        static_assert(sizeof...(D) <= n, "more defaults than parameters");
        constexpr size_t first = n - sizeof...(D);
        auto typed = detail::typedDefaults<P, first>(defs.values, std::index_sequence_for<D...>{});
        ConstructorInfo c;
        c.arity = n;
        c.argNames = std::move(argNames);
        c.make = [typed](std::span<const Dynamic> args) -> std::shared_ptr<Reflectable> {
            return detail::constructWith<T, first, decltype(typed), P>(args, typed,
                                                                       std::make_index_sequence<n>{});
        };
        info_.addConstructor(std::move(c));
        return *this;
    }

    static FieldInfo makeField(std::string n, FieldGetter g, FieldSetter s) {
        FieldInfo f;
        f.name = std::move(n);
        f.get = std::move(g);
        f.set = std::move(s);
        return f;
    }

    template <class G> static FieldGetter makeGetter(G getter) {
        return [getter](void* self, const std::weak_ptr<void>& owner) -> Dynamic {
            T* obj = fromRefAddress<T>(self);
            using R = decltype(std::invoke(getter, *obj));
            return detail::resultOf<R>(std::invoke(getter, *obj), owner);
        };
    }
    template <class S> static FieldSetter makeSetter(S setter, std::string propName) {
        if constexpr (std::is_member_function_pointer_v<S>) {
            using A = std::tuple_element_t<0, typename detail::FnTraits<S>::Args>;
            return [setter, propName](void* self, const Dynamic& v) {
                using V = std::decay_t<A>;
                V x{};
                if constexpr (std::is_same_v<V, Dynamic>)
                    x = v;
                else if (!DynConvert<V>::from(v, x))
                    throw ReflectError("cannot store " + v.toString() + " in field " + propName);
                (fromRefAddress<T>(self)->*setter)(std::move(x));
            };
        } else {
            return [setter](void* self, const Dynamic& v) { setter(*fromRefAddress<T>(self), v); };
        }
    }
    template <class G> static FieldGetter makeStaticGetter(G getter) {
        return [getter](void*, const std::weak_ptr<void>&) -> Dynamic {
            using R = decltype(getter());
            return detail::resultOf<R>(getter(), {});
        };
    }
    template <class S> static FieldSetter makeStaticSetter(S setter, std::string propName) {
        if constexpr (std::is_invocable_v<S, const Dynamic&>) {
            return [setter](void*, const Dynamic& v) { setter(v); };
        } else {
            auto fp = +setter;
            using A = std::tuple_element_t<0, typename detail::FnTraits<decltype(fp)>::Args>;
            return [fp, propName](void*, const Dynamic& v) {
                using V = std::decay_t<A>;
                V x{};
                if (!DynConvert<V>::from(v, x))
                    throw ReflectError("cannot store " + v.toString() + " in field " + propName);
                fp(std::move(x));
            };
        }
    }
};

namespace detail {
template <class T> struct TypeFactory {
    template <class V> static TypeInfo vectorType() {
        using E = typename V::value_type;
        TypeInfo info;
        info.name_ = "Array";
        info.list_ = ListOps{
            [](void* self) { return static_cast<V*>(self)->size(); },
            [](void* self, size_t i, const std::weak_ptr<void>& owner) -> Dynamic {
                auto& v = *static_cast<V*>(self);
                if (i >= v.size()) return {};
                if constexpr (std::is_same_v<E, bool>)
                    return Dynamic(static_cast<bool>(v[i]));
                else
                    return readPlace(v[i], owner);
            },
            [](void* self, size_t i, const Dynamic& value) {
                auto& v = *static_cast<V*>(self);
                if (i >= v.size()) v.resize(i + 1);
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = false;
                    DynConvert<bool>::from(value, b);
                    v[i] = b;
                } else {
                    writePlace(v[i], value, "[" + std::to_string(i) + "]");
                }
            },
        };
        return info;
    }

    static TypeInfo build() {
        if constexpr (IsVector<T>::value) {
            return vectorType<T>();
        } else if constexpr (IsStringMap<T>::value) {
            TypeInfo info;
            info.name_ = "Map";
            return info;
        } else {
            TypeInfo info;
            info.reflectable_ = std::is_base_of_v<Reflectable, T>;
            if constexpr (requires { typename T::ReflectParent; }) {
                using P = typename T::ReflectParent;
                if constexpr (!std::is_void_v<P>) {
                    static_assert(std::is_base_of_v<P, T>, "the parent must be a base class");
                    info.inherit(typeOf<P>());
                }
            }
            TypeBuilder<T> b(info);
            if constexpr (HasMemberRegistration<T>)
                T::registerType(b);
            else
                TypeRegistration<T>::registerType(b);
            return info;
        }
    }
};
} // namespace detail

namespace detail {
template <class T> TypeInfo& typeStorage() {
    static TypeInfo info = TypeFactory<T>::build();
    return info;
}
} // namespace detail

// The registered type of T, built on first use from T's registration.
template <class T> const TypeInfo& typeOf() {
    return detail::typeStorage<std::remove_cv_t<T>>();
}

// Adds names to a registered type from a module above it (the sound module puts FlxG.sound among
// FlxG's statics). Start-up registration only: types already derived from T do not see the names.
template <class T> TypeBuilder<T> extendType() {
    return TypeBuilder<T>(detail::typeStorage<T>());
}

} // namespace talvi

// In the body of a reflectable class: its typeInfo() and the declaration of its registerType,
// which the class's .cpp defines. TALVI_REFLECT(Class, Parent) names the registered base whose names
// come first; TALVI_REFLECT(Class) is a root. Leaves the access at public.
#define TALVI_REFLECT(...)                                                                                   \
    TALVI_REFLECT_PICK_(__VA_ARGS__, TALVI_REFLECT_CHILD_, TALVI_REFLECT_ROOT_, )(__VA_ARGS__)
#define TALVI_REFLECT_PICK_(_1, _2, NAME, ...) NAME
#define TALVI_REFLECT_ROOT_(Class) TALVI_REFLECT_BODY_(Class, void)
#define TALVI_REFLECT_CHILD_(Class, Parent) TALVI_REFLECT_BODY_(Class, Parent)
#define TALVI_REFLECT_BODY_(Class, Parent)                                                                   \
  public:                                                                                                    \
    using ReflectParent = Parent;                                                                            \
    const ::talvi::TypeInfo* typeInfo() const override {                                                     \
        return &::talvi::typeOf<Class>();                                                                    \
    }                                                                                                        \
    static void registerType(::talvi::TypeBuilder<Class>& type);

// The same for a plain struct reached as a member (no virtual typeInfo()).
#define TALVI_REFLECT_STRUCT(Class)                                                                          \
  public:                                                                                                    \
    using ReflectParent = void;                                                                              \
    static void registerType(::talvi::TypeBuilder<Class>& type);
