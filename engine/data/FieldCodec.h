/*
 * Turns JSON values into typed C++ fields, with the reader picked at compile time from the field's
 * type. Lists, structs and ranged fields are built on the readers of their elements, so a nested
 * value passes down through the same templates while PointerScope keeps the context's pointer on
 * the element being read. Numbers, strings and colours are stored at once, whereas references to
 * objects, components and assets are handed to ctx.Defer and written later through the address of
 * the field. A field, and any list holding it, must therefore stay where it is until the deferred
 * calls have run. Fail does not return, so code after a failed check can rely on what was checked.
 */
#pragma once
// How each kind of configured field is read from JSON. Readers stop the load through ctx.Fail.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Response.h"
#include "engine/data/LoadContext.h"
#include "engine/data/NumberRange.h"

namespace eng {

struct EnumEntry {
    const char* name;
    int value;
};

// Declares the names of an enumeration, in the enumeration's own namespace:
//   ENG_ENUM(InputDetection, {"left", 0}, {"right", 1}, {"none", 2})
#define ENG_ENUM(E, ...)                                            \
    inline std::span<const ::eng::EnumEntry> EnumEntries(E*) {      \
        static constexpr ::eng::EnumEntry values[] = {__VA_ARGS__}; \
        return values;                                              \
    }

// True when an EnumEntries overload can be found for E. The null E* is never read; its type alone
// lets argument-dependent lookup reach the enumeration's own namespace, which is why ENG_ENUM has
// to be used there.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumEntries(static_cast<E*>(nullptr));
};

// Enumeration value from a name or a number; false if neither fits.
template <class E>
bool ParseEnum(const nlohmann::json& j, E& out) {
    // The range is tested in the number's own 64-bit type before narrowing to int, so 4294967297
    // is refused instead of wrapping to 1.
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            return false;
        int v = j.get<int>();
        // With declared names, a number must equal a listed value: for entries 0, 1 and 2 a 3 is
        // refused. An enumeration without names takes any 32-bit value.
        if constexpr (NamedEnum<E>) {
            for (const auto& e : EnumEntries(static_cast<E*>(nullptr)))
                if (e.value == v) {
                    out = static_cast<E>(v);
                    return true;
                }
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
    // Names match exactly, including case. For an enumeration without names this block is compiled
    // out, so a string falls through to false.
    if constexpr (NamedEnum<E>) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            for (const auto& e : EnumEntries(static_cast<E*>(nullptr)))
                if (s == e.name) {
                    out = static_cast<E>(e.value);
                    return true;
                }
        }
    }
    return false;
}

// Builds the error wording from the same table ParseEnum searches, so the two cannot drift apart.
// Entries left, right and none give: one of "left" "right" "none" (or its number).
template <class E>
std::string EnumExpected() {
    std::string s = "one of";
    if constexpr (NamedEnum<E>) {
        for (const auto& e : EnumEntries(static_cast<E*>(nullptr))) s += std::string(" \"") + e.name + "\"";
        s += " (or its number)";
    } else {
        s = "a whole number";
    }
    return s;
}

// Declared but not defined here: a field type that matches no specialization fails to compile
// instead of being skipped at run time. The second parameter exists for the enable_if conditions
// below.
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string Expected() { return "true or false"; }
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(Expected());
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Expected() { return "a whole number"; }
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        // A number written with a fraction or exponent, even 3.0, is held by the JSON library as
        // floating point and is refused here.
        if (!j.is_number_integer()) ctx.Fail(Expected());
        // Out of range would wrap silently: refuse it.
        bool fits;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind is compared in its own 64-bit type. For a uint8_t, 300 fails here against 255,
        // while -1 takes the other branch and fails x >= 0.
        if (j.is_number_unsigned()) {
            fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else {
            int64_t x = j.get<int64_t>();
            if constexpr (std::is_signed_v<T>)
                fits = x >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                       x <= static_cast<int64_t>(std::numeric_limits<T>::max());
            else
                fits = x >= 0 &&
                       static_cast<uint64_t>(x) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        }
        if (!fits)
            ctx.Fail("a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()));
        v = j.get<T>();
    }
};

// A number within `range`, read as a double first: a value too large for a float must be refused before
// it is converted, not turned into an infinity.
inline double ReadNumber(const nlohmann::json& j, LoadContext& ctx, const NumberRange& range = {}) {
    if (!j.is_number()) ctx.Fail(range.Describe());
    const double d = j.get<double>();
    if (!range.Contains(d)) ctx.Fail(range.Describe());
    return d;
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Expected() { return "a number"; }
    static void Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        v = static_cast<T>(ReadNumber(j, ctx));
    }
};

