/*
 * Drives the character's animator flags, boost particles, skin and collider shape from its input
 * and its death and attack states. Start finds the components and applies the equipped skin or the
 * defaults. Update then handles death first, attack second, and the input last, and reads the
 * input only while startMovement is set. Collision callbacks keep the grounded flag for a living
 * character, while the dead poses ask PlayerMovement for the ground instead.
 */
#include "game/player/Player_Animations.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/player/SOPlayerData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SkinData.h"

namespace game {

void Player_Animations::Awake() {
    isDeathState = false;
    isAttackState = false;
}

void Player_Animations::Start() {
    anim = gameObject()->GetComponentInChildren<eng::Animator>();
    playerInput = gameObject()->GetComponent<PlayerInput>();
    playerMovement = gameObject()->GetComponent<PlayerMovement>();
    coll = gameObject()->GetComponent<eng::BoxCollider2D>();
    if (!anim || !playerInput || !playerMovement || !coll)
        eng::Log::Error("ERROR: Player_Animations on " + gameObject()->name() +
                        " needs an animator, the input, the movement and a box collider.");
    // The upright size, kept because SetColliderOrientation overwrites the collider's own and
    // needs this one to restore it.
    collInitState = coll ? coll->size : eng::Vec2{};
    SetParticleProperties();
    // The controller is chosen before the idle flag is written, so the flag is set with the right
    // controller in place.
    SetAnimator();
    // A character that does not move yet stands idle: no run, so no footsteps, before the first start.
    SetBool(IsIdle, !startMovement);
}

bool Player_Animations::Grounded() const {
    return playerMovement && playerMovement->IsGrounded();
}

void Player_Animations::SetBool(Flag& flag, bool value) {
    if (anim) anim->SetBool(flag, value);
}

void Player_Animations::Update() {
    // Repeated each frame because a character that dies in the air changes from the air pose to
    // the ground pose when it lands.
    if (isDeathState) {
        ToggleUpParticles(false);
        ToggleDownParticles(false);
        // Keeps the input switch below from running for a dead character. It stays false after the
        // death state is cleared, until SetIdleState(false) is called.
        startMovement = false;
        SetBool(IsDeadGrounded, false);
        if (Grounded()) {
            SetBool(IsDeadAir, false);
            SetBool(IsDeadGrounded, true);
        } else {
            SetBool(IsDeadAir, true);
        }
    }
    // The toggles test isAttackState themselves, so the input switch below cannot turn the
    // particles on again during an attack.
    if (isAttackState) {
        ToggleUpParticles(false);
        ToggleDownParticles(false);
    }
    SetBool(IsAttacking, isAttackState);
    if (!startMovement || (isDeathState && isAttackState) || !playerInput) return;
    switch (playerInput->CurrentInput) {
        case InputDetection::left:
            SetBool(IsBoostingUp, true);
            SetBool(IsBoostingDown, false);
            ToggleUpParticles(true);
            ToggleDownParticles(false);
            break;
        case InputDetection::right:
            SetBool(IsBoostingDown, true);
            SetBool(IsBoostingUp, false);
            ToggleUpParticles(false);
            ToggleDownParticles(true);
            break;
        case InputDetection::none:
            SetBool(IsBoostingUp, false);
            SetBool(IsBoostingDown, false);
            ToggleUpParticles(false);
            ToggleDownParticles(false);
            break;
        default:
            eng::Log::Error("Invalid InputDetection found!");
            break;
    }
}

void Player_Animations::OnCollisionStay2D(const eng::Contact2D& contact) {
    // Written on every contact report and not just on landing, so the flag comes back by itself
    // after ResetAnimationStates has cleared it on a standing character.
    if (contact.otherLayer == GROUND_LAYER && !isDeathState) SetBool(IsGrounded, true);
}

void Player_Animations::OnCollisionExit2D(const eng::Contact2D& contact) {
    if (contact.otherLayer == GROUND_LAYER && !isDeathState) SetBool(IsGrounded, false);
}

void Player_Animations::SetParticleProperties() {
    const SkinData* skin = PersistentStats ? PersistentStats->EquippedSkin : nullptr;
    // An equipped skin decides the colours, and the defaults serve when there are no stats or no
    // skin.
    const std::vector<eng::Color>& colors = skin ? skin->FireParticleColors : DefaultFireColors;
    for (auto* set : {&upParticleEffects, &downParticleEffects})
        for (eng::ParticleSystem* p : *set)
            if (p) p->SetStartGradient(colors);
}

void Player_Animations::SetAnimator() {
    const SkinData* skin = PersistentStats ? PersistentStats->EquippedSkin : nullptr;
    // Falls back to defaultAnim in three cases: no stats, no equipped skin, or a skin without an
    // animator of its own.
    eng::AnimatorController* next = skin && skin->CurrentAnimator ? skin->CurrentAnimator : defaultAnim;
    if (anim) anim->SetController(next);
}

void Player_Animations::SetIdleState(bool state) {
    // Idle and moving are opposites here: state true also stops Update from turning input into
    // boost flags and particles.
    startMovement = !state;
    SetBool(IsIdle, state);
}

void Player_Animations::ToggleUpParticles(bool on) {
    for (eng::ParticleSystem* p : upParticleEffects) {
        if (!p) continue;
        if (on && !isAttackState) {
            // Update calls this each frame of a hold, so Play is used only on an effect that is
            // not already running.
            if (!p->isPlaying()) p->Play();
        } else {
            p->Stop();
        }
    }
}

void Player_Animations::ToggleDownParticles(bool on) {
    for (eng::ParticleSystem* p : downParticleEffects) {
        if (!p) continue;
        // Unlike the up effect this one also needs the character off the ground, so holding down
        // while standing shows no particles.
        if (on && !Grounded() && !isAttackState) {
            if (!p->isPlaying()) p->Play();
        } else {
            p->Stop();
        }
    }
}

void Player_Animations::AnimateExplosion() {
    // The sound comes first and does not depend on the effect: it is raised even when Explosion is
    // unset or has no Animator.
    RaiseAttackAudio();
    if (eng::GameObject* e = Explosion)
        if (auto* a = e->GetComponent<eng::Animator>()) a->SetTrigger("Explode");
}

void Player_Animations::RaiseAttackAudio() {
    // Stored before the raise, so a listener that reads the sample finds Attack.
    if (PlayerData) PlayerData->currentPlayerSample = PlayerSampleType::Attack;
    if (EventManager)
        EventManager->RaiseGameEvent(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

void Player_Animations::ResetAnimationStates() {
    // The idle and attack flags are not in this list. Idle is written by SetIdleState, and the
    // attack flag by Update on each frame.
    for (Flag* f :
         {&IsBoostingUp, &IsBoostingDown, &IsFalling, &IsRunning, &IsGrounded, &IsDeadAir, &IsDeadGrounded})
        SetBool(*f, false);
    ToggleUpParticles(false);
    ToggleDownParticles(false);
    isDeathState = false;
}

void Player_Animations::SetColliderOrientation() {
    if (!coll) return;
    // The shape is picked at the moment of the call and Update does not repeat it, so a body that
    // dies in the air and then lands needs another call. In the air it is a 0.7 square; on the
    // ground width and height are swapped, so 0.6 by 1.4 becomes 1.4 by 0.6 for the lying pose.
    if (isDeathState && !Grounded())
        coll->size = {0.7f, 0.7f};
    else if (isDeathState)
        coll->size = {collInitState.y, collInitState.x};
    else
        coll->size = collInitState;
    coll->Refresh();
}

// startMovement is a field here, so its stored value decides whether Start shows the character
// idle or already moving.
ENG_REFLECT {
    eng::Reflect<Player_Animations>("Player_Animations")
        .Field("Explosion", &Player_Animations::Explosion)
        .Field("PlayerData", &Player_Animations::PlayerData)
        .Field("EventManager", &Player_Animations::EventManager)
        .Field("PersistentStats", &Player_Animations::PersistentStats)
        .Field("defaultAnim", &Player_Animations::defaultAnim)
        .Field("upParticleEffects", &Player_Animations::upParticleEffects)
        .Field("downParticleEffects", &Player_Animations::downParticleEffects)
        .Field("DefaultFireColors", &Player_Animations::DefaultFireColors)
        .Field("startMovement", &Player_Animations::startMovement)
        .Op("SetParticleProperties", &Player_Animations::SetParticleProperties)
        .Op("SetAnimator", &Player_Animations::SetAnimator)
        .Op("SetIdleState", &Player_Animations::SetIdleState)
        .Op("ToggleUpParticles", &Player_Animations::ToggleUpParticles)
        .Op("ToggleDownParticles", &Player_Animations::ToggleDownParticles)
        .Op("AnimateExplosion", &Player_Animations::AnimateExplosion)
        .Op("RaiseAttackAudio", &Player_Animations::RaiseAttackAudio)
        .Op("ResetAnimationStates", &Player_Animations::ResetAnimationStates)
        .Op("SetDeathState", &Player_Animations::SetDeathState)
        .Op("SetAttackState", &Player_Animations::SetAttackState)
        .Op("SetColliderOrientation", &Player_Animations::SetColliderOrientation);
}

}  // namespace game
