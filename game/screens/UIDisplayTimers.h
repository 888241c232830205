#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace eng {
class Image;
}

namespace game {

// A power-up's timer ring: grows in when shown, empties on game time (so it stands still while the game is
// paused), shrinks away and hides itself when the time is up.
class UIDisplayTimers : public eng::Component {
public:
    static constexpr float GROW_SECONDS = 0.5f;
    static constexpr float FILL_SECONDS = 0.25f;

    // Configured.
    eng::Ref<eng::Image> timerRing;
    float startTime = 10;
    float currTime = 0;

    void OnEnable() override;
    void Update() override;

    void SetTimerData(int newTime);
    void ForceStop() { currTime = 0; }
    void Disable();

private:
    bool shrinking = false;
};

}  // namespace game
