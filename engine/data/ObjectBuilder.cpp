/*
 * Turns one JSON object into a GameObject with its components and, by recursion, its whole
 * subtree. Build rejects unknown keys and a bad name first, then applies the plain properties,
 * then the components in list order, then the children. Component fields are read by the functions
 * their type registered in its TypeInfo. PointerScope guards keep the context's JSON pointer on
 * the value being read, and the context also holds the object whose components are being built.
 */
#include "engine/data/ObjectBuilder.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataLoadContext.h"
#include "engine/data/FieldCodec.h"

namespace eng {

namespace {

using nlohmann::json;

// The error text in Build spells this list out again, so a new key has to be added in both places
// and read in Build.
constexpr const char* kObjectKeys[] = {"name",       "tag",      "layer", "active",
                                       "position",   "rotation", "scale", "surviveSceneLoad",
                                       "components", "children"};

// Walks from the type up its Base chain, so a type's own fields are listed before the inherited
// ones.
std::string FieldList(const TypeInfo* type) {
    std::string s;
    for (const TypeInfo* t = type; t; t = t->Base())
        for (const auto& f : t->fields) s += (s.empty() ? "" : ", ") + f.name;
    return s.empty() ? "it has none" : "one of: " + s;
}

void BuildComponent(const json& j, GameObject& object, DataLoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a component {\"type\": \"TypeName\", ...fields}");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail("a \"type\" naming a component type");
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    {
        PointerScope p(ctx, "type");
        if (!type) ctx.Fail("a registered component type (unknown type \"" + typeName + "\")");
        if (type->isAsset) ctx.Fail("a component type (\"" + typeName + "\" is an asset type)");
        if (!type->factory)
            ctx.Fail("a component type that can be created (\"" + typeName + "\" is abstract)");
    }
    std::unique_ptr<Object> made = type->factory();
    // made keeps ownership until the cast has succeeded, so a failure here still destroys the new
    // object. raw then passes to AttachComponent in a unique_ptr of the component type.
    auto* raw = dynamic_cast<Component*>(made.get());
    if (!raw) {
        PointerScope p(ctx, "type");
        ctx.Fail("a component type (\"" + typeName + "\" is not a component)");
    }
    made.release();
    Component* c = object.AttachComponent(std::unique_ptr<Component>(raw));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        PointerScope p(ctx, key);
        // Taken before the field lookup, so a registered field called "enabled" would not be
        // reached from data.
        if (key == "enabled") {
            if (!it->is_boolean()) ctx.Fail("true or false");
            c->SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = type->FindField(key);
        if (!f) ctx.Fail("a field of " + typeName + " (" + FieldList(type) + ")");
        f->read(c, *it, ctx);
    }
}

}  // namespace

void ObjectBuilder::CheckUniqueName(const json& j, const std::vector<GameObject*>& siblings,
                                    DataLoadContext& ctx) {
    // find on a value that is not an object gives end(), so a malformed child passes here as well
    // and fails in Build.
    auto it = j.find("name");
    if (it == j.end() || !it->is_string()) return;  // Build reports it
    const std::string& name = it->get_ref<const std::string&>();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i]->name() != name) continue;
        PointerScope p(ctx, "name");
        ctx.Fail("a name unique among its siblings (\"" + name +
                 "\" is already taken, so its path is ambiguous)");
    }
}

std::unique_ptr<GameObject> ObjectBuilder::Build(const json& j, DataLoadContext& ctx, bool isRoot) {
    if (!j.is_object()) ctx.Fail("an object {\"name\": ..., \"components\": [...], \"children\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || it.key() == k;
        if (!known) {
            PointerScope p(ctx, it.key());
            ctx.Fail(
                "an object key (name, tag, layer, active, position, rotation, scale, surviveSceneLoad, "
                "components, children)");
        }
    }
    auto nameIt = j.find("name");
    if (nameIt == j.end()) ctx.Fail("an object with a \"name\"");
    std::string name;
    {
        PointerScope p(ctx, "name");
        if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
            ctx.Fail("a non-empty name");
        name = nameIt->get<std::string>();
        // "." is refused because it is itself a reference path, and ".." is refused along with it.
        if (name.find('/') != std::string::npos || name.find('#') != std::string::npos || name == "." ||
            name == "..")
            ctx.Fail("a name without \"/\" or \"#\" (they separate paths and types)");
    }
    auto object = std::make_unique<GameObject>(name);
    // Returns false and leaves value alone when the key is absent, so no setter runs and the
    // object keeps its own default.
    auto readInto = [&](const char* key, auto& value) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        PointerScope p(ctx, key);
        FieldCodec<std::remove_reference_t<decltype(value)>>::Read(*it, value, ctx);
        return true;
    };
    std::string tag;
    if (readInto("tag", tag)) object->SetTag(tag);
    int layer = 0;
    if (readInto("layer", layer)) {
        // The pointer scope inside readInto has ended by now, so the key is pushed again for the
        // message. 0 and 31 pass, 32 fails.
        if (layer < 0 || layer > 31) {
            PointerScope p(ctx, "layer");
            ctx.Fail("a layer number 0-31");
        }
        object->SetLayer(layer);
    }
    bool active = true;
    if (readInto("active", active)) object->SetActive(active);
    Vec3 position;
    if (readInto("position", position)) object->transform().SetLocalPosition(position);
    float rotation = 0;
    if (readInto("rotation", rotation)) object->transform().SetLocalRotation(rotation);
    Vec3 scale{1, 1, 1};
    if (auto it = j.find("scale"); it != j.end()) {
        readInto("scale", scale);
        // [2, 3] ends as (2, 3, 1), whatever the codec put in z.
        if (it->is_array() && it->size() == 2) scale.z = 1;  // a flat scale keeps depth
        object->transform().SetLocalScale(scale);
    }
    bool survive = false;
    // An explicit false is accepted on a child too; only true needs a root.
    if (readInto("surviveSceneLoad", survive) && survive) {
        if (!isRoot) {
            PointerScope p(ctx, "surviveSceneLoad");
            ctx.Fail("false (only a root object can survive scene loads)");
        }
        object->SetDontDestroyOnLoad(true);
    }

    // Names this object as the current one while its components are read. The earlier one is put
    // back before the children, since each child sets itself in its own Build.
    GameObject* previous = ctx.object();
    ctx.SetObject(object.get());
    if (auto it = j.find("components"); it != j.end()) {
        PointerScope p(ctx, "components");
        if (!it->is_array()) ctx.Fail("a list of components");
        for (size_t i = 0; i < it->size(); ++i) {
            PointerScope q(ctx, std::to_string(i));
            BuildComponent((*it)[i], *object, ctx);
        }
    }
    ctx.SetObject(previous);

    if (auto it = j.find("children"); it != j.end()) {
        PointerScope p(ctx, "children");
        if (!it->is_array()) ctx.Fail("a list of objects");
        // Holds only the children finished so far, so of two equal names the second is the one
        // reported.
        std::vector<GameObject*> built;
        for (size_t i = 0; i < it->size(); ++i) {
            PointerScope q(ctx, std::to_string(i));
            CheckUniqueName((*it)[i], built, ctx);
            built.push_back(object->AddChild(Build((*it)[i], ctx, false)));
        }
    }
    return object;
}

}  // namespace eng
