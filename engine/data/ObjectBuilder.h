#pragma once
// Builds an object tree from its JSON, detached from any scene: components are created through the
// type registry and configured before the tree goes live, so their creation hooks see the data.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace eng {

class DataLoadContext;
class GameObject;

class ObjectBuilder {
public:
    // `isRoot`: only a root object may be marked to survive scene loads. References are deferred to ctx.
    static std::unique_ptr<GameObject> Build(const nlohmann::json& j, DataLoadContext& ctx, bool isRoot);
    // Fails at the name of `j` if `siblings` already has its name (paths must be unique).
    static void CheckUniqueName(const nlohmann::json& j, const std::vector<GameObject*>& siblings,
                                DataLoadContext& ctx);
};

}  // namespace eng
