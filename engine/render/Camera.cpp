/*
 * Maps points between the world and the screen for an orthographic view, and finds the main
 * camera. Enabling a camera puts it in the scene's CameraRegistry and disabling takes it out, so
 * Main looks only through enabled ones.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/data/Reflect.h"
#include "engine/render/CameraRegistry.h"

namespace eng {

namespace {
// Keeps the half height above zero, so the mappings never divide by zero when orthographicSize is
// 0 or negative.
constexpr float kMinSize = 1e-4f;
}

float Camera::aspect() const {
    return Screen::aspect();
}

// Scales the offset from the camera by half the view, then shifts it to the middle of the screen.
// With the camera at x 0, size 5, aspect 1.6 and a width of 1600, x 4 gives 4 / 8 * 800 + 800 =
// 1200.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float halfH = std::max(orthographicSize, kMinSize);
    const float halfW = halfH * aspect();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {(world.x - c.x) / halfW * (w * 0.5f) + w * 0.5f, (world.y - c.y) / halfH * (h * 0.5f) + h * 0.5f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec3 c = transform().position();
    const float halfH = std::max(orthographicSize, kMinSize);
    const float halfW = halfH * aspect();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // On the world's plane (z = 0), where the game's pieces live.
    return {c.x + (screen.x - w * 0.5f) / (w * 0.5f) * halfW,
            c.y + (screen.y - h * 0.5f) / (h * 0.5f) * halfH, 0};
}

Camera* Camera::Main(Scene& scene) {
    const CameraRegistry* cams = scene.FindService<CameraRegistry>();
    if (!cams) return nullptr;
    for (Camera* c : cams->cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    if (Scene* s = scene()) s->Service<CameraRegistry>().Add(this);
}

void Camera::OnDisable() {
    if (Scene* s = scene())
        if (auto* cams = s->FindService<CameraRegistry>()) cams->Remove(this);
}

ENG_REFLECT {
    Reflect<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize, NumberRange::Positive())
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

}  // namespace eng