// Takes enumerations with or without declared names; ParseEnum leaves the field untouched when it
// returns false.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Expected() { return EnumExpected<E>(); }
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (!ParseEnum(j, v)) ctx.Fail(Expected());
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Expected() { return "a string"; }
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail(Expected());
        // Into the string's own buffer: room a component made for its text (a label's) is kept.
        v.assign(j.get_ref<const std::string&>());
    }
};

// Reads element i of an array whose size the caller has already checked. A non-number is reported
// before the index is pushed, so the error points at the whole array and shows its expected shape;
// a number out of range is reported at the element itself.
inline float ReadNumberAt(const nlohmann::json& j, size_t i, LoadContext& ctx, const char* expected,
                          const NumberRange& range = {}) {
    if (!j[i].is_number()) ctx.Fail(expected);
    PointerScope p(ctx, std::to_string(i));
    return static_cast<float>(ReadNumber(j[i], ctx, range));
}

template <>
struct FieldCodec<Vec2> {
    static std::string Expected() { return "[x, y]"; }
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.Fail(Expected());
        // Both elements are read before the assignment, so a failure leaves the old vector whole.
        v = {ReadNumberAt(j, 0, ctx, "[x, y]"), ReadNumberAt(j, 1, ctx, "[x, y]")};
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string Expected() { return "[x, y] or [x, y, z]"; }
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.Fail(Expected());
        // Two numbers are enough: [4, 5] gives z = 0, not the z the field had before.
        v = {ReadNumberAt(j, 0, ctx, "[x, y, z]"), ReadNumberAt(j, 1, ctx, "[x, y, z]"),
             j.size() == 3 ? ReadNumberAt(j, 2, ctx, "[x, y, z]") : 0.0f};
    }
};

template <>
struct FieldCodec<Color> {
    static std::string Expected() { return "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1"; }
    static void Read(const nlohmann::json& j, Color& c, LoadContext& ctx) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // Seven characters are # and three pairs of digits, nine add a pair for alpha. The
            // exact sizes keep the indexing in hex within the string.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail(Expected());
            // Turns the two hex digits starting at `at` into 0..1. For "#ff8000" the pairs give
            // 15*16+15 = 255, 8*16+0 = 128 and 0, so red is 1.0, green about 0.502 and blue 0.
            // Both letter cases are accepted.
            auto hex = [&](size_t at) {
                int v = 0;
                for (size_t k = at; k < at + 2; ++k) {
                    char ch = s[k];
                    int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                            : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                            : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                                       : -1;
                    if (d < 0) ctx.Fail(Expected());
                    v = v * 16 + d;
                }
                return static_cast<float>(v) / 255.0f;
            };
            // Without a fourth pair the colour is opaque.
            c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        // The list form takes components already in 0..1, and three of them also mean an alpha of
        // 1.
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail(Expected());
        const char* e = "a colour component between 0 and 1";
        const NumberRange unit = NumberRange::Between(0, 1);
        c = {ReadNumberAt(j, 0, ctx, e, unit), ReadNumberAt(j, 1, ctx, e, unit),
             ReadNumberAt(j, 2, ctx, e, unit), j.size() == 4 ? ReadNumberAt(j, 3, ctx, e, unit) : 1.0f};
    }
};

template <>
struct FieldCodec<LayerMask> {
    static std::string Expected() { return "a list of layer numbers 0-31"; }
    static void Read(const nlohmann::json& j, LayerMask& m, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(Expected());
        // The list replaces the mask the field had, it does not add to it. [0, 3] gives 1 | 8 = 9,
        // a repeated layer changes nothing, and an empty list leaves no layers.
        m.bits = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            PointerScope p(ctx, std::to_string(i));
            if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 31)
                ctx.Fail("a layer number 0-31");
            m.bits |= 1u << j[i].get<int>();
        }
    }
};

template <>
struct FieldCodec<Curve> {
    static std::string Expected() { return "a list of [time, value] keys in rising time"; }
    static void Read(const nlohmann::json& j, Curve& c, LoadContext& ctx) {
        if (!j.is_array() || j.empty()) ctx.Fail(Expected());
        c.keys.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            PointerScope p(ctx, std::to_string(i));
            Vec2 k;
            FieldCodec<Vec2>::Read(j[i], k, ctx);
            // Strictly falling times are refused, but two keys may share a time. The error points
            // at the later key of the pair.
            if (!c.keys.empty() && k.x < c.keys.back().time) ctx.Fail("keys in rising time");
            c.keys.push_back({k.x, k.y});
        }
    }
};

