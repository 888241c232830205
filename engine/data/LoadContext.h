#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Component;
class DataAsset;
class Response;
struct TypeInfo;

// What field readers may ask of the loader while a file is read.
// Reference syntax (see assets/README.md):
//   "@Name"             a shared data asset (channels, stats, sprites, templates, ...)
//   "/A/B"              an object by path from the scene root
//   "./A/B"             an object by path from the root of the file being loaded (a template's own objects)
//   "/A/B#Type"         the component of that type on the object; "#Type" alone: on this same object
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Stops the load at the current pointer.
    [[noreturn]] virtual void Fail(const std::string& expected) = 0;
    virtual void PushPointer(std::string_view segment) = 0;
    virtual void PopPointer() = 0;
    // Runs `fn` once every object of the file exists (with the current pointer restored).
    virtual void Defer(std::function<void(LoadContext&)> fn) = 0;
    virtual GameObject* ResolveObject(std::string_view path) = 0;
    virtual Component* ResolveComponent(std::string_view reference, const TypeInfo* type) = 0;
    virtual DataAsset* ResolveAsset(std::string_view name, const TypeInfo* type) = 0;
    virtual void BindResponse(const nlohmann::json& calls, Response& response) = 0;
};

// Pushes a pointer segment for the lifetime of the scope.
class PointerScope {
public:
    PointerScope(LoadContext& ctx, std::string_view segment) : ctx_(ctx) { ctx_.PushPointer(segment); }
    ~PointerScope() { ctx_.PopPointer(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    LoadContext& ctx_;
};

}  // namespace eng
