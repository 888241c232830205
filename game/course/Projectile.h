#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"
#include "game/course/IDynamic.h"
#include "game/course/Obstacle.h"

namespace eng {
class Animator;
class ParticleSystem;
class RigidBody2D;
class Sprite;
class SpriteRenderer;
}  // namespace eng

namespace game {

class PopupManager;

// An obstacle launched when it is placed: an impulse, a one-step force or a fixed velocity in one of
// four directions. After the launch the physics engine moves it.
class Projectile : public Obstacle, public IDynamic {
public:
    enum class ProjectileMovementType { ImpulsePhysics = 0, ConstantAcceleration = 1, ConstantVelocity = 2 };
    enum class ProjectileDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    // Configured.
    ProjectileMovementType MovmentType = ProjectileMovementType::ImpulsePhysics;
    ProjectileDirection Direction = ProjectileDirection::Left;
    float force = 0;
    float speed = 0;
    eng::Sprite* ProjectileSprite = nullptr;
    eng::Ref<eng::ParticleSystem> ProjectileParticalEffect;
    bool isBossProjectile = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { nope = false; }
    void Update() override { Obstacle::Update(); }

    void SetSprite();
    void Initialize();
    void MoveVertically() override;
    void MoveHorizontally() override { Fire(); }
    virtual float GetLength() { return 0.0f; }
    virtual void MoveProjectile();
    virtual void Fire() = 0;
    virtual void TriggerAudio() = 0;
    void CancelVelocity();
    void ApplyImpulsePhysics();
    void ApplyConstantAcceleration();
    void ApplyConstantVelocity();

    // The unit vector of a direction; anything outside the four goes left.
    static eng::Vec2 DirectionVector(ProjectileDirection direction);
    bool IsInitialized() const { return initialized; }

protected:
    Projectile() = default;
    // The rigid body, looked up again whenever it is missing.
    eng::RigidBody2D* Body();

    float animationLength = 0;
    eng::Vec2 spawnPosition;
    eng::SpriteRenderer* spriteRenderer = nullptr;
    eng::RigidBody2D* rigid = nullptr;
    eng::Animator* animator = nullptr;
    eng::Ref<PopupManager> popupController;
    bool nope = false;
};

ENG_ENUM(Projectile::ProjectileMovementType, {"ImpulsePhysics", 0}, {"ConstantAcceleration", 1},
         {"ConstantVelocity", 2})
ENG_ENUM(Projectile::ProjectileDirection, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3})

}  // namespace game
