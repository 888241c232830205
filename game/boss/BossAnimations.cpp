/*
 * Turns calls by name into animator flags, game events and updates of the shared boss data.
 * PlayAttackAnimation reads the target animation from BossData and hands over to the throw, beam
 * or idle method. Throw and beam mark the animation incomplete, and AnimationComplete or the idle
 * method marks it complete again. The roar, beam and death sounds take two steps in a fixed order:
 * the sample is stored in BossData, then the sound event is raised.
 */
#include "game/boss/BossAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/scenery/Game_Camera_Controller.h"

namespace game {

void BossAnimations::Awake() {
    anim = gameObject()->GetComponent<eng::Animator>();
    // A missing animator is logged but tolerated: SetBool skips its work, while events and boss
    // data still go through.
    if (!anim)
        eng::Log::Error("ERROR: BossAnimations on " + gameObject()->name() + " has no animator beside it.");
}

void BossAnimations::OnEnable() {
    if (BossData) BossData->SetIsActive(true);
    Raise(EventConstants::MUSIC_CHANGE_EVENT_NAME);
}

void BossAnimations::OnDisable() {
    if (BossData) BossData->SetIsActive(false);
}

void BossAnimations::Raise(const char* eventName, int layer) {
    if (!GameEventManager) return;
    // A negative layer means none was given and picks the overload without one. Layer 0 is a real
    // layer and is passed on, so the test is for below zero.
    if (layer < 0)
        GameEventManager->RaiseGameEvent(eventName);
    else
        GameEventManager->RaiseGameEvent(eventName, layer);
}

void BossAnimations::SetBool(const char* name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void BossAnimations::BeginRoarSequence() {
    // Stored before the sound event, because a listener that runs during the raise would otherwise
    // find the previous sample.
    if (BossData) BossData->currentBossSample = SOBossData::BossSampleType::Roar;
    Raise(EventConstants::BOSS_ROARED_EVENT_NAME);
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    if (Game_Camera_Controller* cam = GameCamera) cam->ShakeCamera(3.0f, 2.5f);
}

void BossAnimations::TriggerAttack() {
    Raise(EventConstants::BOSS_ATTACK_EVENT_NAME);
}

void BossAnimations::PlayAttackAnimation() {
    // Without BossData the target is Idle, and the default case sends every value other than Beam
    // and Throw the same way.
    const auto target = BossData ? BossData->GetTargetAnimation() : SOBossData::AnimationType::Idle;
    switch (target) {
        case SOBossData::AnimationType::Beam:
            PlayBeamAnimation();
            break;
        case SOBossData::AnimationType::Throw:
            PlayThrownAnimation();
            break;
        default:
            PlayIdleAnimation();
            break;
    }
}

void BossAnimations::PlayThrownAnimation() {
    // Stays incomplete until AnimationComplete or PlayIdleAnimation sets it back.
    if (BossData) BossData->SetAnimationComplete(false);
    SetBool("isThrow", true);
}

void BossAnimations::PlayBeamAnimation() {
    if (BossData) BossData->currentBossSample = SOBossData::BossSampleType::Roar;
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    if (BossData) BossData->SetAnimationComplete(false);
    SetBool("isBeam", true);
    // A throw may still be flagged from the previous attack; clearing it keeps the two attack
    // flags from being on together.
    SetBool("isThrow", false);
}

void BossAnimations::PlayIdleAnimation() {
    if (BossData) BossData->SetAnimationComplete(true);
    ResetAnimations();
    if (BossData) BossData->SetAnimationComplete(true);
    SetBool("isIdle", true);
}

void BossAnimations::PlayDeathAnimation() {
    // The reset has to come first: it also clears isDead, so in the other order the death flag
    // would be lost at once.
    ResetAnimations();
    SetBool("isDead", true);
    if (BossData) BossData->currentBossSample = SOBossData::BossSampleType::Death;
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

void BossAnimations::ResetAnimations() {
    SetBool("isThrow", false);
    SetBool("isBeam", false);
    SetBool("isDead", false);
}

void BossAnimations::AnimationComplete() {
    if (BossData) BossData->SetAnimationComplete(true);
}

ENG_REFLECT {
    eng::Reflect<BossAnimations>("BossAnimations")
        .Field("GameCamera", &BossAnimations::GameCamera)
        .Field("GameEventManager", &BossAnimations::GameEventManager)
        .Field("BossData", &BossAnimations::BossData)
        .Op("BeginRoarSequence", &BossAnimations::BeginRoarSequence)
        .Op("TriggerAttack", &BossAnimations::TriggerAttack)
        .Op("PlayAttackAnimation", &BossAnimations::PlayAttackAnimation)
        .Op("PlayThrownAnimation", &BossAnimations::PlayThrownAnimation)
        .Op("PlayBeamAnimation", &BossAnimations::PlayBeamAnimation)
        .Op("PlayIdleAnimation", &BossAnimations::PlayIdleAnimation)
        .Op("PlayDeathAnimation", &BossAnimations::PlayDeathAnimation)
        .Op("ResetAnimations", &BossAnimations::ResetAnimations)
        .Op("AnimationComplete", &BossAnimations::AnimationComplete);
}

}  // namespace game
