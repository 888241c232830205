#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class Scene;
class AssetDatabase;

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
