/*
 * Registers a background set's fields by name for reflection; BackgroundLength must be positive,
 * since ParallaxController spaces its tiles by it and drops the row at 0.
 */
#include "game/scenery/WorldBackgrounds.h"

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<WorldBackgrounds>("WorldBackgrounds")
        .Field("CamSkyboxColor", &WorldBackgrounds::CamSkyboxColor)
        .Field("BackgroundLength", &WorldBackgrounds::BackgroundLength, eng::NumberRange::Positive())
        .Field("SkyBackdrop", &WorldBackgrounds::SkyBackdrop)
        .Field("Flooring", &WorldBackgrounds::Flooring)
        .Field("BackgroundLayers", &WorldBackgrounds::BackgroundLayers);
}

}  // namespace game
