#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/course/Collectible.h"

namespace eng {
class ParticleSystem;
class Transform;
}  // namespace eng

namespace game {

// One coin: counts once when touched, and can be magnetised to fly to the character.
class Coin : public Collectible {
public:
    static constexpr int COIN_VALUE = 1;
    static constexpr float kStartMagnetismSpeed = 10.0f;
    static constexpr float kMagnetismGrowth = 15.0f;

    // Configured.
    float RotationSpeed = 100;

    void Awake() override;
    void Start() override {}
    void OnEnable() override;
    void AnimateCollision() override;
    void AnimateIdle() override {}
    void Reward() override;
    void Deactivate() override;
    void Update() override;

    void SetMagnet(bool state) { magnetised = state; }
    bool GetMagnet() const { return magnetised; }
    float GetMagnetismSpeed() const { return magnetismSpeed; }

    // Turns the direction of `from` towards that of `to` along the shortest arc (both as vectors from the
    // origin) while the length changes linearly.
    static eng::Vec3 Slerp(eng::Vec3 from, eng::Vec3 to, float t);

protected:
    eng::Vec3 startScale{1, 1, 1};
    std::vector<eng::ParticleSystem*> particles;
    bool magnetised = false;
    float magnetismSpeed = kStartMagnetismSpeed;
    eng::Ref<eng::Transform> target;
};

}  // namespace game
