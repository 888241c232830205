#include "engine/anim/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace eng {

void ParticleSystem::OnEnable() {
    if (!seeded_) rng_.Seed(id().slot * 2654435761u + 1u);  // once: a pooled effect varies each time
    seeded_ = true;
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    for (auto& p : particles_) p.alive = false;
}

void ParticleSystem::Play() {
    playing_ = true;
    emitDebt_ = 0;
    if (!looping) Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

int ParticleSystem::aliveCount() const {
    int n = 0;
    for (const auto& p : particles_) n += p.alive;
    return n;
}

void ParticleSystem::Emit(int count) {
    Vec2 origin = transform().position().xy();
    for (auto& p : particles_) {
        if (count <= 0) break;
        if (p.alive) continue;
        const float half = spread * 0.5f;
        const float angle = (direction + rng_.Range(-half, half)) * math::kPi / 180.0f;
        const float s = speed * rng_.Range(0.5f, 1.0f);
        p = {origin, {std::cos(angle) * s, std::sin(angle) * s}, 0, lifetime * rng_.Range(0.7f, 1.0f), true};
        --count;
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = p.life > 0 ? math::Clamp01(p.age / p.life) : 1.0f;
    return {
        math::LerpUnclamped(startColor.r, endColor.r, t), math::LerpUnclamped(startColor.g, endColor.g, t),
        math::LerpUnclamped(startColor.b, endColor.b, t), math::LerpUnclamped(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    const float t = p.life > 0 ? math::Clamp01(p.age / p.life) : 1.0f;
    return size * math::LerpUnclamped(1.0f, endScale, t);
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    if (playing_ && looping) {
        emitDebt_ += rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    } else if (playing_ && aliveCount() == 0) {
        playing_ = false;  // a burst is over once its last particle fades
    }
}

ENG_REFLECT {
    Reflect<ParticleSystem>("ParticleSystem")
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("looping", &ParticleSystem::looping)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("endScale", &ParticleSystem::endScale)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("sortingLayer", &ParticleSystem::sortingLayer)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop);
}

}  // namespace eng
