#pragma once
#include <string>

namespace eng {

struct TypeInfo;

// Common base of components and shared data assets: what the type registry can create,
// configure and call operations on.
class Object {
public:
    virtual ~Object() = default;
    const TypeInfo* type() const { return type_; }
    void SetType(const TypeInfo* type) { type_ = type; }
    // The registered type name, or "?" for an unregistered type.
    const char* TypeName() const;

private:
    const TypeInfo* type_ = nullptr;
};

}  // namespace eng
