/*
 * Counts currTime down each frame and shows what is left, as a fraction of startTime, on the
 * ring's fill. Below zero it starts one shrink, whose completion switches the object off; enabling
 * the object again clears the shrinking flag and grows it back.
 */
#include "game/screens/UIDisplayTimers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"

namespace game {

void UIDisplayTimers::SetTimerData(int newTime) {
    startTime = static_cast<float>(newTime);
    currTime = static_cast<float>(newTime);
}

void UIDisplayTimers::OnEnable() {
    shrinking = false;
    // A shrink left over from the last showing would end by hiding the ring again.
    eng::Tween::Kill(gameObject());
    eng::Tween::Scale(transform(), 1.0f, GROW_SECONDS);
}

void UIDisplayTimers::Update() {
    const float t = currTime;
    currTime = t - eng::Time::deltaTime();
    if (currTime < 0 && !shrinking) {
        // Once: a ring that runs out shrinks away a single time, not once per frame of its shrink.
        shrinking = true;
        eng::Tween::Scale(transform(), 0.0f, GROW_SECONDS).OnComplete([this] { Disable(); });
    }
    // With 5 of 10 seconds left the fill goes to 0.5. A startTime of 0 is skipped, since it cannot
    // be divided by.
    if (timerRing && startTime > 0) timerRing->TweenFill(t / startTime, FILL_SECONDS);
}

void UIDisplayTimers::Disable() {
    gameObject()->SetActive(false);
}

ENG_REFLECT {
    eng::Reflect<UIDisplayTimers>("UIDisplayTimers")
        .Field("timerRing", &UIDisplayTimers::timerRing)
        .Field("startTime", &UIDisplayTimers::startTime)
        .Field("currTime", &UIDisplayTimers::currTime)
        .Op("SetTimerData", &UIDisplayTimers::SetTimerData)
        .Op("ForceStop", &UIDisplayTimers::ForceStop)
        .Op("Disable", &UIDisplayTimers::Disable);
}

}  // namespace game
