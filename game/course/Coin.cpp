/*
 * Takes a coin from spawn through pickup to reuse. Awake records its particle systems and local
 * place; OnEnable restores what AnimateCollision and the magnet changed. Reward credits the run
 * and raises the sound and collect events. While magnetised, Update pulls the coin toward the
 * player with growing speed, which Deactivate resets.
 */
#include "game/course/Coin.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerMovement.h"

namespace game {

void Coin::Awake() {
    particles.clear();
    gameObject()->GetComponentsInChildren(particles, true);
    startScale = transform().localScale();
    startPos = transform().localPosition().xy();
}

void Coin::OnEnable() {
    CancelCollection();
    if (eng::Scene* s = scene())
        if (auto* player = s->FindObjectOfType<PlayerMovement>()) target = &player->transform();
    gameObject()->SetActive(true);
    for (auto* p : particles) p->gameObject()->SetActive(true);
    if (auto* r = gameObject()->GetComponent<eng::SpriteRenderer>()) r->SetEnabled(true);
    if (auto* c = gameObject()->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
    transform().SetLocalScale({1, 1, 1});
    // The magnet moves the coin away from its place, so a reused coin is put back at the local
    // position noted in Awake.
    transform().SetLocalPosition({startPos.x, startPos.y, 0});
}

void Coin::AnimateCollision() {
    // The order of the particle systems matters: the first is the pickup burst, the second is
    // switched off.
    if (particles.size() > 0) particles[0]->Play();
    if (particles.size() > 1) particles[1]->gameObject()->SetActive(false);
    // Only the picture and collider go, not the object, so the burst can still play and the coin
    // cannot be touched again.
    if (auto* r = gameObject()->GetComponent<eng::SpriteRenderer>()) r->SetEnabled(false);
    if (auto* c = gameObject()->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
}

void Coin::Reward() {
    eng::Log::Info("Coin collected");
    if (Stats) Stats->UpdateCoins(COIN_VALUE);
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    Raise(EventConstants::COIN_COLLECT_EVENT_NAME);
}

void Coin::Deactivate() {
    // Without this a reused coin would start its next pull at the speed the last one reached.
    magnetismSpeed = kStartMagnetismSpeed;
    magnetised = false;
    Poolable::Deactivate();
}

// Turns the direction along the arc while the length changes linearly: from (2,0,0) to (0,4,0) at
// t = 0.5 gives length 3 at 45 degrees, about (2.12, 2.12, 0).
eng::Vec3 Coin::Slerp(eng::Vec3 from, eng::Vec3 to, float t) {
    t = eng::math::Clamp01(t);
    float lf = from.Magnitude(), lt = to.Magnitude();
    // A vector of almost no length has no usable direction to divide out.
    if (lf < 1e-6f || lt < 1e-6f) return eng::math::Lerp(from, to, t);
    eng::Vec3 a = from / lf, b = to / lt;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float dot = eng::math::Clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    float theta = std::acos(dot);
    eng::Vec3 dir;
    if (theta < 1e-4f || theta > eng::math::kPi - 1e-4f) {
        // Same or opposite direction: no unique arc, so move straight.
        return eng::math::Lerp(from, to, t);
    }
    float s = std::sin(theta);
    dir = a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s);
    return dir * (lf + (lt - lf) * t);
}

void Coin::Update() {
    if (!magnetised || !target) return;
    float dt = eng::Time::deltaTime();
    magnetismSpeed += dt * kMagnetismGrowth;
    // The share covered grows with the speed: 0.02 s at speed 10 closes 0.2 of the way. Slerp
    // clamps it to 1, so a long frame lands on the player and not beyond.
    transform().SetPosition(Slerp(transform().position(), target->position(), dt * magnetismSpeed));
}

ENG_REFLECT {
    eng::Reflect<Coin, Collectible>("Coin")
        .Field("RotationSpeed", &Coin::RotationSpeed)
        .Op("SetMagnet", &Coin::SetMagnet);
}

}  // namespace game
