#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A small particle effect: a burst or a steady stream of coloured dots from the object's position.
// Particles live in a fixed array, so playing an effect never allocates.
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
    float gravity = 0.0f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int aliveCount() const;

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0;
        bool alive = false;
    };
    const std::array<Particle, kMaxParticles>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    std::array<Particle, kMaxParticles> particles_{};
    bool playing_ = false;
    float emitDebt_ = 0;
};

}  // namespace eng
