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

namespace eng {

ENG_ENUM(BodyType, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

namespace {
PhysicsWorld* WorldOf(const Component& c) {
    Scene* s = c.scene();
    return s ? s->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

void RigidBody2D::Awake() {
    if (!(mass > 0) || !std::isfinite(mass)) {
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
    if (body_)
        body_->SetLinearVelocity({v.x, v.y});
    else
        pendingVelocity_ = v;
}

void RigidBody2D::AddForce(Vec2 force) {
    pendingForce_ += force;
}

void RigidBody2D::AddImpulse(Vec2 impulse) {
    if (body_) {
        if (body_->GetType() == b2_dynamicBody)
            body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else if (bodyType == BodyType::Dynamic && mass > 0) {
        pendingVelocity_ += impulse / mass;
    }
}

void RigidBody2D::SetDrag(float d) {
    linearDrag = d > 0 ? d : 0;
    if (body_) body_->SetLinearDamping(linearDrag);
}

void RigidBody2D::SetGravityScale(float g) {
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
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (!body_) return;
    syncedPosition_ = t.position();
    syncedRotation_ = t.rotation();
    syncedVersion_ = t.version();
    body_->SetTransform({p.x, p.y}, body_->GetAngle());
    body_->SetAwake(true);
}

void RigidBody2D::SetMass(float m) {
    if (!(m > 0) || !std::isfinite(m)) {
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
    if (body_) body_->SetFixedRotation(fixed);
}

void RigidBody2D::SetContinuous(bool on) {
    continuous = on;
    if (body_) body_->SetBullet(on);
}

ENG_REFLECT {
    Reflect<RigidBody2D>("RigidBody2D")
        .Field("bodyType", &RigidBody2D::bodyType)
        .Field("mass", &RigidBody2D::mass)
        .Field("linearDrag", &RigidBody2D::linearDrag)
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
