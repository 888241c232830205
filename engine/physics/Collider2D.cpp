/*
 * Ties a collider's lifetime and settings to the scene's PhysicsWorld, which makes and destroys
 * its fixture. Enabling registers the collider; disabling or destroying removes it. The setters
 * write the field first, then update the live fixture, so they also work before enabling:
 * CreateFixture reads the same fields later.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

#include <box2d/box2d.h>

namespace eng {

namespace {
PhysicsWorld* WorldOf(const Component& c) {
    Scene* s = c.scene();
    return s ? s->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

// Worked out from the transform, not the fixture, so it also answers while the collider is
// disabled or its move is not yet synced.
Bounds Collider2D::bounds() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    shape::Placed p = shape::Place(LocalBounds(), {s.x, s.y}, t.rotation(), t.position().xy());
    return shape::AabbOf(p, IsCircle());
}

void Collider2D::SetMaterial(PhysicsMaterial2D* material) {
    sharedMaterial = material;
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyMaterial(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger = trigger;
    // Switched in place: a touching contact carries on and ends as the kind it began as.
    if (!fixture_) return;
    fixture_->SetSensor(trigger);
    // Triggers carry no mass beside a solid shape, so the switch can shift the body's centre and
    // inertia.
    if (PhysicsWorld* w = WorldOf(*this); w && attached_) w->ApplyMass(*attached_);
}

RigidBody2D* Collider2D::attachedRigidbody() const {
    // With a live fixture, null is the answer: the collider stands on its own static body.
    if (fixture_) return attached_;
    return gameObject() ? gameObject()->GetComponentInParent<RigidBody2D>() : nullptr;
}

void Collider2D::Awake() {}

void Collider2D::OnEnable() {
    if (Scene* s = scene()) s->Service<PhysicsWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = WorldOf(*this)) w->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    // Does nothing after OnDisable: the fixture and the world index are already gone.
    if (PhysicsWorld* w = WorldOf(*this)) w->RemoveCollider(*this);
}

void Collider2D::Refresh() {
    if (PhysicsWorld* w = WorldOf(*this)) w->RebuildShape(*this);
}

ENG_REFLECT {
    Reflect<Collider2D>("Collider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("sharedMaterial", &Collider2D::sharedMaterial)
        .Field("surfaceArc", &Collider2D::surfaceArc, NumberRange::Between(0, 360))
        .Op("SetTrigger", &Collider2D::SetTrigger)
        .Op("SetMaterial", &Collider2D::SetMaterial)
        .Op("Refresh", &Collider2D::Refresh)
        .Op("SetEnabled", &Collider2D::SetEnabled);
}

}  // namespace eng
