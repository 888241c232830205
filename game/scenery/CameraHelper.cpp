/*
 * Works out the edges of an orthographic camera's view from its object's position and size. The
 * left and right edges go through a half-width cache shared by the whole program, while the top
 * and bottom edges read the current size on each call. A null camera gives an error line and a
 * neutral result.
 */
#include "game/scenery/CameraHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
bool Valid(const eng::Camera* camera) {
    if (camera) return true;
    eng::Log::Error("ERROR: CameraHelper was given no camera.");
    return false;
}
}  // namespace

// Built on first use and keyed by the camera's address. An entry must go when its camera does, or
// a later camera at the same address would inherit the old width.
std::unordered_map<const eng::Camera*, float>& CameraHelper::Cache() {
    static std::unordered_map<const eng::Camera*, float> halfWidths;
    return halfWidths;
}

float CameraHelper::GetCameraHalfWidth(const eng::Camera* camera) {
    if (!Valid(camera)) return 0.0f;
    auto& cache = Cache();
    if (auto it = cache.find(camera); it != cache.end()) return it->second;
    if (!camera->orthographic) {
        eng::Log::Error("ERROR: Non-orthographic cameras are not currently supported.");
        return -1.0f;
    }
    // The orthographic size is half the view's height, so a size of 6.85 at an aspect of 2 gives a
    // half-width of 13.7.
    float halfWidth = camera->aspect() * camera->orthographicSize;
    cache.emplace(camera, halfWidth);
    return halfWidth;
}

float CameraHelper::GetCameraRightX(const eng::Camera* camera) {
    if (!Valid(camera)) return 0.0f;
    return camera->gameObject()->transform().position().x + GetCameraHalfWidth(camera);
}

float CameraHelper::GetCameraLeftX(const eng::Camera* camera) {
    if (!Valid(camera)) return 0.0f;
    return camera->gameObject()->transform().position().x - GetCameraHalfWidth(camera);
}

float CameraHelper::GetCameraTopY(const eng::Camera* camera) {
    if (!Valid(camera)) return 0.0f;
    return camera->gameObject()->transform().position().y + camera->orthographicSize;
}

float CameraHelper::GetCameraBottomY(const eng::Camera* camera) {
    if (!Valid(camera)) return 0.0f;
    return camera->gameObject()->transform().position().y - camera->orthographicSize;
}

eng::GameObject* CameraHelper::GetCameraTransform(const eng::Camera* camera) {
    if (!Valid(camera)) return nullptr;
    return camera->gameObject();
}

void CameraHelper::ClearCache() {
    Cache().clear();
}

// The pointer serves only as a key and is not followed, and a camera that was never measured is
// simply not found.
void CameraHelper::Forget(const eng::Camera* camera) {
    Cache().erase(camera);
}

}  // namespace game
