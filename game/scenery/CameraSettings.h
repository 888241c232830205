#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace eng {
class GameObject;
}

namespace game {

// Where the menu camera is going: the current destination and the world position of each menu place.
// The menu screens set the destination and raise "OnCameraMovedEvent"; the menu camera moves there.
class CameraSettings : public eng::DataAsset {
public:
    enum class CamStyle : int32_t { Menu = 0, Game = 1 };
    enum class CamDestination : int32_t { Title = 0, Shop = 1, Settings = 2, Credits = 3 };

    static constexpr float TITLE_SIZE = 6.85f;
    static constexpr float SHOP_SIZE = 4.5f;
    static constexpr float SHOP_ZOOM_SECONDS = 1.0f;

    // Configured.
    CamStyle CurrCamStyle = CamStyle::Menu;  // kept with the asset; nothing depends on it
    CamDestination CurrCamDestination = CamDestination::Title;
    float TransitionTime = 0.5f;
    std::vector<eng::Vec3> Destinations;  // title, settings, shop, credits (shop and settings crossed)

    // The position for the current destination; the origin, with an error line, when there is none.
    eng::Vec3 GetDestination() const;
    void MoveTowardsDestination(eng::GameObject* cameraObject, bool shouldMove);
    void MoveTowardsDestination(eng::GameObject* cameraObject, float duration, bool shouldMove);
    // The step on arrival, for the destination current when the move completes.
    void AdditionTween(eng::GameObject* cameraObject);

    void SetDestination(CamDestination dest) { CurrCamDestination = dest; }

private:
    void Move(eng::GameObject* cameraObject, float duration, float titleZoomSeconds, bool shouldMove);
};

ENG_ENUM(CameraSettings::CamStyle, {"Menu", 0}, {"Game", 1})
ENG_ENUM(CameraSettings::CamDestination, {"Title", 0}, {"Shop", 1}, {"Settings", 2}, {"Credits", 3})

}  // namespace game
