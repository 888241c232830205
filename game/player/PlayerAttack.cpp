/*
 * Runs the strike as a timed sequence that BeginAttackSequence starts. AttackSequence waits,
 * switches the collider on while a tween scales the object up, clears the attack state on the
 * parent's animations, waits again, then switches the collider off as a second tween shrinks the
 * object. The waits come from AttackDelay, the tween lengths from AttackDuration.
 */
#include "game/player/PlayerAttack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "game/player/Player_Animations.h"

namespace game {

void PlayerAttack::Start() {
    attackCollider = gameObject()->GetComponent<eng::Collider2D>();
    if (!attackCollider)
        eng::Log::Error("ERROR: PlayerAttack on " + gameObject()->name() + " has no collider.");
    SetColliderState(false);
}

void PlayerAttack::SetColliderState(bool state) {
    if (attackCollider) attackCollider->SetEnabled(state);
}

bool PlayerAttack::ColliderOn() const {
    return attackCollider && attackCollider->enabled();
}

void PlayerAttack::BeginAttackSequence() {
    StartSequence(AttackSequence());
}

void PlayerAttack::IncreaseAttackRadius() {
    SetColliderState(true);
    eng::Tween::Scale(transform(), MaxAttackRadius, AttackDuration / 1.5f);
}

void PlayerAttack::DecreaseAttackRadius() {
    // Off before the shrink begins, so only the growing and full-size area can strike.
    SetColliderState(false);
    eng::Tween::Scale(transform(), 0.0f, AttackDuration * 0.5f);
}

eng::Sequence PlayerAttack::AttackSequence() {
    co_await eng::WaitSeconds{AttackDelay * 1.25f};
    IncreaseAttackRadius();
    if (eng::GameObject* parent = gameObject()->parent())
        if (auto* looks = parent->GetComponent<Player_Animations>()) looks->SetAttackState(false);
    // Counts from the start of the growth, which isn't awaited: with the defaults it takes 0.67 s
    // of this 1.2 s, leaving about 0.53 s at full size.
    co_await eng::WaitSeconds{AttackDelay * 2.0f};
    DecreaseAttackRadius();
}

ENG_REFLECT {
    eng::Reflect<PlayerAttack>("PlayerAttack")
        .Field("MaxAttackRadius", &PlayerAttack::MaxAttackRadius, eng::NumberRange::NonNegative())
        .Field("AttackDuration", &PlayerAttack::AttackDuration, eng::NumberRange::Duration())
        .Field("AttackDelay", &PlayerAttack::AttackDelay, eng::NumberRange::Duration())
        .Op("SetColliderState", &PlayerAttack::SetColliderState)
        .Op("BeginAttackSequence", &PlayerAttack::BeginAttackSequence)
        .Op("IncreaseAttackRadius", &PlayerAttack::IncreaseAttackRadius)
        .Op("DecreaseAttackRadius", &PlayerAttack::DecreaseAttackRadius);
}

}  // namespace game
