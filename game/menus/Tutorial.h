#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class WorldData;

// The two boost hints at the start of a run in the first world: shown for a few seconds, then slid off
// to the sides, hidden and put back in place.
class Tutorial : public eng::Component {
public:
    static constexpr int TUTORIAL_WORLD = 0;  // the first world: worlds count from 0
    static constexpr float SHOW_SECONDS = 4;
    static constexpr float SLIDE_X = 750;
    static constexpr float SLIDE_SECONDS = 1;

    // Configured.
    eng::Ref<eng::GameObject> BoostUpScreen, BoostDownScreen;
    game::WorldData* WorldData = nullptr;

    void Start() override;
    void ToggleBoostTutorials(bool state);
    void TweenBoostTutorials();

private:
    eng::Vec3 upPos, downPos;
    bool started = false;
};

}  // namespace game
