#pragma once
// A body simulated by the scene's Box2D world. World units are metres; angles in degrees. Moves made by
// code through the transform are pushed to Box2D before each step, and results pulled back after it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;

namespace eng {

class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public Component {
public:
    // Lighter bodies would take a push as an endless speed.
    static constexpr float kMinMass = 0.001f;
    // Configured.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = true;
    bool continuous = false;  // continuous collision detection for fast bodies
    PhysicsMaterial2D* sharedMaterial = nullptr;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // A continuous force: acts over the coming step (F * dt of impulse).
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);
    float drag() const { return linearDrag; }
    void SetDrag(float d);
    void SetGravityScale(float g);
    void SetMaterial(PhysicsMaterial2D* material);
    float GetMass() const { return mass; }
    Vec2 position() const;
    void SetPosition(Vec2 p);  // teleports the body and its transform
    void SetMass(float m);
    void SetBodyType(BodyType type);
    void SetFixedRotation(bool fixed);
    void SetContinuous(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Body* body() const { return body_; }
    // Logs, once per body, a value it would not hand to Box2D.
    void Refuse(const char* what);

private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;
    Vec2 pendingForce_;
    Vec2 pendingVelocity_;  // set while the body does not exist yet; applied when it is made
    // Pose last written to or read from Box2D, to notice moves made by code (through parents too).
    Vec3 syncedPosition_;
    float syncedRotation_ = 0;
    uint32_t syncedVersion_ = 0;
    int worldIndex_ = -1;
    bool refused_ = false;
    // Something below it has a pose of its own in Box2D (a body, or a collider on a static body of its
    // own), so a move of this body by the step must reach it. Once set, it stays set.
    bool nestsPhysics_ = false;
};

}  // namespace eng
