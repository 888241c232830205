#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectId.h"

namespace eng {

class GameObject;
class LoadContext;

// Kinds of operation arguments a configured call may carry.
enum class ArgKind : uint8_t { Bool, Int, Float, String, Vec2, Vec3, Object, Component, Asset };

struct ArgSpec {
    ArgKind kind = ArgKind::Int;
    const TypeInfo* const* refType = nullptr;  // for Component and Asset: required type (or null: any)
    bool isEnum = false;
    const char* cppName = "";
    // Enumerations with declared names: reads a name or a number into `out`, false if neither fits.
    bool (*readEnum)(const nlohmann::json& j, int& out) = nullptr;
    std::string (*enumExpected)() = nullptr;
};

// One bound argument value.
struct Arg {
    ArgKind kind = ArgKind::Int;
    bool b = false;
    int i = 0;
    float f = 0;
    Vec3 v;
    std::string s;
    void* ptr = nullptr;  // GameObject*, Component* or DataAsset* (as Object*) by kind
    ObjectId ref;         // for an object or component: who `ptr` must still be when the call runs
};

struct OpInfo {
    std::string name;
    std::vector<ArgSpec> params;
    std::function<void(Object*, const Arg*)> call;
};

struct FieldInfo {
    std::string name;
    std::string expected;  // what the JSON value must look like, for error messages
    std::function<void(Object*, const nlohmann::json&, LoadContext&)> read;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* const* base = nullptr;  // resolved lazily: static registration order is unknown
    bool isAsset = false;
    std::function<std::unique_ptr<Object>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const TypeInfo* Base() const { return base ? *base : nullptr; }
    bool IsA(const TypeInfo* other) const;
    const FieldInfo* FindField(std::string_view field) const;
    // Every operation of that name along the base chain, most derived first.
    void FindOps(std::string_view op, std::vector<const OpInfo*>& out) const;
    const OpInfo* FindOp(std::string_view op, size_t arity) const;
};

// The registered type of T, once its registration has run.
template <class T>
struct TypeOf {
    static inline const TypeInfo* info = nullptr;
};

}  // namespace eng
