#pragma once
#include <unordered_map>

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

// The view's edges in world units. The half-width of each camera is measured once and kept, so a
// later zoom does not move what the spawner and the boss treat as the screen's edges.
class CameraHelper {
public:
    CameraHelper() = delete;

    static float GetCameraHalfWidth(const eng::Camera* camera);
    static float GetCameraRightX(const eng::Camera* camera);
    static float GetCameraLeftX(const eng::Camera* camera);
    static float GetCameraTopY(const eng::Camera* camera);
    static float GetCameraBottomY(const eng::Camera* camera);
    static eng::GameObject* GetCameraTransform(const eng::Camera* camera);

    // Forgets the measured half-widths (a new scene, or a camera that goes away).
    static void ClearCache();
    static void Forget(const eng::Camera* camera);

private:
    static std::unordered_map<const eng::Camera*, float>& Cache();
};

}  // namespace game
