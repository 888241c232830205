/*
 * Works on the main camera in Start: it records the camera's position, aspect and orthographic
 * size, then derives a size and a position from them. The maintainWidth switch decides whether the
 * size is rewritten and on which axis the offset lies.
 */
#include "game/scenery/cameraZoomController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
constexpr float kCameraDepth = -10.0f;
}

void cameraZoomController::Start() {
    eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr;
    if (!cam) {
        eng::Log::Error("ERROR: cameraZoomController found no main camera.");
        return;
    }
    // Limits the factor to -1, 0 or 1 even when code sets the field outside the range declared for
    // the editor data.
    int adapt = std::clamp(adaptPosition, -1, 1);
    eng::Transform& t = cam->gameObject()->transform();
    cameraPos = t.position();
    defaultAspect = cam->aspect();
    defaultHeight = cam->orthographicSize;
    defaultWidth = defaultAspect * defaultHeight;

    float aspect = cam->aspect();
    if (maintainWidth) {
        // An aspect of zero would divide by zero, so the size is then left alone.
        if (aspect > 0) cam->orthographicSize = defaultWidth / aspect;
        float dy = (defaultHeight - cam->orthographicSize) * static_cast<float>(adapt);
        // The depth is added to the starting z, not put in its place.
        t.SetPosition(cameraPos + eng::Vec3{0, dy, kCameraDepth});
    } else {
        float size = cam->orthographicSize;
        float dx = (defaultAspect * size - aspect * size) * static_cast<float>(adapt);
        t.SetPosition(cameraPos + eng::Vec3{dx, 0, kCameraDepth});
    }
}

ENG_REFLECT {
    eng::Reflect<cameraZoomController>("cameraZoomController")
        .Field("maintainWidth", &cameraZoomController::maintainWidth)
        .Field("adaptPosition", &cameraZoomController::adaptPosition, eng::NumberRange::Between(-1, 1));
}

}  // namespace game
