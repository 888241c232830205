#pragma once
// Rigid bodies, colliders and queries on Box2D. World units are metres; angles in degrees.
// Bodies and colliders live in the scene's PhysicsWorld service; moves made by code through the
// transform are pushed to Box2D before each step, and results pulled back after it. Contacts are
// collected during the step and dispatched to the components of both objects after it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace eng {

class Scene;
class PhysicsWorld;

// Friction material, shared by name.
class PhysicsMaterial2D : public DataAsset {
public:
    float friction = 0.4f;
    float bounciness = 0.0f;
};

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public Component {
public:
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
};

class Collider2D : public Component {
public:
    // Configured.
    bool isTrigger = false;
    Vec2 offset;
    PhysicsMaterial2D* sharedMaterial = nullptr;

    // World-space axis-aligned bounds of the shape (as placed by the transform right now).
    Bounds bounds() const;
    void SetMaterial(PhysicsMaterial2D* material);
    void SetTrigger(bool trigger);
    RigidBody2D* attachedRigidbody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Fixture* fixture() const { return fixture_; }
    // Rebuilds the Box2D shape after a change of size, offset or scale.
    void Refresh();

protected:
    virtual Bounds LocalBounds() const = 0;  // in the object's local space, unscaled
    virtual bool IsCircle() const { return false; }
    friend class PhysicsWorld;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body made for a collider without a rigid body

private:
    // What the live shape was built from; a difference means the shape is rebuilt before the step.
    struct ShapeKey {
        Vec2 relPosition;  // of the collider's object in the body's frame
        float relRotation = 0;
        Vec2 scale;
        Bounds local;
        // Near enough counts as equal: a child's pose relative to a moving body carries rounding noise.
        bool operator==(const ShapeKey& o) const {
            auto near = [](float a, float b) { return a - b < 1e-4f && b - a < 1e-4f; };
            auto near2 = [&](Vec2 a, Vec2 b) { return near(a.x, b.x) && near(a.y, b.y); };
            return near2(relPosition, o.relPosition) && near(relRotation, o.relRotation) &&
                   near2(scale, o.scale) && near2(local.center, o.local.center) &&
                   near2(local.extents, o.local.extents);
        }
    };
    RigidBody2D* attached_ = nullptr;  // the body the fixture lives on (null: own static body)
    ShapeKey shapeKey_;
    int layer_ = 0;        // object layer the fixture was filtered with
    Vec3 syncedPosition_;  // own body's pose last pushed
    float syncedRotation_ = 0;
    uint32_t syncedVersion_ = 0;
    int worldIndex_ = -1;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    void SetSize(Vec2 s);

protected:
    Bounds LocalBounds() const override { return {offset, size * 0.5f}; }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void SetRadius(float r);

protected:
    Bounds LocalBounds() const override { return {offset, {radius, radius}}; }
    bool IsCircle() const override { return true; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Queries and settings of a scene's physics world.
class Physics2D {
public:
    // First hit along the ray within `distance`, among colliders whose object layer is in `mask`
    // (triggers included, as the course's probes expect).
    static RaycastHit2D Raycast(Scene& scene, Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    // Colliders overlapping the circle, up to `maxResults`; returns how many were written.
    static int OverlapCircle(Scene& scene, Vec2 center, float radius, LayerMask mask, Collider2D** results,
                             int maxResults);
    static void SetLayerCollision(Scene& scene, int layerA, int layerB, bool collide);
    static bool GetLayerCollision(Scene& scene, int layerA, int layerB);
    static void SetGravity(Scene& scene, Vec2 gravity);
    static Vec2 gravity(Scene& scene);
};

}  // namespace eng
