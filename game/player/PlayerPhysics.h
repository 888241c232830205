#pragma once
#include "engine/core/Component.h"

namespace eng {
class RigidBody2D;
class Collider2D;
class PhysicsMaterial2D;
}  // namespace eng

namespace game {

// Switches the character between its standard and its high-friction material.
class PlayerPhysics : public eng::Component {
public:
    eng::PhysicsMaterial2D* standardPhysics = nullptr;
    eng::PhysicsMaterial2D* hiFrictionPhysics = nullptr;

    void Start() override;
    void OnApplicationQuit() override { SetFriction(false); }
    void SetFriction(bool useHiFriction);

private:
    eng::RigidBody2D* rigid = nullptr;
    eng::Collider2D* coll2D = nullptr;
};

}  // namespace game
