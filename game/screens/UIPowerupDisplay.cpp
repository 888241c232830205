/*
 * Looks up a power-up's duration, writes it into that power-up's ring and then switches the ring
 * on or off. Both public setters go through SetTimerState and differ only in the ring and the data
 * they pass.
 */
#include "game/screens/UIPowerupDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/progress/BarrierPowerupData.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/screens/UIDisplayTimers.h"

namespace game {

void UIPowerupDisplay::SetTimerState(eng::GameObject* ring, int duration, bool state) {
    auto* timer = ring ? ring->GetComponent<UIDisplayTimers>() : nullptr;
    if (!timer) {
        eng::Log::Error("ERROR: UIPowerupDisplay has a timer ring without UIDisplayTimers.");
        return;
    }
    // The time is set before activation, so the ring counts from the new duration rather than from
    // what its last use left.
    timer->SetTimerData(duration);
    ring->SetActive(state);
}

void UIPowerupDisplay::SetMagnetTimerState(bool state) {
    // Without data the duration is 0, so an activated ring shrinks away at the first Update that
    // takes time off it.
    SetTimerState(magnetTimer, magnetData ? magnetData->GetMagnetizerDuration() : 0, state);
}

void UIPowerupDisplay::SetBarrierTimerState(bool state) {
    SetTimerState(barrierTimer, barrierData ? barrierData->GetBarrierDuration() : 0, state);
}

ENG_REFLECT {
    eng::Reflect<UIPowerupDisplay>("UIPowerupDisplay")
        .Field("magnetTimer", &UIPowerupDisplay::magnetTimer)
        .Field("barrierTimer", &UIPowerupDisplay::barrierTimer)
        .Field("magnetData", &UIPowerupDisplay::magnetData)
        .Field("barrierData", &UIPowerupDisplay::barrierData)
        .Op("SetMagnetTimerState", &UIPowerupDisplay::SetMagnetTimerState)
        .Op("SetBarrierTimerState", &UIPowerupDisplay::SetBarrierTimerState);
}

}  // namespace game
