/*
 * Builds the TypeInfo records through which data creates objects, fills their fields and calls
 * their operations by name. Constructing a Reflect adds a record to the TypeRegistry, and the
 * chained Field and Op calls append lambdas that cast an Object pointer back to T. For an
 * operation, MakeSpec describes each parameter when it is registered and ArgCast later takes the
 * matching member out of an Arg, so the two must agree on each type. ENG_REFLECT runs such a chain
 * during static initialisation.
 */
#pragma once
// Registration of component and asset types: configured fields and bindable operations.
//
//   ENG_REFLECT {
//       eng::Reflect<PlayerMovement, PlayerInput>("PlayerMovement")
//           .Field("TimeToCompleteDeath", &PlayerMovement::TimeToCompleteDeath)
//           .Op("Pause", &PlayerMovement::Pause)
//           .Op("ShakeCamera", eng::Overload<float, float>(&Game_Camera_Controller::ShakeCamera));
//   }
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FieldCodec.h"

namespace eng {

namespace detail {

// Strips references and const, so const std::string& and std::string are treated alike.
template <class P>
using Bare = std::remove_cvref_t<P>;

// bool is tested before the integral types because it is one of them and would otherwise become
// Int. The final static_assert depends on B, so it stops the build only for a type that no branch
// accepts.
template <class P>
ArgSpec MakeSpec() {
    using B = Bare<P>;
    ArgSpec s;
    if constexpr (std::is_same_v<B, bool>)
        s.kind = ArgKind::Bool;
    else if constexpr (std::is_enum_v<B>) {
        s.kind = ArgKind::Int;
        s.isEnum = true;
        // The enum type is known only inside this lambda; outside it the value travels as an int,
        // which ArgCast casts back. On failure out is left untouched.
        s.readEnum = [](const nlohmann::json& j, int& out) {
            B e{};
            if (!ParseEnum(j, e)) return false;
            out = static_cast<int>(e);
            return true;
        };
        s.enumExpected = &EnumExpected<B>;
    } else if constexpr (std::is_integral_v<B>)
        s.kind = ArgKind::Int;
    else if constexpr (std::is_floating_point_v<B>)
        s.kind = ArgKind::Float;
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        s.kind = ArgKind::String;
    else if constexpr (std::is_same_v<B, Vec2>)
        s.kind = ArgKind::Vec2;
    else if constexpr (std::is_same_v<B, Vec3>)
        s.kind = ArgKind::Vec3;
    else if constexpr (std::is_same_v<B, GameObject*>)
        s.kind = ArgKind::Object;
    else if constexpr (std::is_pointer_v<B> && std::is_base_of_v<Component, std::remove_pointer_t<B>>) {
        s.kind = ArgKind::Component;
        // Stores the address of the TypeOf slot, not its content: the other type may register
        // later during static initialisation, and the slot is read when a call is bound.
        s.refType = &TypeOf<std::remove_const_t<std::remove_pointer_t<B>>>::info;
    } else if constexpr (std::is_pointer_v<B> && std::is_base_of_v<DataAsset, std::remove_pointer_t<B>>) {
        s.kind = ArgKind::Asset;
        s.refType = &TypeOf<std::remove_const_t<std::remove_pointer_t<B>>>::info;
    } else
        static_assert(sizeof(B) == 0, "unsupported operation argument type");
    return s;
}

// The parentheses around a.s make decltype(auto) return a reference to the Arg's own string
// instead of a copy. A string_view points into the Arg too, so the Arg must outlive the call.
template <class P>
decltype(auto) ArgCast(const Arg& a) {
    using B = Bare<P>;
    // A component pointer goes from void* to Component* before the downcast, because that is the
    // type it was stored as; casting straight to the derived type could give a wrong address.
    if constexpr (std::is_same_v<B, bool>)
        return a.b;
    else if constexpr (std::is_enum_v<B>)
        return static_cast<B>(a.i);
    else if constexpr (std::is_integral_v<B>)
        return static_cast<B>(a.i);
    else if constexpr (std::is_floating_point_v<B>)
        return static_cast<B>(a.f);
    else if constexpr (std::is_same_v<B, std::string>)
        return (a.s);
    else if constexpr (std::is_same_v<B, std::string_view>)
        return std::string_view(a.s);
    else if constexpr (std::is_same_v<B, Vec2>)
        return a.v.xy();
    else if constexpr (std::is_same_v<B, Vec3>)
        return a.v;
    else if constexpr (std::is_same_v<B, GameObject*>)
        return static_cast<GameObject*>(a.ptr);
    else if constexpr (std::is_base_of_v<Component, std::remove_pointer_t<B>>)
        return static_cast<B>(static_cast<Component*>(a.ptr));
    else
        return static_cast<B>(static_cast<DataAsset*>(a.ptr));
}

template <class T, class F, class... A, size_t... I>
void Apply(T* self, F fn, const Arg* args, std::index_sequence<I...>) {
    (self->*fn)(ArgCast<A>(args[I])...);
}

}  // namespace detail

// Picks one overload of a member function by its parameter types.
template <class... A>
struct OverloadPicker {
    // Fixing A... leaves only C and R to deduce, so the address of an overloaded name resolves to
    // one function. The pattern has no const and so matches non-const members only.
    template <class C, class R>
    constexpr auto operator()(R (C::*fn)(A...)) const {
        return fn;
    }
};
template <class... A>
inline constexpr OverloadPicker<A...> Overload{};

template <class T, class Base = void>
class Reflect {
public:
    explicit Reflect(const char* name) : info_(TypeRegistry::Get().Add(name)) {
        static_assert(std::is_base_of_v<Object, T>);
        info_.isAsset = std::is_base_of_v<DataAsset, T>;
        // The slot's address again, so a base may register after the types derived from it.
        if constexpr (!std::is_void_v<Base>) info_.base = &TypeOf<Base>::info;
        // Without a factory a type cannot be created from data; the loaders test for this and
        // report the type as abstract.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            TypeInfo* self = &info_;
            info_.factory = [self]() -> std::unique_ptr<Object> {
                auto o = std::make_unique<T>();
                o->SetType(self);
                return o;
            };
        }
        // This slot and the factory both keep the record's address, so the registry must not move
        // a record once it is added.
        TypeOf<T>::info = &info_;
    }

