#pragma once
// A scene file built in steps: read the file and its includes, build each root object, resolve the
// references, then go live. Nothing touches the scene before Activate.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DataLoadContext.h"

namespace eng {

class AssetDatabase;
class GameObject;
class Scene;

class SceneBuild {
public:
    // `survivors`: the scene whose surviving objects "/A" may also name (null: none).
    SceneBuild(std::filesystem::path sceneFile, const Scene* survivors, const AssetDatabase& assets);
    ~SceneBuild();

    // Reads the scene file and, depth first, the files it includes. Throws DataError.
    void Prepare();
    size_t rootCount() const { return order_.size(); }
    // Builds the i-th root object (in file order, a file's own objects before its includes'). Throws
    // DataError.
    void BuildRoot(size_t i);
    // Resolves every deferred reference once all roots exist. Throws DataError.
    void Resolve();
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

    // Unloads the objects not marked to survive, then adds `roots` and makes them live. All roots are in
    // the scene before the first creation hook runs.
    static void Activate(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene);

private:
    struct File {
        std::string name;  // as shown in messages
        nlohmann::json doc;
        std::vector<GameObject*> roots;
    };
    struct RootRef {
        size_t file;
        size_t index;
    };
    void ReadFile(const std::filesystem::path& path, std::string name,
                  std::vector<std::filesystem::path>& stack);

    std::filesystem::path sceneFile_;
    DataLoadContext ctx_;
    const Scene* survivors_;
    std::vector<File> files_;
    std::vector<RootRef> order_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> rootViews_;
};

}  // namespace eng
