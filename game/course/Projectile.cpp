/*
 * Prepares and launches projectiles. Enabling a non-boss copy fires it, registers it with the
 * pop-up manager on the first enable, and announces a spawn on later ones. The launch itself goes
 * through MoveProjectile, which picks velocity, force or impulse from the configured movement type
 * and applies it along the configured direction. The initialized flag separates the first enable
 * from reuse.
 */
#include "game/course/Projectile.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventConstants.h"
#include "game/screens/PopupManager.h"

namespace game {

void Projectile::Awake() {
    animator = gameObject()->GetComponent<eng::Animator>();
    spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    // Comes after the renderer lookup, since SetSprite does nothing without a renderer.
    SetSprite();
}

void Projectile::SetSprite() {
    if (ProjectileSprite && spriteRenderer) spriteRenderer->sprite = ProjectileSprite;
}

void Projectile::OnEnable() {
    Obstacle::OnEnable();
    // Boss projectiles are not launched by being enabled; Fire has to be called for them.
    if (!isBossProjectile) {
        // Fire runs while initialized is still false on the first enable, which CourseProjectile
        // uses to keep that launch silent.
        Fire();
        Initialize();
        if (initialized) Raise(EventConstants::PROJECTILE_SPAWN_EVENT_NAME);
    }
    // Must stay last: set earlier, it would make Initialize return at once and the first enable
    // would raise the spawn event.
    initialized = true;
}

void Projectile::Initialize() {
    // Keeps a reused copy from being added to the pop-up manager again. OnEnable sets the flag
    // even if no manager was found, so the search is not repeated.
    if (initialized) return;
    PopupManager* popups = scene() ? scene()->FindObjectOfType<PopupManager>(true) : nullptr;
    popupController = popups;
    if (!popups) {
        eng::Log::Info("PROJECTILE : no pop-up manager; " + GetName() + " flies without a warning marker.");
        return;
    }
    popups->AddTargetToPool(gameObject());
}

void Projectile::MoveVertically() {
    eng::Log::Info("PROJECTILE : Should not move vertically");
}

eng::Vec2 Projectile::DirectionVector(ProjectileDirection direction) {
    switch (direction) {
        case ProjectileDirection::Up:
            return {0, 1};
        case ProjectileDirection::Down:
            return {0, -1};
        case ProjectileDirection::Right:
            return {1, 0};
        // Left, and also the result for a value outside the listed directions.
        default:
            return {-1, 0};
    }
}

eng::RigidBody2D* Projectile::Body() {
    // Looked up again when Awake has not stored a body, so a launch does not depend on Awake
    // having run.
    if (!rigid) rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    if (!rigid) eng::Log::Error("ERROR: Projectile " + GetName() + " has no rigid body to launch.");
    return rigid;
}

void Projectile::MoveProjectile() {
    switch (MovmentType) {
        case ProjectileMovementType::ConstantVelocity:
            ApplyConstantVelocity();
            break;
        case ProjectileMovementType::ConstantAcceleration:
            ApplyConstantAcceleration();
            break;
        // Any type other than the two above launches with an impulse.
        default:
            ApplyImpulsePhysics();
            break;
    }
}

void Projectile::CancelVelocity() {
    if (auto* body = Body()) body->SetVelocity({0, 0});
}

void Projectile::ApplyImpulsePhysics() {
    // An impulse adds to the velocity the body already has, so the result depends on what was left
    // from before; CancelVelocity brings it to zero.
    if (auto* body = Body()) body->AddImpulse(DirectionVector(Direction) * force);
}

void Projectile::ApplyConstantAcceleration() {
    if (auto* body = Body()) body->AddForce(DirectionVector(Direction) * force);
}

void Projectile::ApplyConstantVelocity() {
    // Replaces the old velocity on both axes: speed 8 with Up gives (0, 8), whatever the body did
    // before.
    if (auto* body = Body()) body->SetVelocity(DirectionVector(Direction) * speed);
}

ENG_REFLECT {
    eng::Reflect<Projectile, Obstacle>("Projectile")
        .Field("MovmentType", &Projectile::MovmentType)
        .Field("Direction", &Projectile::Direction)
        .Field("force", &Projectile::force)
        .Field("speed", &Projectile::speed)
        .Field("ProjectileSprite", &Projectile::ProjectileSprite)
        .Field("ProjectileParticalEffect", &Projectile::ProjectileParticalEffect)
        .Field("isBossProjectile", &Projectile::isBossProjectile)
        .Op("SetSprite", &Projectile::SetSprite)
        .Op("MoveVertically", &Projectile::MoveVertically)
        .Op("MoveHorizontally", &Projectile::MoveHorizontally)
        .Op("MoveProjectile", &Projectile::MoveProjectile)
        .Op("Fire", &Projectile::Fire)
        .Op("CancelVelocity", &Projectile::CancelVelocity);
}

}  // namespace game