    // C is deduced apart from T because a pointer to an inherited member carries the class that
    // declares it, not the derived one.
    template <class F, class C>
    Reflect& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(!kRawSceneRef<F>, "an object or component field is an eng::Ref<T>, not a raw pointer");
        FieldInfo f;
        f.name = name;
        f.expected = FieldCodec<F>::Expected();
        f.read = [member](Object* self, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T*>(self)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field whose numbers must lie within `range` (narrower than the default |x| <= 1,000,000).
    template <class F, class C>
    Reflect& Field(const char* name, F C::*member, NumberRange range) {
        // Adds the plain field first and then replaces its reader and expected text, so the new
        // entry must still be the last one when back() is used.
        Field(name, member);
        info_.fields.back().read = [member, range](Object* self, const nlohmann::json& j, LoadContext& ctx) {
            ReadRanged(j, static_cast<T*>(self)->*member, range, ctx);
        };
        info_.fields.back().expected = RangeExpected<F>(range);
        return *this;
    }

    template <class R, class C, class... A>
    Reflect& Op(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op;
        op.name = name;
        op.params = {detail::MakeSpec<A>()...};
        // The static_cast is unchecked: self must really be a T. The result of fn is dropped, so
        // an operation may have any return type.
        op.call = [fn](Object* self, const Arg* args) {
            detail::Apply<C, decltype(fn), A...>(static_cast<T*>(self), fn, args,
                                                 std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }
    // A pointer to a const member function is a different type, which the overload above does not
    // match.
    template <class R, class C, class... A>
    Reflect& Op(const char* name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op;
        op.name = name;
        op.params = {detail::MakeSpec<A>()...};
        op.call = [fn](Object* self, const Arg* args) {
            const T* t = static_cast<T*>(self);
            [&]<size_t... I>(std::index_sequence<I...>) {
                (t->*fn)(detail::ArgCast<A>(args[I])...);
            }
            (std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

}  // namespace eng

// Two steps are needed because ## keeps its operands from being expanded; the extra level turns
// __LINE__ into its number before pasting.
#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
#define ENG_REFLECT_IMPL(id)                                                 \
    static void id();                                                        \
    [[maybe_unused]] static const bool ENG_CONCAT(id, _done) = (id(), true); \
    static void id()
// Registers types from a static initialiser of this file.
#define ENG_REFLECT ENG_REFLECT_IMPL(ENG_CONCAT(eng_reflect_, __LINE__))
