/*
 * Turns calls on the component into Box2D body calls, or stores them while no body exists.
 * Enabling registers the component with the scene's PhysicsWorld; disabling or destroying it takes
 * it out again. Numbers Box2D could not take are clamped, cut or refused before they are stored,
 * and a refusal leaves the old state in place. Forces only gather in pendingForce_ and are not
 * applied here.
 */
#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace eng {

ENG_ENUM(BodyType, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

namespace {
// Null when the component has no scene or the scene has no physics world; callers then change only
// their own fields.
PhysicsWorld* WorldOf(const Component& c) {
    Scene* s = c.scene();
    return s ? s->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

namespace {
// Velocities, forces and impulses beyond this would overflow Box2D's float sums: larger ones are cut
// down to it (keeping their direction), and ones that are not finite are refused.
constexpr float kMaxMagnitude = 1.0e9f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// The length is taken in double because it can exceed the float range even when both parts fit.
// For example {3e9, 4e9} has length 5e9, so k is 0.2 and the result is {6e8, 8e8}.
Vec2 WithinReach(Vec2 v) {
    const double len = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
    if (len <= kMaxMagnitude) return v;
    const double k = kMaxMagnitude / len;
    return {static_cast<float>(v.x * k), static_cast<float>(v.y * k)};
}
}  // namespace

void RigidBody2D::Refuse(const char* what) {
    // The flag is shared by all reasons, so after a refused velocity a refused position on the
    // same body is silent too.
    if (refused_) return;
    refused_ = true;
    Log::Error("ERROR: RigidBody2D on " + (gameObject() ? gameObject()->Path() : std::string("?")) +
               " ignored " + what);
}

void RigidBody2D::Awake() {
    // Written as a negated >= so that NaN fails as well; isfinite then catches infinity. A mass of
    // 0.0005 becomes 1 here, whereas SetMass keeps the old mass.
    if (!(mass >= kMinMass) || !std::isfinite(mass)) {
        Log::Error("ERROR: RigidBody2D on " + gameObject()->Path() + " has mass " + std::to_string(mass) +
                   "; using 1");
        mass = 1.0f;
    }
    if (linearDrag < 0) linearDrag = 0;
}

void RigidBody2D::OnEnable() {
    if (Scene* s = scene()) s->Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody2D::OnDisable() {
    if (PhysicsWorld* w = WorldOf(*this)) w->RemoveBody(*this);
}

void RigidBody2D::OnDestroy() {
    if (PhysicsWorld* w = WorldOf(*this)) w->RemoveBody(*this);
}

Vec2 RigidBody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return Refuse("a velocity that is not a number");
    v = WithinReach(v);
    if (body_)
        body_->SetLinearVelocity({v.x, v.y});
    else
        pendingVelocity_ = v;
}

void RigidBody2D::AddForce(Vec2 force) {
    if (!Finite(force)) return Refuse("a force that is not a number");
    // Cutting the running sum too keeps pendingForce_ within the limit however many forces arrive
    // before a step.
    pendingForce_ = WithinReach(WithinReach(force) + pendingForce_);
}

void RigidBody2D::AddImpulse(Vec2 impulse) {
    if (!Finite(impulse)) return Refuse("an impulse that is not a number");
    impulse = WithinReach(impulse);
    if (body_) {
        if (body_->GetType() == b2_dynamicBody)
            body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else if (bodyType == BodyType::Dynamic && mass > 0) {
        // Without a body the speed change is worked out here: an impulse of {4, 0} on mass 2 adds
        // {2, 0}. The mass test prevents a division by zero, since the public field may not have
        // passed Awake yet.
        pendingVelocity_ = WithinReach(pendingVelocity_ + impulse / mass);
    }
}

void RigidBody2D::SetDrag(float d) {
    // NaN fails the comparison and becomes 0, as negative drag does.
    linearDrag = d > 0 ? d : 0;
    if (body_) body_->SetLinearDamping(linearDrag);
}

void RigidBody2D::SetGravityScale(float g) {
    if (!shape::Usable(g, kMaxMagnitude)) return Refuse("a gravity scale out of reach");
    gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}

void RigidBody2D::SetMaterial(PhysicsMaterial2D* material) {
    sharedMaterial = material;
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyBodyMaterial(*this);
}

Vec2 RigidBody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void RigidBody2D::SetPosition(Vec2 p) {
    if (!shape::Usable(p)) return Refuse("a position out of reach");
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (!body_) return;
    // The synced pose is read back after the transform has moved, so the next push does not take
    // this teleport for a new move by code.
    syncedPosition_ = t.position();
    syncedRotation_ = t.rotation();
    syncedVersion_ = t.version();
    body_->SetTransform({p.x, p.y}, body_->GetAngle());
    // A sleeping body is skipped by the step and could hang in the air at its new place.
    body_->SetAwake(true);
}

void RigidBody2D::SetMass(float m) {
    if (!(m >= kMinMass) || !std::isfinite(m)) {
        Log::Error("ERROR: RigidBody2D on " + gameObject()->Path() + " cannot take mass " +
                   std::to_string(m));
        return;
    }
    mass = m;
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyMass(*this);
}

void RigidBody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyBodyType(*this);
}

void RigidBody2D::SetFixedRotation(bool fixed) {
    fixedRotation = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // Box2D sums the mass again from densities we do not use
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyMass(*this);
}

void RigidBody2D::SetContinuous(bool on) {
    continuous = on;
    if (body_) body_->SetBullet(on);
}

// Fields bind to the raw members, ops to the setters, which also update a live body.
ENG_REFLECT {
    Reflect<RigidBody2D>("RigidBody2D")
        .Field("bodyType", &RigidBody2D::bodyType)
        .Field("mass", &RigidBody2D::mass, NumberRange::AtLeast(RigidBody2D::kMinMass))
        .Field("linearDrag", &RigidBody2D::linearDrag, NumberRange::NonNegative())
        .Field("gravityScale", &RigidBody2D::gravityScale)
        .Field("fixedRotation", &RigidBody2D::fixedRotation)
        .Field("continuous", &RigidBody2D::continuous)
        .Field("sharedMaterial", &RigidBody2D::sharedMaterial)
        .Op("SetVelocity", &RigidBody2D::SetVelocity)
        .Op("AddForce", &RigidBody2D::AddForce)
        .Op("AddImpulse", &RigidBody2D::AddImpulse)
        .Op("SetDrag", &RigidBody2D::SetDrag)
        .Op("SetGravityScale", &RigidBody2D::SetGravityScale)
        .Op("SetMaterial", &RigidBody2D::SetMaterial)
        .Op("SetPosition", &RigidBody2D::SetPosition)
        .Op("SetMass", &RigidBody2D::SetMass)
        .Op("SetBodyType", &RigidBody2D::SetBodyType)
        .Op("SetFixedRotation", &RigidBody2D::SetFixedRotation)
        .Op("SetContinuous", &RigidBody2D::SetContinuous);
}

}  // namespace eng
