#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class AnimatorController;
class BoxCollider2D;
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

class EventManager;
class PersistentStats;
class PlayerInput;
class PlayerMovement;
class SOPlayerData;

// Keeps the character's state machine, its boost flames and its collider in step with the input, the
// ground, death and the attack; sets off the attack's explosion.
class Player_Animations : public eng::Component {
public:
    static constexpr int GROUND_LAYER = 10;

    // Configured.
    eng::Ref<eng::GameObject> Explosion;  // "A reference to our Explosion object."
    SOPlayerData* PlayerData = nullptr;
    game::EventManager* EventManager = nullptr;
    game::PersistentStats* PersistentStats = nullptr;
    eng::AnimatorController* defaultAnim = nullptr;
    std::vector<eng::Ref<eng::ParticleSystem>> upParticleEffects;
    std::vector<eng::Ref<eng::ParticleSystem>> downParticleEffects;
    std::vector<eng::Color> DefaultFireColors;
    bool startMovement = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionStay2D(const eng::Contact2D& contact) override;
    void OnCollisionExit2D(const eng::Contact2D& contact) override;

    void SetParticleProperties();
    void SetAnimator();
    void SetIdleState(bool state);
    void ToggleUpParticles(bool on);
    void ToggleDownParticles(bool on);
    void AnimateExplosion();
    void RaiseAttackAudio();
    void ResetAnimationStates();
    void SetDeathState() { isDeathState = !isDeathState; }
    void SetAttackState(bool toggle) { isAttackState = toggle; }
    void SetColliderOrientation();

    bool IsDeathState() const { return isDeathState; }
    bool IsAttackState() const { return isAttackState; }
    eng::Animator* GetAnimator() const { return anim; }

private:
    bool Grounded() const;
    using Flag = eng::Animator::ParamHandle;
    void SetBool(Flag& flag, bool value);

    eng::Animator* anim = nullptr;
    eng::BoxCollider2D* coll = nullptr;
    PlayerInput* playerInput = nullptr;
    PlayerMovement* playerMovement = nullptr;
    bool isDeathState = false;
    bool isAttackState = false;
    eng::Vec2 collInitState;
    // The machine's flags, set every frame: found once, not searched by name each time.
    Flag IsIdle{"IsIdle"}, IsDeadGrounded{"IsDeadGrounded"}, IsDeadAir{"IsDeadAir"},
        IsAttacking{"IsAttacking"}, IsBoostingUp{"IsBoostingUp"}, IsBoostingDown{"IsBoostingDown"},
        IsGrounded{"IsGrounded"}, IsFalling{"IsFalling"}, IsRunning{"IsRunning"};
};

}  // namespace game
