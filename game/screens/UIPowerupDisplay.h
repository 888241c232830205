#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class BarrierPowerupData;
class MagnetizerPowerupData;

// Shows the magnetizer's and the barrier's timer rings, each started at its power-up's full duration.
class UIPowerupDisplay : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::GameObject> magnetTimer;
    eng::Ref<eng::GameObject> barrierTimer;
    MagnetizerPowerupData* magnetData = nullptr;
    BarrierPowerupData* barrierData = nullptr;

    void SetMagnetTimerState(bool state);
    void SetBarrierTimerState(bool state);

private:
    void SetTimerState(eng::GameObject* ring, int duration, bool state);
};

}  // namespace game
