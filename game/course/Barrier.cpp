/*
 * Runs a timed shield in two phases. StartBarrier makes the run invincible and shows the bubble,
 * and Update counts down to EndBarrier, which can also be called early. EndBarrier leaves
 * invincibility on and schedules DisableInvincibility for the end of the grace time. ResetBarrier
 * cuts either phase short. The invincibility flag lives in the shared GameStats, the countdown in
 * this component.
 */
#include "game/course/Barrier.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/core/GameStats.h"
#include "game/progress/BarrierPowerupData.h"

namespace game {

void Barrier::StartBarrier() {
    // Without data the duration is 0, so the next Update already ends the shield.
    float duration = barrierData ? static_cast<float>(barrierData->GetBarrierDuration()) : 0.0f;
    eng::Log::InfoFormat("BARRIER : duration %f", static_cast<double>(duration));
    if (!gameStats) {
        eng::Log::Error("ERROR: Barrier has no game stats");
        return;
    }
    // Overwrites the time left instead of adding to it.
    powerupTime = duration;
    gameStats->SetInvincibility(true);
    active = true;
    SetBarrierState(true);
    if (tempBarrier) eng::Tween::Scale(tempBarrier->transform(), 1.0f, 0.5f).SetEase(eng::Ease::OutBack);
    if (anim) anim->SetBool("Destroyed", false);
}

void Barrier::Update() {
    if (!active) return;
    powerupTime -= eng::Time::deltaTime();
    if (powerupTime <= 0) EndBarrier();
}

void Barrier::EndBarrier() {
    powerupTime = 0;
    if (tempBarrier) eng::Tween::Scale(tempBarrier->transform(), 1.5f, 0.35f).SetEase(eng::Ease::InBack);
    // Scheduled by name, so renaming the method means changing this string too. With a delay of 3,
    // invincibility outlasts the burst by 3 seconds.
    Invoke("DisableInvincibility", static_cast<float>(delay));
    if (anim) anim->SetBool("Destroyed", true);
    // Stops Update from ending the shield again on the next frame, which would schedule another
    // switch-off.
    active = false;
}

void Barrier::DisableInvincibility() {
    eng::Log::Info("BARRIER : invincibility off");
    if (gameStats) gameStats->SetInvincibility(false);
    // Must run before the bubble is hidden below, as the pop plays only for a bubble still
    // showing. ResetBarrier hides it first and so gets no pop.
    if (tempBarrier && tempBarrier->activeSelf())
        if (eng::ParticleSystem* p = pop) p->Play();
    SetBarrierState(false);
}

void Barrier::SetBarrierState(bool state) {
    if (tempBarrier) tempBarrier->SetActive(state);
}

void Barrier::ResetBarrier() {
    // DisableInvincibility is the only call this component schedules.
    CancelInvoke();
    // The active flag alone is not enough: during the grace time it is already false while
    // invincibility is still on.
    const bool shielded =
        active || (gameStats && gameStats->IsInvincible()) || (tempBarrier && tempBarrier->activeSelf());
    powerupTime = 0;
    active = false;
    if (!shielded) return;  // the usual restart: nothing to undo
    if (anim) anim->SetBool("Destroyed", false);
    SetBarrierState(false);  // gone at once, without the pop of a shield that ran its course
    DisableInvincibility();
}

ENG_REFLECT {
    eng::Reflect<Barrier>("Barrier")
        .Field("gameStats", &Barrier::gameStats)
        .Field("barrierData", &Barrier::barrierData)
        .Field("tempBarrier", &Barrier::tempBarrier)
        .Field("anim", &Barrier::anim)
        .Field("pop", &Barrier::pop)
        .Field("delay", &Barrier::delay, eng::NumberRange::Duration())
        .Op("StartBarrier", &Barrier::StartBarrier)
        .Op("EndBarrier", &Barrier::EndBarrier)
        .Op("DisableInvincibility", &Barrier::DisableInvincibility)
        .Op("SetBarrierState", &Barrier::SetBarrierState)
        .Op("ResetBarrier", &Barrier::ResetBarrier);
}

}  // namespace game