template <>
struct FieldCodec<Response> {
    static std::string Expected() {
        return "a list of calls {\"target\": ..., \"call\": ..., \"args\": [...]}";
    }
    static void Read(const nlohmann::json& j, Response& r, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(Expected());
        // Only the outer list is checked here; the context interprets the calls themselves.
        ctx.BindResponse(j, r);
    }
};

// Objects, transforms and components are held as Ref<T>: the field reads null once its target is
// destroyed, where a raw pointer would dangle.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kComponent = std::is_base_of_v<Component, T>;
    static std::string Expected() {
        return kComponent ? "a component reference such as \"/Game/Player#Type\""
                          : "an object path such as \"/Game/Player\"";
    }
    static void Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        // An explicit null clears the field at once, with nothing to resolve later.
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail(Expected());
        std::string ref = j.get<std::string>();
        // The target may come later in the file, so the lookup waits. The text is captured by
        // copy, but the field by reference: its owner must not move or be destroyed before the
        // deferred call runs.
        ctx.Defer([&v, ref](LoadContext& c) {
            if constexpr (kComponent)
                v = static_cast<T*>(c.ResolveComponent(ref, TypeOf<std::remove_const_t<T>>::info));
            else if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>)
                v = &c.ResolveObject(ref)->transform();
            else
                v = c.ResolveObject(ref);
        });
    }
};

// A raw pointer to an object, a transform or a component as a configured field: refused, it would
// dangle once its target is destroyed.
template <class F>
inline constexpr bool kRawSceneRef =
    std::is_pointer_v<F> && (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<F>>, GameObject> ||
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<F>>, Transform> ||
                             std::is_base_of_v<Component, std::remove_pointer_t<F>>);
// Looks through lists, nested ones too, so a vector of raw pointers is caught like a single one.
template <class F>
inline constexpr bool kRawSceneRef<std::vector<F>> = kRawSceneRef<F>;

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static std::string Expected() { return "an asset reference such as \"@Name\""; }
    static void Read(const nlohmann::json& j, T*& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        // The @ must be the first character, and is then cut off: "@Jump" is looked up as "Jump".
        if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0) ctx.Fail(Expected());
        std::string name = j.get<std::string>().substr(1);
        // Deferred like Ref, with the same need for a stable field address. The static_cast relies
        // on ResolveAsset honouring the type it is given.
        ctx.Defer([&v, name](LoadContext& c) {
            v = static_cast<T*>(c.ResolveAsset(name, TypeOf<std::remove_const_t<T>>::info));
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Expected() { return "a list of " + FieldCodec<T>::Expected(); }
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(Expected());
        // Clearing first makes resize create fresh elements; otherwise a struct element would keep
        // old values for fields its JSON leaves out.
        v.clear();
        // Sized first: deferred references keep the addresses of the elements.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PointerScope p(ctx, std::to_string(i));
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
    }
};

// A field that narrows its range checks the value it read (each element of a list or vector).
template <class T>
void CheckRange(const T& v, const NumberRange& range, LoadContext& ctx) {
    // bool is left out because a range means nothing for it. Whole numbers ask Describe for its
    // integer wording.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (!range.Contains(static_cast<double>(v))) ctx.Fail(range.Describe(std::is_integral_v<T>));
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        // The third slot is filler for a Vec2; n keeps it from being checked, since 0 could lie
        // outside the range.
        float parts[3] = {v.x, v.y, 0};
        size_t n = 2;
        if constexpr (std::is_same_v<T, Vec3>) {
            parts[2] = v.z;
            n = 3;
        }
        for (size_t i = 0; i < n; ++i) {
            PointerScope p(ctx, std::to_string(i));
            if (!range.Contains(parts[i])) ctx.Fail(range.Describe());
        }
    } else {
        static_assert(
            requires { v.size(); }, "a ranged field is a number, a vector or a list of them");
        // Recurses per element, so a bad y in the second vector of a list is reported at index 1,
        // then 1 within it.
        for (size_t i = 0; i < v.size(); ++i) {
            PointerScope p(ctx, std::to_string(i));
            CheckRange(v[i], range, ctx);
        }
    }
}

