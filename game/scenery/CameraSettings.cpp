/*
 * Moves the menu camera to the place chosen in CurrCamDestination and adjusts its zoom. Both
 * public move calls end in Move, which starts the position tween and, on completion, calls
 * AdditionTween for the arrival step. The title's zoom runs alongside the move, while the shop's
 * zoom and the opening of the shop wait for the arrival.
 */
#include "game/scenery/CameraSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/menus/Shop.h"

namespace game {

namespace {

// Shop and settings are crossed in the list of places.
int EntryOf(CameraSettings::CamDestination dest) {
    // The enum's numbers cannot index the list directly: Shop is 1 but sits at entry 2, and
    // Settings is 2 but sits at entry 1. A number outside the enum gives -1.
    switch (dest) {
        case CameraSettings::CamDestination::Title:
            return 0;
        case CameraSettings::CamDestination::Shop:
            return 2;
        case CameraSettings::CamDestination::Settings:
            return 1;
        case CameraSettings::CamDestination::Credits:
            return 3;
    }
    return -1;
}

}  // namespace

eng::Vec3 CameraSettings::GetDestination() const {
    const int entry = EntryOf(CurrCamDestination);
    // The list is configured data and may be short. With three entries the shop (entry 2) is
    // found, but the credits (entry 3) fall back to the origin.
    if (entry < 0 || static_cast<size_t>(entry) >= Destinations.size()) {
        eng::Log::Error("Could not find a returning destination vector. Returning 0...");
        return {};
    }
    return Destinations[static_cast<size_t>(entry)];
}

void CameraSettings::MoveTowardsDestination(eng::GameObject* cameraObject, bool shouldMove) {
    // The title zoom has its own length, 1.5 seconds here and 1 second in the overload below,
    // whatever the duration of the move.
    Move(cameraObject, TransitionTime, 1.5f, shouldMove);
}

void CameraSettings::MoveTowardsDestination(eng::GameObject* cameraObject, float duration, bool shouldMove) {
    Move(cameraObject, duration, 1.0f, shouldMove);
}

void CameraSettings::Move(eng::GameObject* cameraObject, float duration, float titleZoomSeconds,
                          bool shouldMove) {
    if (!shouldMove) return;
    if (!cameraObject) {
        eng::Log::Error("ERROR: CameraSettings : no camera object to move");
        return;
    }
    eng::Ref<eng::GameObject> cam = cameraObject;
    // The target position is read now, but the arrival step reads the destination again when the
    // tween completes. The callback uses this asset, so the asset must outlive the move.
    eng::Tween::Move(cameraObject->transform(), GetDestination(), duration).OnComplete([this, cam] {
        AdditionTween(cam.Get());
    });
    if (CurrCamDestination == CamDestination::Title)
        if (auto* camera = cameraObject->GetComponent<eng::Camera>())
            eng::Tween::OrthoSize(*camera, TITLE_SIZE, titleZoomSeconds);
}

void CameraSettings::AdditionTween(eng::GameObject* cameraObject) {
    // The title needs nothing here because Move has already started its zoom. A value outside the
    // enum falls through to the error line at the end.
    switch (CurrCamDestination) {
        case CamDestination::Title:
        case CamDestination::Settings:
        case CamDestination::Credits:
            return;
        case CamDestination::Shop: {
            if (!cameraObject) return;
            if (auto* camera = cameraObject->GetComponent<eng::Camera>())
                eng::Tween::OrthoSize(*camera, SHOP_SIZE, SHOP_ZOOM_SECONDS);
            Shop* shop =
                cameraObject->scene() ? cameraObject->scene()->FindObjectOfType<Shop>(true) : nullptr;
            if (shop)
                shop->ToggleShop();
            else
                eng::Log::Error("ERROR: CameraSettings : no shop in the scene to open");
            return;
        }
    }
    eng::Log::Error("Nothing found");
}

ENG_REFLECT {
    eng::Reflect<CameraSettings>("CameraSettings")
        .Field("CurrCamStyle", &CameraSettings::CurrCamStyle)
        .Field("CurrCamDestination", &CameraSettings::CurrCamDestination)
        .Field("TransitionTime", &CameraSettings::TransitionTime)
        .Field("Destinations", &CameraSettings::Destinations);
}

}  // namespace game
