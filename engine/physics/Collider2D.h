#pragma once
// The shape of an object for contacts and queries, on its rigid body or, without one, on a static body
// of its own. Contacts are collected during the step and dispatched to both objects' components after it.
#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RigidBody2D.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;

class Collider2D : public Component {
public:
    // Configured.
    bool isTrigger = false;
    Vec2 offset;
    PhysicsMaterial2D* sharedMaterial = nullptr;
    // Degrees around the object's up direction from which contacts act; 360: every side. A row of
    // floor tiles takes contacts from above only, so a body sliding over a seam never catches on the
    // next tile's side.
    float surfaceArc = 360.0f;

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
        // Most keys come out bit for bit the same, which is checked first.
        bool operator==(const ShapeKey& o) const {
            if (std::memcmp(this, &o, sizeof(ShapeKey)) == 0) return true;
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
    bool poseDeferred_ = false;    // own body still where it was: the synced pose is not in Box2D yet
    bool movedSinceStep_ = false;  // deferred and moved again since the last step looked at it
    // Which of its object's first components may have a trigger (0) or collision (1) stay hook of
    // their own, by index: all until the dispatch finds out otherwise.
    uint32_t stayCandidates_[2] = {~0u, ~0u};
};

}  // namespace eng
