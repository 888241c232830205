/*
 * Runs a fixed pool of particles that start at the object's position, move under gravity and die
 * at the end of their life. Play emits a burst at once, while a looping system is fed by Update
 * from its rate. ColorAt and SizeAt work out a particle's look from its age when asked. The alive
 * flags, alive_ and inUse_ describe the same pool and must change together.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>

#include "engine/anim/ParticleService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace eng {

void ParticleSystem::Awake() {
    if (Scene* s = scene()) service_ = &s->Service<ParticleService>();
}

bool ParticleSystem::Simulating() const {
    return !service_ || service_->simulating();
}

void ParticleSystem::OnEnable() {
    // Must come before Play, whose burst draws from rng_ at once. Slot 0 gives seed 1.
    if (!seeded_) rng_.Seed(id().slot * 2654435761u + 1u);  // once: a pooled effect varies each time
    seeded_ = true;
    if (playOnEnable) Play();
}

// Living particles vanish here, unlike in Stop. emitDebt_ and burstEnds_ can stay, as Play sets
// what it needs again.
void ParticleSystem::OnDisable() {
    playing_ = false;
    for (auto& p : particles_) p.alive = false;
    alive_ = 0;
    inUse_ = 0;
}

// Leaves living particles alone, so a second burst joins the first in the free slots.
void ParticleSystem::Play() {
    playing_ = true;
    emitDebt_ = 0;
    if (looping) return;
    burstEnds_ = Time::time() + lifetime;  // no particle outlives the configured lifetime
    if (Simulating()) Emit(burstCount);
}

// Only ends emission: Update goes on until the living particles have faded.
void ParticleSystem::Stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    // A burst nothing shows is over when its last particle would have faded.
    return playing_ && (looping || Simulating() || !Time::Reached(Time::time(), burstEnds_));
}

void ParticleSystem::Emit(int count) {
    Vec2 origin = transform().position().xy();
    // Fills dead slots from the front, which keeps inUse_ low. What finds no slot is dropped: with
    // 60 alive, a burst of 16 makes 4.
    for (int i = 0; i < kMaxParticles; ++i) {
        if (count <= 0) break;
        Particle& p = particles_[static_cast<size_t>(i)];
        if (p.alive) continue;
        inUse_ = std::max(inUse_, i + 1);
        const float half = spread * 0.5f;
        const float angle = (direction + rng_.Range(-half, half)) * math::kPi / 180.0f;
        const float s = speed * rng_.Range(0.5f, 1.0f);
        p = {origin, {std::cos(angle) * s, std::sin(angle) * s},
             0,      lifetime * rng_.Range(0.7f, 1.0f),
             true,   startGradient.empty() ? startColor : GradientAt(rng_.Range(0.0f, 1.0f))};
        ++alive_;
        --count;
    }
}

Color ParticleSystem::GradientAt(float t) const {
    if (startGradient.empty()) return startColor;
    // Needed on its own: size() - 2 below would wrap around for one key.
    if (startGradient.size() == 1) return startGradient[0];
    // Three keys and t = 0.75 give x = 1.5, halfway from key 1 to key 2. At t = 1 the min keeps i
    // at 1 with f = 1, so i + 1 stays in range.
    const float x = math::Clamp01(t) * static_cast<float>(startGradient.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), startGradient.size() - 2);
    const float f = x - static_cast<float>(i);
    const Color& a = startGradient[i];
    const Color& b = startGradient[i + 1];
    return {math::LerpUnclamped(a.r, b.r, f), math::LerpUnclamped(a.g, b.g, f),
            math::LerpUnclamped(a.b, b.b, f), math::LerpUnclamped(a.a, b.a, f)};
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    // A life of 0 counts as over, which also avoids dividing by it.
    float t = p.life > 0 ? math::Clamp01(p.age / p.life) : 1.0f;
    // Without a gradient the start colour is read live, so a recoloured effect recolours its particles.
    const Color& s = startGradient.empty() ? startColor : p.start;
    return {math::LerpUnclamped(s.r, endColor.r, t), math::LerpUnclamped(s.g, endColor.g, t),
            math::LerpUnclamped(s.b, endColor.b, t), math::LerpUnclamped(s.a, endColor.a, t)};
}

float ParticleSystem::SizeAt(const Particle& p) const {
    const float t = p.life > 0 ? math::Clamp01(p.age / p.life) : 1.0f;
    return size * math::LerpUnclamped(1.0f, endScale, t);
}

void ParticleSystem::Update() {
    if (!Simulating()) {
        Component::Update();  // nothing to move: never called again
        return;
    }
    // Most effects sit idle between their bursts.
    if (!playing_ && alive_ == 0) return;
    float dt = Time::deltaTime();
    for (int i = 0; i < inUse_; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            --alive_;
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    while (inUse_ > 0 && !particles_[static_cast<size_t>(inUse_ - 1)].alive) --inUse_;
    if (playing_ && looping) {
        // Whole particles are emitted and the fraction is carried over: at rate 20 and dt 0.02 the
        // debt goes 0.4, 0.8, 1.2, then one is emitted and 0.2 stays. Emitting after the loop lets
        // new particles use slots just freed and start unaged.
        emitDebt_ += rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    } else if (playing_ && alive_ == 0) {
        playing_ = false;  // a burst is over once its last particle fades
    }
}

// Gravity is given no range here; a negative value makes particles rise.
ENG_REFLECT {
    Reflect<ParticleSystem>("ParticleSystem")
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("looping", &ParticleSystem::looping)
        .Field("burstCount", &ParticleSystem::burstCount, NumberRange::NonNegative())
        .Field("rate", &ParticleSystem::rate, NumberRange::NonNegative())
        .Field("lifetime", &ParticleSystem::lifetime, NumberRange::Duration())
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size, NumberRange::NonNegative())
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("startGradient", &ParticleSystem::startGradient)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread, NumberRange::Between(0, 360))
        .Field("endScale", &ParticleSystem::endScale)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("sortingLayer", &ParticleSystem::sortingLayer)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop);
}

}  // namespace eng
