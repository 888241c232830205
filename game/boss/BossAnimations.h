#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace game {

class EventManager;
class Game_Camera_Controller;
class SOBossData;

// Drives the visible boss's animation state machine and raises its roar, attack and sound events.
// Its keyed calls come from the boss's clips: the roar, the release of a shot, the end of an attack.
class BossAnimations : public eng::Component {
public:
    // Configured.
    eng::Ref<Game_Camera_Controller> GameCamera;
    EventManager* GameEventManager = nullptr;
    SOBossData* BossData = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void BeginRoarSequence();
    void TriggerAttack();
    void PlayAttackAnimation();
    void PlayThrownAnimation();
    void PlayBeamAnimation();
    void PlayIdleAnimation();
    void PlayDeathAnimation();
    void ResetAnimations();
    void AnimationComplete();

private:
    void Raise(const char* eventName, int layer = -1);
    void SetBool(const char* name, bool value);

    eng::Animator* anim = nullptr;
};

}  // namespace game
