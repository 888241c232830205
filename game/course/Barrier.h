#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

class GameStats;
class BarrierPowerupData;

// The shield: while it holds the character is invincible; when it bursts (time up, or an obstacle hit)
// invincibility lasts `delay` seconds more.
class Barrier : public eng::Component {
public:
    // Configured.
    GameStats* gameStats = nullptr;
    BarrierPowerupData* barrierData = nullptr;
    eng::Ref<eng::GameObject> tempBarrier;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::ParticleSystem> pop;  // bursts where the bubble was when it goes at the end of the grace
    int32_t delay = 3;

    void StartBarrier();
    void EndBarrier();
    void DisableInvincibility();
    void SetBarrierState(bool state);
    // Ends the shield at once, with no grace time and no switch-off left pending: a new run starts bare.
    void ResetBarrier();
    void Update() override;

    bool IsActive() const { return active; }
    float TimeLeft() const { return powerupTime; }

private:
    float powerupTime = 0;
    bool active = false;
};

}  // namespace game
