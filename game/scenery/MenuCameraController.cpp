/*
 * Sends the menu camera to the destination held in its CameraSettings: the title calls first write
 * that destination and then move, while the plain calls go wherever it was last set.
 */
#include "game/scenery/MenuCameraController.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/scenery/CameraSettings.h"

namespace game {

void MenuCameraController::MoveCamera() {
    if (!CurrCamSettings) {
        eng::Log::Error("ERROR: MenuCameraController has no CurrCamSettings");
        return;
    }
    // There is no early return for a disabled component; its state is passed along for the
    // settings to act on.
    CurrCamSettings->MoveTowardsDestination(gameObject(), enabled());
}

void MenuCameraController::MoveCamera(float duration) {
    if (!CurrCamSettings) {
        eng::Log::Error("ERROR: MenuCameraController has no CurrCamSettings");
        return;
    }
    CurrCamSettings->MoveTowardsDestination(gameObject(), duration, enabled());
}

void MenuCameraController::SetCameraDestToTitle() {
    // Null is skipped here without a message because MoveCamera logs it. The write must come
    // before the move, and Title stays set for later plain moves.
    if (CurrCamSettings) CurrCamSettings->CurrCamDestination = CameraSettings::CamDestination::Title;
    MoveCamera();
}

void MenuCameraController::SetCameraDestToTitle(float duration) {
    if (CurrCamSettings) CurrCamSettings->CurrCamDestination = CameraSettings::CamDestination::Title;
    MoveCamera(duration);
}

ENG_REFLECT {
    eng::Reflect<MenuCameraController>("MenuCameraController")
        .Field("CurrCamSettings", &MenuCameraController::CurrCamSettings)
        .Op("SetEnabled", &MenuCameraController::SetEnabled)
        .Op("MoveCamera", eng::Overload<>(&MenuCameraController::MoveCamera))
        .Op("MoveCamera", eng::Overload<float>(&MenuCameraController::MoveCamera))
        .Op("SetCameraDestToTitle", eng::Overload<>(&MenuCameraController::SetCameraDestToTitle))
        .Op("SetCameraDestToTitle", eng::Overload<float>(&MenuCameraController::SetCameraDestToTitle));
}

}  // namespace game
