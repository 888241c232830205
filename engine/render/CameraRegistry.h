#pragma once
#include <vector>

#include "engine/core/SceneService.h"

namespace eng {

class Camera;
class Scene;

// The scene's enabled cameras in the order they were enabled.
class CameraRegistry : public SceneService {
public:
    explicit CameraRegistry(Scene&) { cameras_.reserve(8); }
    void Add(Camera* camera);
    void Remove(Camera* camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void OnComponentDestroyed(Component* component) override;

private:
    std::vector<Camera*> cameras_;
};

}  // namespace eng
