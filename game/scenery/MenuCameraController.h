#pragma once
#include "engine/core/Component.h"

namespace game {

class CameraSettings;

// On the camera: travels to the menu place the settings name. While disabled (a run holds the camera)
// it stays where it is.
class MenuCameraController : public eng::Component {
public:
    // Configured.
    CameraSettings* CurrCamSettings = nullptr;

    void MoveCamera();
    void MoveCamera(float duration);
    void SetCameraDestToTitle();
    void SetCameraDestToTitle(float duration);
};

}  // namespace game
