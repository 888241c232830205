#pragma once
#include <string>

#include "engine/core/SceneService.h"

namespace eng {

class Scene;

// Where a scene asks for another to be loaded in the background, by its build number, and reads how far
// the load has come. The program owns the load itself: it takes the request, steps the load between
// frames and reports its progress here, until the new scene replaces the one that asked.
class SceneLoadService : public SceneService {
public:
    explicit SceneLoadService(Scene&) {}

    // How many scenes the build has (set by the program); a request outside them is refused.
    void SetBuildSceneCount(int count) { buildScenes_ = count; }
    // False, with one log line, when there is no such scene or a load is already under way.
    bool LoadSceneAsync(int sceneIndex);

    // The program's side.
    bool TakeRequest(int& sceneIndex);
    void SetProgress(float progress) { progress_ = progress; }

    bool isLoading() const { return requested_ >= 0; }
    // From 0 to 1; stops at 0.9 while the new scene waits to be activated.
    float progress() const { return progress_; }

private:
    int buildScenes_ = 0;
    int requested_ = -1;
    bool taken_ = false;
    float progress_ = 0;
};

}  // namespace eng
