#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// A one-time fit of the main camera to the screen before the first frame: keeps the view's width
// (or its height) and shifts the camera by adaptPosition of the difference.
class cameraZoomController : public eng::Component {
public:
    bool maintainWidth = true;
    int adaptPosition = 0;  // -1, 0 or 1

    void Start() override;

private:
    eng::Vec3 cameraPos;
    float defaultHeight = 0;
    float defaultAspect = 0;
    float defaultWidth = 5.0f;
};

}  // namespace game
