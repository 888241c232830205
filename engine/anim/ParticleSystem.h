#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rng.h"

namespace eng {

class Sprite;

// A small particle effect: a burst or a steady stream from the object's position, each particle a
// tinted copy of `sprite` (a plain square without one) that fades and grows over its life. Particles
// move in world space, so a moving emitter leaves a trail. They live in a fixed array and draw with the
// sprites (by sorting layer and order), so playing an effect never allocates. Each system has its own
// chance, so effects never change what the game's shared chance decides. Where the scene's ParticleService
// says nothing draws, a system keeps only what the game can observe (playing, and when a burst ends, read
// from the clock), so it leaves the frame's updates after its first.
class ParticleService;

class ParticleSystem : public Component {
public:
    static constexpr int kMaxParticles = 64;

    // Configured.
    bool playOnEnable = false;
    bool looping = false;  // a stream; otherwise one burst of burstCount
    int burstCount = 16;
    float rate = 20.0f;  // particles per second while looping
    float lifetime = 0.5f;
    float speed = 3.0f;
    float size = 0.15f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    // Keys of a start-colour gradient, evenly spaced: each particle starts at a random point on it
    // (flames of several colours). Empty: every particle starts at startColor.
    std::vector<Color> startGradient;
    float gravity = 0.0f;
    float direction = 90.0f;  // degrees counter-clockwise from +x, the middle of the spray
    float spread = 360.0f;    // degrees of the spray's cone
    float endScale = 1.0f;    // size at the end of a life, as a multiple of `size`
    Sprite* sprite = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void Play();
    void Stop();
    void SetStartGradient(const std::vector<Color>& keys) { startGradient = keys; }
    // The gradient's colour at t in 0..1 (startColor when it is empty).
    Color GradientAt(float t) const;
    bool isPlaying() const;
    int aliveCount() const { return alive_; }

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0;
        bool alive = false;
        Color start{1, 1, 1, 1};
    };
    const std::array<Particle, kMaxParticles>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    bool Simulating() const;
    std::array<Particle, kMaxParticles> particles_{};
    ParticleService* service_ = nullptr;
    double burstEnds_ = 0;  // game time when the last particle of a burst has faded
    bool playing_ = false;
    int alive_ = 0;  // particles of `particles_` alive
    int inUse_ = 0;  // slots from here on are all dead, so a frame walks only the front of the pool
    float emitDebt_ = 0;
    Rng rng_;
    bool seeded_ = false;
};

}  // namespace eng
