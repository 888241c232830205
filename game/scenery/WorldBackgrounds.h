#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "game/scenery/Backgrounds.h"

namespace eng {
class Sprite;
}

namespace game {

// One world's look: parallax layers, sky, floor and the camera's background colour.
class WorldBackgrounds : public eng::DataAsset {
public:
    eng::Color CamSkyboxColor{0, 0, 0, 1};
    float BackgroundLength = 20.2f;  // tile width of every layer of this set
    eng::Sprite* SkyBackdrop = nullptr;
    eng::Sprite* Flooring = nullptr;
    std::vector<Backgrounds> BackgroundLayers;  // in the order of the background container's children
};

}  // namespace game
