/*
 * Handles a hazard's life from placement to touch. Enabling restores its children and finds the
 * animator; a touch by the character plays the collision animation and then either uses up the
 * barrier or ends the run through Damage. Repooling clears the animation flag that the touch set.
 */
#include "game/course/Obstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"
#include "game/spawning/PoolingConstants.h"

namespace game {

void Obstacle::OnEnable() {
    eng::GameObject* go = gameObject();
    // Children switched off during an earlier use must be back when the copy is reused.
    for (size_t i = 0; i < go->childCount(); ++i) go->child(i)->SetActive(true);
    anim = go->GetComponentInChildren<eng::Animator>();
}

void Obstacle::OnRepool() {
    if (anim) anim->SetBool("Destroyed", false);
}

void Obstacle::AnimateCollision() {
    if (anim) anim->SetBool("Destroyed", true);
}

void Obstacle::Damage() {
    if (!Stats) {
        eng::Log::Error("ERROR: " + GetName() + " has no run statistics; the touch cannot end the run.");
        return;
    }
    // Touching a second hazard after death must not count another death or raise the event again.
    if (Stats->IsDead()) return;
    Stats->SetIsDead();
    Stats->IncrementDeathCount();
    Raise(EventConstants::DEATH_START_EVENT_NAME);
}

float Obstacle::RandomlySelectRotation() {
    const auto& angles = PoolingConstants::DEFAULT_ROTATION_ANGLES;
    return angles[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(angles.size())))];
}

void Obstacle::TurnBy(float degrees) {
    // Relative, so calls add up: 90 and then 45 leaves the piece at 135 from where it began.
    transform().SetLocalRotation(transform().localRotation() + degrees);
}

void Obstacle::SetRotation() {
    TurnBy(RandomlySelectRotation());
}

void Obstacle::OnTriggerEnter2D(const eng::Contact2D& contact) {
    if (contact.otherLayer != PLAYER_LAYER) return;
    AnimateCollision();
    if (Stats && Stats->IsInvincible()) {
        Raise(EventConstants::BARRIER_END_EVENT_NAME);
        // Returns before Damage and the sound request; the animation above plays in both cases.
        return;
    }
    Damage();
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, contact.otherLayer);
}

ENG_REFLECT {
    eng::Reflect<Obstacle, Poolable>("Obstacle")
        .Op("Damage", &Obstacle::Damage)
        .Op("SetRotation", &Obstacle::SetRotation)
        .Op("AnimateIdle", &Obstacle::AnimateIdle)
        .Op("AnimateCollision", &Obstacle::AnimateCollision);
}

}  // namespace game
