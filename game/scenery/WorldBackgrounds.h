#pragma once
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/scenery/Backgrounds.h"

namespace game {

// One world's look: parallax layers, sky, floor and the camera's background colour.
class WorldBackgrounds : public eng::DataAsset {
public:
    eng::Color CamSkyboxColor{0, 0, 0, 1};
    float BackgroundLength = 20.2f;  // tile width of every layer of this set
    eng::Sprite* SkyBackdrop = nullptr;
    eng::Sprite* Flooring = nullptr;
    std::vector<Backgrounds> BackgroundLayers;  // in the order of the background container's children

    // Calls `f` with the atlas of every sprite the set shows (once a sprite).
    template <typename F>
    void ForEachAtlas(F&& f) const {
        const auto visit = [&](const eng::Sprite* sprite) {
            if (sprite && sprite->hasRegion()) f(std::string_view(sprite->atlas));
        };
        for (const Backgrounds& layer : BackgroundLayers)
            for (const eng::Sprite* sprite : layer.LayerSprites) visit(sprite);
        visit(SkyBackdrop);
        visit(Flooring);
    }
    bool UsesAtlas(std::string_view atlas) const {
        bool used = false;
        ForEachAtlas([&](std::string_view a) { used = used || a == atlas; });
        return used;
    }
};

}  // namespace game
