#pragma once
// Loading the game's data: shared assets, templates and scenes from the assets folder.
//
//   assets/assets/*.json      {"assets": [{"type": "GameEvent", "name": "StartClickEvent", ...fields}, ...]}
//   assets/templates/*.json   one template each: an object tree {"name": ..., "components": [...],
//   "children": [...]}
//                             registered as a Template asset under its root object's name
//   assets/scenes/*.json      {"objects": [object, ...], "include": ["other/file.json", ...]}
//
// An object: {"name", "tag", "layer", "active", "position": [x, y, z], "rotation": deg, "scale": [x, y, z],
//             "surviveSceneLoad": bool, "components": [{"type": "TypeName", field: value, ...}], "children":
//             [...]}
// Every failure stops the load with a DataError naming the file, the JSON pointer and what was expected.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/data/LoadContext.h"

namespace eng {

class Scene;
class GameObject;

// A template: an object tree in data, copied at run time. The prototype is built once (inactive, outside
// any scene) so code can read its configuration; copies are built from the data again, and references
// inside the template point at the copy's own objects.
class Template : public DataAsset {
public:
    Template();
    ~Template() override;
    GameObject* prototype() const { return prototype_.get(); }
    // Builds a copy under `parent` (nullptr: the scene root). The copy is live at once (its hooks run)
    // unless `active` is false, in which case it is added inactive.
    GameObject* Instantiate(Scene& scene, GameObject* parent = nullptr, bool active = true) const;

private:
    friend class ProjectLoader;
    std::unique_ptr<GameObject> prototype_;
    struct Source;
    std::unique_ptr<Source> source_;
};

class ProjectLoader {
public:
    // Loads every asset file and template of `assetsDir` into `assets` (not yet enabled). Throws DataError.
    static void LoadAssets(const std::filesystem::path& assetsDir, AssetDatabase& assets);
    // Builds the scene file's objects into `scene` (after unloading the objects not marked to survive).
    // Throws DataError; on failure nothing of the new scene is left in it.
    static void LoadScene(const std::filesystem::path& sceneFile, Scene& scene, AssetDatabase& assets);
    // Loads and validates everything shipped (assets, templates, every scene) into throwaway holders.
    // Returns one message per failure; empty when all is well.
    static std::vector<std::string> CheckAll(const std::filesystem::path& assetsDir);
};

// A scene load spread over frames: each Step() builds a part and reports progress from 0 to 1.
class AsyncSceneLoad {
public:
    AsyncSceneLoad(std::filesystem::path sceneFile, Scene& scene, AssetDatabase& assets);
    ~AsyncSceneLoad();
    // Does one frame's share of the work. Returns true once done (or failed).
    bool Step();
    float progress() const;
    bool done() const;
    // Empty unless the load failed.
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