// Reads a field whose numbers must lie within `range`; a single number is refused in the range's own
// words, not the default's.
template <class T>
void ReadRanged(const nlohmann::json& j, T& v, const NumberRange& range, LoadContext& ctx) {
    if constexpr (std::is_floating_point_v<T>) {
        // Checked as the field holds it, so a bound such as 0.001f admits the 0.001 written in data.
        if (!j.is_number()) ctx.Fail(range.Describe());
        const double d = j.get<double>();
        // Stops values too large for T before the cast. Writing the test as a negated <= would
        // also refuse a NaN, for which comparisons are false.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) ctx.Fail(range.Describe());
        v = static_cast<T>(d);
        // As a double, 0.001 is slightly below 0.001f, about 0.00100000005, and would miss that
        // lower bound. Once rounded to float the two are equal and the value passes.
        if (!range.Contains(static_cast<double>(v))) ctx.Fail(range.Describe());
    } else {
        // Other kinds are stored first and checked afterwards, so a wrong shape or an overflow is
        // reported in the codec's words before the range is considered.
        FieldCodec<T>::Read(j, v, ctx);
        CheckRange(v, range, ctx);
    }
}

// What a ranged field expects, in the words of its own kind.
template <class T>
std::string RangeExpected(const NumberRange& range) {
    if constexpr (requires { typename T::value_type; })
        return "a list of " + RangeExpected<typename T::value_type>(range) + "s";
    else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>)
        return FieldCodec<T>::Expected() + " of " + range.Describe() + "s";
    else
        return range.Describe(std::is_integral_v<T>);
}

// A plain struct of fields (such as a pool's description) reads as a JSON object:
// give it `static void Describe(StructFields<S>&)`.
template <class S>
class StructFields {
public:
    // Keeps references to the JSON, the struct and the context, so it must not outlive them.
    StructFields(const nlohmann::json& j, S& s, LoadContext& ctx) : j_(j), s_(s), ctx_(ctx) {}
    template <class F>
    StructFields& Field(const char* name, F S::*member) {
        static_assert(!kRawSceneRef<F>, "an object or component field is an eng::Ref<T>, not a raw pointer");
        // Recorded whether or not the key is present, since CheckNoUnknownKeys compares against
        // this list. The pointer is stored, not the text, so names should be string literals.
        names_.push_back(name);
        auto it = j_.find(name);
        // A missing key is no error: the member keeps the value it had, which makes the struct's
        // initializers its defaults.
        if (it != j_.end()) {
            PointerScope p(ctx_, name);
            FieldCodec<F>::Read(*it, s_.*member, ctx_);
        }
        return *this;
    }
    // A field whose numbers must lie within `range`.
    template <class F>
    StructFields& Field(const char* name, F S::*member, const NumberRange& range) {
        names_.push_back(name);
        auto it = j_.find(name);
        if (it != j_.end()) {
            PointerScope p(ctx_, name);
            ReadRanged(*it, s_.*member, range, ctx_);
        }
        return *this;
    }
    // Catches misspelt keys, which would otherwise silently leave a default in place. Call it
    // after the fields have been declared, because a name not yet recorded counts as unknown.
    void CheckNoUnknownKeys() {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known = false;
            for (const char* n : names_) known = known || it.key() == n;
            if (!known) {
                // Puts the offending key in the pointer, so the error shows which name was not
                // recognised.
                PointerScope p(ctx_, it.key());
                ctx_.Fail("a known field name");
            }
        }
    }

private:
    const nlohmann::json& j_;
    S& s_;
    LoadContext& ctx_;
    std::vector<const char*> names_;
};

// Chosen for a class whose static Describe accepts a StructFields of itself. Such structs can
// nest, and work as list elements, because Field and the vector reader come back through
// FieldCodec.
template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(StructFields<S>& f) {
    S::Describe(f);
} >> {static std::string Expected(){return "an object of fields";
}  // namespace eng
static void Read(const nlohmann::json& j, S& s, LoadContext& ctx) {
    // StructFields looks members up by key, so anything but an object is refused before it is
    // built.
    if (!j.is_object()) ctx.Fail(Expected());
    StructFields<S> f(j, s, ctx);
    // Describe both reads the fields and records their names, so it has to run before the
    // unknown-key check.
    S::Describe(f);
    f.CheckNoUnknownKeys();
}
}
;

}  // namespace eng
