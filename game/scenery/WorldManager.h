#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

namespace game {

class GameStats;
class WorldBackgrounds;
class WorldData;

// Dresses the scene in the current world's set: the parallax layers (children of BGContainer, each with
// a ParallaxController), the sky (every child of SkyContainer) and the floor (every child of
// FloorContainer), and the camera's background colour. It also moves the run on to the next world.
// Only the showing world's atlas pages are held: the next world's are readied ahead (ReadyNextWorld),
// and the ones left behind go when the change, under the fader, has dressed the scene anew.
class WorldManager : public eng::Component {
public:
    // Configured.
    game::WorldData* WorldData = nullptr;
    GameStats* Stats = nullptr;
    eng::Ref<eng::GameObject> BGContainer;
    eng::Ref<eng::GameObject> SkyContainer;
    eng::Ref<eng::GameObject> FloorContainer;

    void Start() override;

    void OnWorldChanged();
    void ResetWorldData();
    void SetBackgroundData();
    void SetSkyboxColor();
    // Has the pages of the world after this one decoded ahead, so the change does not wait for them.
    void ReadyNextWorld();

    // Every set must find a layer object for each of its layers; empty when they all do, else the first
    // set that does not, by name, with both numbers.
    static std::string CheckSets(const game::WorldData& worlds, const eng::GameObject& bgContainer);

private:
    void HoldCurrentPagesOnly();
    bool ShownOutsideScenery(std::string_view atlas) const;
    void ShowOnChildren(eng::GameObject* container, const char* what, eng::Sprite* sprite);
};

}  // namespace game
