/*
 * Holds a single background load request: a scene files it through LoadSceneAsync, and the program
 * collects it once through TakeRequest.
 */
#include "engine/data/SceneLoadService.h"

#include "engine/core/Log.h"

namespace eng {

bool SceneLoadService::LoadSceneAsync(int sceneIndex) {
    // With a count of 3, indexes 0 to 2 pass; the initial count of 0 refuses every index.
    if (sceneIndex < 0 || sceneIndex >= buildScenes_) {
        Log::Error("SceneLoadService: there is no scene number " + std::to_string(sceneIndex) +
                   " in this build");
        return false;
    }
    if (requested_ >= 0) {
        Log::Error("SceneLoadService: a scene is already loading");
        return false;
    }
    requested_ = sceneIndex;
    progress_ = 0;
    return true;
}

bool SceneLoadService::TakeRequest(int& sceneIndex) {
    if (requested_ < 0 || taken_) return false;
    taken_ = true;
    sceneIndex = requested_;
    return true;
}

}  // namespace eng
