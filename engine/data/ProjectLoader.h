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

#include "engine/core/AssetDatabase.h"
#include "engine/data/AsyncSceneLoad.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Template.h"

namespace eng {

class Scene;

class ProjectLoader {
public:
    // Loads every asset file and template of `assetsDir` into `assets` (not yet enabled). Throws DataError.
    static void LoadAssets(const std::filesystem::path& assetsDir, AssetDatabase& assets);
    // Builds the scene file's objects into `scene` (after unloading the objects not marked to survive).
    // Throws DataError; on failure nothing of the new scene is left in it.
    static void LoadScene(const std::filesystem::path& sceneFile, Scene& scene, AssetDatabase& assets);
    // Builds the scene file's objects without a scene to put them in, and throws them away: the same
    // checks and the same DataError as LoadScene, with nothing loaded.
    static void CheckScene(const std::filesystem::path& sceneFile, AssetDatabase& assets);
    // Loads and validates everything shipped (assets, templates, every scene) into throwaway holders.
    // Returns one message per failure; empty when all is well.
    [[nodiscard]] static std::vector<std::string> CheckAll(const std::filesystem::path& assetsDir);
};

}  // namespace eng
