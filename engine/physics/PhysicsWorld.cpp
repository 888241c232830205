#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ShapeGeometry.h"

namespace eng {

namespace {

constexpr float kDefaultFriction = 0.4f;
constexpr float kMaxRayLength = 1.0e5f;

Collider2D* ColliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// A pose Box2D can take; one out of reach (or not a number) puts the body at the origin, unturned.
b2Vec2 UsablePosition(Vec3 p) {
    return shape::Usable(p.xy()) ? b2Vec2(p.x, p.y) : b2Vec2(0, 0);
}
float UsableAngle(float degrees) {
    return shape::Usable(degrees) ? degrees * math::kDeg2Rad : 0.0f;
}

// Box2D keeps a fixture's broad-phase proxies to itself; the id of its first one (a circle or a box has
// only one) names its box in the tree. -1: not in the tree.
struct FixtureProxies : b2Fixture {
    static int Of(const b2Fixture& f) {
        return (f.*&FixtureProxies::m_proxyCount) > 0 ? (f.*&FixtureProxies::m_proxies)[0].proxyId : -1;
    }
};
int TreeProxy(const b2Fixture& f) {
    return FixtureProxies::Of(f);
}

// Nothing of it or below it is in Box2D.
bool BareLeaf(const GameObject& o) {
    return o.childCount() == 0 && o.transform().physicsRefs() == 0;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// Moves made by code reach Box2D when the world pose differs from the one last synced. A root object
// whose transform version did not change cannot have moved, which skips the pose walk for most bodies.
bool PoseChanged(const Transform& t, uint32_t& syncedVersion, Vec3 syncedPos, float syncedRot, Vec3& pos,
                 float& rot) {
    const Transform* parent = t.parent();
    const bool rootLevel = !parent || !parent->parent();
    if (rootLevel && t.version() == syncedVersion) return false;
    pos = t.position();
    rot = t.rotation();
    syncedVersion = t.version();
    return !(pos == syncedPos) || rot != syncedRot;
}

}  // namespace

// Box2D calls these inside the step; they only read layers and record what happened.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& w) : w_(w) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        return !a || !b || w_.ShouldCollide(a, b);
    }
    void BeginContact(b2Contact* contact) override { Add(contact, EventKind::Begin); }
    void EndContact(b2Contact* contact) override { Add(contact, EventKind::End); }
    // A collider with a surface arc ignores contacts from outside it (Box2D enables every contact
    // again before the next step).
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const Collider2D* a = ColliderOf(contact->GetFixtureA());
        const Collider2D* b = ColliderOf(contact->GetFixtureB());
        const bool arcA = a && a->surfaceArc < 360.0f;
        const bool arcB = b && b->surfaceArc < 360.0f;
        if (!arcA && !arcB) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const Vec2 aToB{wm.normal.x, wm.normal.y};
        if ((arcA && !FromWithinArc(*a, contact->GetFixtureA(), aToB)) ||
            (arcB && !FromWithinArc(*b, contact->GetFixtureB(), -aToB)))
            contact->SetEnabled(false);
    }

private:
    // `outward` points from the collider towards the other body.
    static bool FromWithinArc(const Collider2D& c, b2Fixture* f, Vec2 outward) {
        float angle = f->GetBody()->GetAngle() + c.shapeKey_.relRotation * math::kDeg2Rad;
        // An unturned surface (a floor tile) faces straight up: what the sine and cosine of 0 give.
        Vec2 up = angle == 0 ? Vec2{-angle, 1.0f} : Vec2{-std::sin(angle), std::cos(angle)};
        float halfArc = 0.5f * std::max(c.surfaceArc, 0.0f) * math::kDeg2Rad;
        return up.x * outward.x + up.y * outward.y >= std::cos(halfArc);
    }
    void Add(b2Contact* contact, EventKind kind) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        Event e{kind, fa->IsSensor() || fb->IsSensor(), a, b, {}, {}};
        if (kind == EventKind::Begin && !e.sensor) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            e.normal = {wm.normal.x, wm.normal.y};
            if (contact->GetManifold()->pointCount > 0) e.point = {wm.points[0].x, wm.points[0].y};
        }
        w_.Record(e);
    }
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
    for (auto& row : matrix_) row = 0xFFFFFFFFu;
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    // Bodies moved by code or touched by moved static colliders must see their contacts at once.
    world_->SetAllowSleeping(false);
    scene_.changedTransforms().SetTracking(true);
    bodies_.reserve(512);
    colliders_.reserve(1024);
    events_.reserve(512);
    pairs_.reserve(512);
    deferred_.reserve(colliders_.capacity());
    reach_.reserve(bodies_.capacity());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not point into it.
    scene_.changedTransforms().SetTracking(false);
    for (RigidBody2D* rb : bodies_) {
        rb->transform().AddPhysicsRef(-1);
        rb->SetServiceTag(0);
        rb->body_ = nullptr;
        rb->worldIndex_ = -1;
    }
    for (Collider2D* c : colliders_) {
        c->transform().AddPhysicsRef(-1);
        c->SetServiceTag(0);
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->worldIndex_ = -1;
        c->poseDeferred_ = false;
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("ERROR: Physics2D layer collision needs layers 0-31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    auto set = [collide](uint32_t& row, int bit) {
        if (collide)
            row |= 1u << bit;
        else
            row &= ~(1u << bit);
    };
    set(matrix_[layerA], layerB);
    set(matrix_[layerB], layerA);
    Refilter();
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (matrix_[layerA] >> layerB) & 1u;
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    return GetLayerCollision(a->gameObject()->layer(), b->gameObject()->layer());
}

void PhysicsWorld::Refilter() {
    // Existing contacts are filtered again and overlapping proxies paired again on the next step.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// ---- bodies and fixtures -------------------------------------------------------------------------

RigidBody2D* PhysicsWorld::BodyFor(const Collider2D& c) const {
    for (GameObject* o = c.gameObject(); o; o = o->parent()) {
        auto* rb = o->GetComponent<RigidBody2D>();
        if (rb && rb->body_ && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Collider2D::ShapeKey PhysicsWorld::KeyFor(const Collider2D& c, const RigidBody2D* rb) const {
    Collider2D::ShapeKey k;
    const Transform& t = c.transform();
    Vec3 s = t.lossyScale();
    k.scale = {s.x, s.y};
    k.local = c.LocalBounds();
    if (rb && &rb->transform() != &t) {
        const Transform& bt = rb->transform();
        float bodyRot = bt.rotation();
        k.relPosition = shape::Rotate((t.position() - bt.position()).xy(), -bodyRot);
        k.relRotation = t.rotation() - bodyRot;
    }
    return k;
}

void PhysicsWorld::WriteShape(Collider2D& c, const Collider2D::ShapeKey& key) {
    b2Shape* s = c.fixture_->GetShape();
    shape::Placed p = shape::Place(key.local, key.scale, key.relRotation, key.relPosition);
    if (s->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<b2CircleShape*>(s);
        circle->m_p.Set(p.center.x, p.center.y);
        circle->m_radius = p.radius;
    } else {
        static_cast<b2PolygonShape*>(s)->SetAsBox(p.half.x, p.half.y, {p.center.x, p.center.y},
                                                  p.degrees * math::kDeg2Rad);
    }
    c.shapeKey_ = key;
}

void PhysicsWorld::RebuildShape(Collider2D& c) {
    if (!c.fixture_) return;
    WriteShape(c, KeyFor(c, c.attached_));
    if (c.attached_) ApplyMass(*c.attached_);
    // Re-placing the body at its own pose refreshes the broad-phase boxes of the changed shape.
    b2Body* b = c.fixture_->GetBody();
    b->SetTransform(b->GetPosition(), b->GetAngle());
}

void PhysicsWorld::CreateFixture(Collider2D& c) {
    if (c.fixture_) return;
    ENG_ASSERT(!world_->IsLocked(), "a body or collider made or removed inside Box2D's step");
    RigidBody2D* rb = BodyFor(c);
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
    } else {
        const Transform& t = c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        c.syncedPosition_ = t.position();
        c.syncedRotation_ = t.rotation();
        c.syncedVersion_ = t.version();
        def.position = UsablePosition(c.syncedPosition_);
        def.angle = UsableAngle(c.syncedRotation_);
        c.ownBody_ = world_->CreateBody(&def);
        body = c.ownBody_;
        MarkNesting(*c.gameObject());
    }
    c.attached_ = rb;
    Collider2D::ShapeKey key = KeyFor(c, rb);
    shape::Placed p = shape::Place(key.local, key.scale, key.relRotation, key.relPosition);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (c.IsCircle()) {
        circle.m_p.Set(p.center.x, p.center.y);
        circle.m_radius = p.radius;
        fd.shape = &circle;
    } else {
        box.SetAsBox(p.half.x, p.half.y, {p.center.x, p.center.y}, p.degrees * math::kDeg2Rad);
        fd.shape = &box;
    }
    fd.isSensor = c.isTrigger;
    fd.density = 0.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&fd);
    c.shapeKey_ = key;
    c.layer_ = c.gameObject()->layer();
    ApplyMaterial(c);
    if (rb) ApplyMass(*rb);
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c.fixture_) return;
    ENG_ASSERT(!world_->IsLocked(), "a body or collider made or removed inside Box2D's step");
    Undefer(c);
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);  // ends its touching contacts (recorded as End events)
        c.ownBody_ = nullptr;
        c.fixture_ = nullptr;
    } else {
        b2Body* b = c.fixture_->GetBody();
        b->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.attached_) ApplyMass(*c.attached_);
    }
    c.attached_ = nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.worldIndex_ < 0) {
        c.worldIndex_ = static_cast<int>(colliders_.size());
        colliders_.push_back(&c);
        // Every collider may wait to be placed at once; the room is made here, not in a frame.
        if (deferred_.capacity() < colliders_.capacity()) deferred_.reserve(colliders_.capacity());
        c.transform().AddPhysicsRef(1);
        c.SetServiceTag(kColliderTag);
    }
    CreateFixture(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    DestroyFixture(c);
    if (c.worldIndex_ < 0) return;
    size_t i = static_cast<size_t>(c.worldIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    c.worldIndex_ = -1;
    c.transform().AddPhysicsRef(-1);
    c.SetServiceTag(0);
}

void PhysicsWorld::AdoptColliders(GameObject& root, RigidBody2D& rb) {
    for (size_t i = 0; i < root.componentCount(); ++i) {
        Component* comp = root.component(i);
        if (comp != &rb && comp->serviceTag() == kBodyTag) rb.nestsPhysics_ = true;
        auto* c = dynamic_cast<Collider2D*>(comp);
        if (!c || c->worldIndex_ < 0 || c->attached_ == &rb || BodyFor(*c) != &rb) continue;
        DestroyFixture(*c);
        CreateFixture(*c);
    }
    for (size_t i = 0; i < root.childCount(); ++i)
        if (root.child(i)->activeSelf()) AdoptColliders(*root.child(i), rb);
}

void PhysicsWorld::RehomeOrphans(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (size_t i = 0; i < root.componentCount(); ++i) {
        auto* c = dynamic_cast<Collider2D*>(root.component(i));
        if (c && c->worldIndex_ >= 0 && !c->fixture_ && c->isActiveAndEnabled()) CreateFixture(*c);
    }
    for (size_t i = 0; i < root.childCount(); ++i) RehomeOrphans(*root.child(i));
}

void PhysicsWorld::AddBody(RigidBody2D& rb) {
    if (rb.body_) return;
    ENG_ASSERT(!world_->IsLocked(), "a body or collider made or removed inside Box2D's step");
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.syncedVersion_ = t.version();
    def.position = UsablePosition(rb.syncedPosition_);
    def.angle = UsableAngle(rb.syncedRotation_);
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);  // checked when it was set
    def.linearDamping = rb.linearDrag > 0 ? rb.linearDrag : 0.0f;          // also NaN
    def.gravityScale = shape::Usable(rb.gravityScale) ? rb.gravityScale : 1.0f;
    def.fixedRotation = rb.fixedRotation;
    def.bullet = rb.continuous;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.pendingVelocity_ = {};
    rb.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    if (reach_.capacity() < bodies_.capacity()) reach_.reserve(bodies_.capacity());
    rb.transform().AddPhysicsRef(1);
    rb.SetServiceTag(kBodyTag);
    MarkNesting(*rb.gameObject());
    AdoptColliders(*rb.gameObject(), rb);
    ApplyMass(rb);
}

void PhysicsWorld::RemoveBody(RigidBody2D& rb) {
    rb.pendingForce_ = {};
    rb.pendingVelocity_ = {};
    if (!rb.body_) return;
    ENG_ASSERT(!world_->IsLocked(), "a body or collider made or removed inside Box2D's step");
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
        if (Collider2D* c = ColliderOf(f)) {
            c->fixture_ = nullptr;
            c->attached_ = nullptr;
        }
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    size_t i = static_cast<size_t>(rb.worldIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->worldIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    rb.worldIndex_ = -1;
    rb.transform().AddPhysicsRef(-1);
    rb.SetServiceTag(0);
    // Colliders that stay active (the body alone was disabled) fall back to a parent body or their own.
    RehomeOrphans(*rb.gameObject());
}

// The body's mass data, summed here in double rather than by Box2D from fixture densities: Box2D takes
// the centre's share off an inertia about the body's origin in float, and asserts when a shape lying far
// from the origin leaves nothing (fixtures keep density 0, so Box2D's own sums never run).
void PhysicsWorld::ApplyMass(RigidBody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Trigger areas carry no weight, so one that grows does not move the centre of mass; a body made
    // only of triggers spreads its mass over them.
    bool anySolid = false;
    for (b2Fixture* f = b->GetFixtureList(); f && !anySolid; f = f->GetNext()) anySolid = !f->IsSensor();
    struct Part {
        double area, x, y, ownInertia;  // inertia about its own centre, at density 1
    };
    auto partOf = [](const b2Shape* shape) {
        if (shape->GetType() == b2Shape::e_circle) {
            const auto* c = static_cast<const b2CircleShape*>(shape);
            const double r = c->m_radius, area = b2_pi * r * r;
            return Part{area, c->m_p.x, c->m_p.y, 0.5 * area * r * r};
        }
        // Boxes only: half sides from the corners.
        const auto* p = static_cast<const b2PolygonShape*>(shape);
        const double hx = 0.5 * b2Distance(p->m_vertices[0], p->m_vertices[1]);
        const double hy = 0.5 * b2Distance(p->m_vertices[1], p->m_vertices[2]);
        const double area = 4.0 * hx * hy;
        return Part{area, p->m_centroid.x, p->m_centroid.y, area * (hx * hx + hy * hy) / 3.0};
    };
    double area = 0, sx = 0, sy = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (anySolid && f->IsSensor()) continue;
        const Part part = partOf(f->GetShape());
        area += part.area;
        sx += part.area * part.x;
        sy += part.area * part.y;
    }
    const float mass = rb.mass > 0 && shape::Usable(rb.mass) ? rb.mass : 1.0f;
    b2MassData md;
    md.mass = mass;
    md.center.SetZero();
    md.I = 0;
    if (area > 0 && std::isfinite(area)) {
        const double cx = sx / area, cy = sy / area;
        double inertia = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (anySolid && f->IsSensor()) continue;
            const Part part = partOf(f->GetShape());
            inertia +=
                part.ownInertia + part.area * ((part.x - cx) * (part.x - cx) + (part.y - cy) * (part.y - cy));
        }
        inertia *= mass / area;
        md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        md.I = static_cast<float>(inertia + mass * (cx * cx + cy * cy));
        // Box2D takes the centre's share off again in float: an inertia lost in that rounding would trip
        // its assertion, so such a body does not turn.
        const float left = md.I - mass * b2Dot(md.center, md.center);
        if (!(left > 1e-3f * md.I) || !std::isfinite(md.I)) {
            if (!b->IsFixedRotation()) rb.Refuse("shapes too far from its centre to turn");
            md.I = 0;
        }
    }
    b->SetMassData(&md);
}

void PhysicsWorld::ApplyBodyType(RigidBody2D& rb) {
    if (!rb.body_) return;
    rb.body_->SetType(ToB2(rb.bodyType));
    ApplyMass(rb);
}

void PhysicsWorld::ApplyMaterial(Collider2D& c) {
    if (!c.fixture_) return;
    const PhysicsMaterial2D* m = c.sharedMaterial;
    if (!m && c.attached_) m = c.attached_->sharedMaterial;
    c.fixture_->SetFriction(m ? m->friction : kDefaultFriction);
    c.fixture_->SetRestitution(m ? m->bounciness : 0.0f);
    // Contacts mix the coefficients when they are made; touching ones take the new values now.
    for (b2ContactEdge* e = c.fixture_->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (k->GetFixtureA() != c.fixture_ && k->GetFixtureB() != c.fixture_) continue;
        k->ResetFriction();
        k->ResetRestitution();
    }
}

void PhysicsWorld::ApplyBodyMaterial(RigidBody2D& rb) {
    if (!rb.body_) return;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f)) ApplyMaterial(*c);
}

void PhysicsWorld::Reserve(int bodies, int pairs) {
    if (bodies < 2) return;
    // A cluster of k bodies that all overlap makes k(k - 1) / 2 pairs.
    const int k = std::clamp(2 * std::max(pairs, 1) / bodies + 1, 2, bodies);
    constexpr float kFar = -50000.0f;  // clear of any scene
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    std::vector<b2Body*> made;
    made.reserve(static_cast<size_t>(bodies));
    for (int i = 0; i < bodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(kFar + 10.0f * static_cast<float>(i / k), kFar);
        b2Body* b = world_->CreateBody(&def);
        b2FixtureDef fixture;  // no collider: the callbacks pass it by
        fixture.shape = i % 2 ? static_cast<const b2Shape*>(&circle) : &box;
        b->CreateFixture(&fixture);
        made.push_back(b);
    }
    // Finding the new pairs makes the contacts; nothing steps, so the scene's bodies stay where they are
    // and its own contacts begin in the first step, as they would have.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    for (b2Body* b : made) world_->DestroyBody(b);
}

// ---- the step ------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // Only what changed since the last sync: the changed transforms' subtrees hold every body and
    // collider whose world pose, scale or layer can differ from what Box2D has.
    ChangedTransforms& changed = scene_.changedTransforms();
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject& o = *changed[i]->gameObject();
        if (!BareLeaf(o)) SyncSubtree(o);
    }
    changed.Clear();
}

void PhysicsWorld::SyncSubtree(GameObject& o) {
    // A body the step moved, which nothing has changed since, moved its colliders with it; below it
    // nothing else is in Box2D, so nothing below it can differ from what Box2D has. Whatever changed
    // below it was listed on its own.
    bool settled = false;
    if (o.transform().physicsRefs() > 0) {
        const Transform* parent = o.transform().parent();
        const bool rootLevel = !parent || !parent->parent();
        int left = o.transform().physicsRefs();  // the loop ends at the last registered component
        for (size_t i = 0; left > 0 && i < o.componentCount(); ++i) {
            Component* comp = o.component(i);
            if (comp->serviceTag() == kBodyTag || comp->serviceTag() == kColliderTag) --left;
            // The tags are set only on components this world registered, so the casts are safe.
            if (comp->serviceTag() == kBodyTag) {
                auto* rb = static_cast<RigidBody2D*>(comp);
                if (!rb->body_) continue;
                if (!rootLevel) MarkNesting(o);  // it may have been moved under another body
                settled = rootLevel && !rb->nestsPhysics_ && rb->syncedVersion_ == o.transform().version();
                SyncBody(*rb);
            } else if (comp->serviceTag() == kColliderTag) {
                auto* c = static_cast<Collider2D*>(comp);
                if (!c->fixture_) continue;
                if (c->ownBody_ && !rootLevel) MarkNesting(o);
                SyncCollider(*c);
            }
        }
    }
    if (settled) return;
    // Inactive objects have nothing in the world, nor has a leaf without bodies or colliders.
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = *o.child(i);
        if (child.activeSelf() && !BareLeaf(child)) SyncSubtree(child);
    }
}

void PhysicsWorld::MarkNesting(GameObject& o) {
    for (GameObject* a = o.parent(); a; a = a->parent()) {
        if (a->transform().physicsRefs() == 0) continue;
        for (size_t i = 0; i < a->componentCount(); ++i) {
            Component* comp = a->component(i);
            if (comp->serviceTag() == kBodyTag) static_cast<RigidBody2D*>(comp)->nestsPhysics_ = true;
        }
    }
}

void PhysicsWorld::SyncBody(RigidBody2D& rb) {
    Vec3 pos;
    float rot = 0;
    if (!PoseChanged(rb.transform(), rb.syncedVersion_, rb.syncedPosition_, rb.syncedRotation_, pos, rot))
        return;
    if (!shape::Usable(pos.xy()) || !shape::Usable(rot)) {
        rb.Refuse("a position out of reach");
        return;
    }
    rb.body_->SetTransform({pos.x, pos.y}, rot * math::kDeg2Rad);
    rb.body_->SetAwake(true);
    rb.syncedPosition_ = pos;
    rb.syncedRotation_ = rot;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    Vec3 pos;
    float rot = 0;
    if (c.ownBody_ &&
        PoseChanged(c.transform(), c.syncedVersion_, c.syncedPosition_, c.syncedRotation_, pos, rot)) {
        c.syncedPosition_ = pos;
        c.syncedRotation_ = rot;
        if (c.fixture_->IsSensor())
            Defer(c);
        else
            c.ownBody_->SetTransform(UsablePosition(pos), UsableAngle(rot));
    }
    Collider2D::ShapeKey key = KeyFor(c, c.attached_);
    if (!(key == c.shapeKey_)) RebuildShape(c);
    int layer = c.gameObject()->layer();
    if (layer != c.layer_) {
        c.layer_ = layer;
        c.fixture_->Refilter();
    }
}

// Moving a static body re-inserts its box in Box2D's tree (its margin is a tenth of a unit), which is
// most of what a follower costs. A sensor's contacts are decided only when a step begins, by the boxes
// of the bodies that can touch it (dynamic ones), so until one comes near, where its box lies changes
// nothing. Queries see it only when they look at its layer.
void PhysicsWorld::Defer(Collider2D& c) {
    c.movedSinceStep_ = true;
    if (c.poseDeferred_) return;
    c.poseDeferred_ = true;
    deferred_.push_back(&c);
}

// Its body is going away: no place to put it in.
void PhysicsWorld::Undefer(Collider2D& c) {
    if (!c.poseDeferred_) return;
    c.poseDeferred_ = false;
    auto it = std::find(deferred_.begin(), deferred_.end(), &c);
    if (it == deferred_.end()) return;
    *it = deferred_.back();
    deferred_.pop_back();
}

void PhysicsWorld::PlaceAt(size_t i) {
    Collider2D& c = *deferred_[i];
    c.ownBody_->SetTransform(UsablePosition(c.syncedPosition_), UsableAngle(c.syncedRotation_));
    c.poseDeferred_ = false;
    deferred_[i] = deferred_.back();
    deferred_.pop_back();
}

void PhysicsWorld::PlaceDeferred() {
    if (deferred_.empty()) return;
    // The tree boxes of the bodies that can touch a static sensor, each body's fixtures in one box.
    const b2BroadPhase& tree = world_->GetContactManager().m_broadPhase;
    reach_.clear();
    for (const RigidBody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (b->GetType() != b2_dynamicBody) continue;
        b2AABB box;
        bool any = false;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const int proxy = TreeProxy(*f);
            if (proxy < 0) continue;  // not in the tree: pairs with nothing
            if (any)
                box.Combine(tree.GetFatAABB(proxy));
            else
                box = tree.GetFatAABB(proxy);
            any = true;
        }
        if (any) reach_.push_back(box);
    }
    // One that came to rest is placed once and for all rather than looked at in every step.
    for (size_t i = 0; i < deferred_.size();) {
        Collider2D& c = *deferred_[i];
        if (c.movedSinceStep_ && c.fixture_->IsSensor() && !MayMeetDynamic(c)) {
            c.movedSinceStep_ = false;
            ++i;
        } else {
            PlaceAt(i);
        }
    }
}

void PhysicsWorld::PlaceDeferredSeenBy(LayerMask mask) {
    for (size_t i = 0; i < deferred_.size();) {
        if (mask.Contains(deferred_[i]->gameObject()->layer()))
            PlaceAt(i);
        else
            ++i;
    }
}

// Box2D pairs two fixtures while their tree boxes overlap. Once placed, the trigger's tree box is either
// the one it has now (kept when it still holds the shape and is not too large for it) or the shape's box
// at the new place with one margin around it: a dynamic body whose tree boxes meet neither cannot be
// paired with it in the next step, wherever the trigger is.
bool PhysicsWorld::MayMeetDynamic(const Collider2D& c) const {
    const int proxy = TreeProxy(*c.fixture_);
    if (proxy < 0) return true;
    const b2AABB now = world_->GetContactManager().m_broadPhase.GetFatAABB(proxy);
    const float angle = UsableAngle(c.syncedRotation_);
    b2Transform target;
    target.p = UsablePosition(c.syncedPosition_);
    if (angle == 0)
        target.q.SetIdentity();  // what the sine and cosine of 0 give, without computing them
    else
        target.q.Set(angle);
    b2AABB then;
    c.fixture_->GetShape()->ComputeAABB(&then, target, 0);
    const float margin = b2_aabbExtension + 0.01f;  // a little more than Box2D's, against rounding
    then.lowerBound -= b2Vec2(margin, margin);
    then.upperBound += b2Vec2(margin, margin);
    for (const b2AABB& r : reach_)
        if (b2TestOverlap(now, r) || b2TestOverlap(then, r)) return true;
    return false;
}

void PhysicsWorld::PhysicsStep(float dt) {
    SyncTransforms();
    for (RigidBody2D* rb : bodies_) {
        if (rb->pendingForce_ == Vec2{}) continue;
        if (rb->body_->GetType() == b2_dynamicBody)
            rb->body_->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
        rb->pendingForce_ = {};
    }
    PlaceDeferred();
    if (measureStep_) {
        const auto start = std::chrono::steady_clock::now();
        world_->Step(dt, kVelocityIterations, kPositionIterations);
        stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        world_->Step(dt, kVelocityIterations, kPositionIterations);
    }
    ++step_;
    for (RigidBody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        const b2Vec2& p = b->GetPosition();
        t.SetPosition({p.x, p.y, t.position().z});
        if (!b->IsFixedRotation()) t.SetRotation(b->GetAngle() * math::kRad2Deg);
        rb->syncedPosition_ = t.position();
        rb->syncedRotation_ = t.rotation();
        rb->syncedVersion_ = t.version();
    }
    Dispatch();
}

// ---- contact dispatch ----------------------------------------------------------------------------

int PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b) const {
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return static_cast<int>(i);
    }
    return -1;
}

namespace {
enum class Hook { Enter, Stay, Exit };
constexpr auto kEveryComponent = [](Collider2D*) -> uint32_t* { return nullptr; };
}  // namespace

// Calls one side's hooks. The colliders are read again from their slot before every call, because a
// hook may end the contact or destroy either object.
// `candidatesOf(ours)` (stay hooks only; null: every component) has a bit for each of the first 32
// components that may have a stay hook of its own. Components are only ever added to an object, at the
// end, so a bit once cleared (the component's hook turned out to be the default) stays right; the
// components past the first 32 are all asked.
template <class SlotRead, class CandidatesOf>
static void DeliverTo(SlotRead read, bool oursFirst, bool sensor, Hook hook, Vec2 point, Vec2 normal,
                      CandidatesOf candidatesOf) {
    const uint8_t skipBit = hook != Hook::Stay ? 0
                            : sensor           ? Component::kTriggerStay
                                               : Component::kCollisionStay;
    Collider2D* ours = nullptr;
    Collider2D* theirs = nullptr;
    uint32_t* candidates = nullptr;
    size_t covered = 0;
    for (size_t k = 0;; ++k) {
        // Only a hook can end the contact: the slot is read again after each call.
        if (k == 0 || !ours) {
            Collider2D* a = nullptr;
            Collider2D* b = nullptr;
            read(a, b);
            ours = oursFirst ? a : b;
            theirs = oursFirst ? b : a;
            if (!ours || !theirs) return;
            candidates = candidatesOf(ours);
            covered = candidates ? PhysicsWorld::kStayMaskBits : 0;
        }
        if (k < covered) {
            const uint32_t rest = *candidates & (~0u << k);
            k = rest ? static_cast<size_t>(std::countr_zero(rest)) : covered;
        }
        GameObject* obj = ours->gameObject();
        if (k >= obj->componentCount()) return;
        Component* comp = obj->component(k);
        if (!comp->isActiveAndEnabled()) continue;
        if (comp->skipHooks() & skipBit) {  // its stay hook is the empty default
            if (k < covered) *candidates &= ~(1u << k);
            continue;
        }
        Contact2D ct{ours, theirs, theirs->gameObject(), theirs->gameObject()->layer(), point, normal};
        ours = nullptr;  // read again before the next component
        if (sensor) {
            if (hook == Hook::Enter)
                comp->OnTriggerEnter2D(ct);
            else if (hook == Hook::Stay)
                comp->OnTriggerStay2D(ct);
            else
                comp->OnTriggerExit2D(ct);
        } else {
            if (hook == Hook::Enter)
                comp->OnCollisionEnter2D(ct);
            else if (hook == Hook::Stay)
                comp->OnCollisionStay2D(ct);
            else
                comp->OnCollisionExit2D(ct);
        }
    }
}

void PhysicsWorld::DeliverEvent(size_t index) {
    Event e = events_[index];  // a copy: hooks may record more events and grow the list
    if (e.kind == EventKind::Done) return;
    events_[index].kind = EventKind::Done;
    if (!e.a || !e.b) return;
    auto read = [this, index](Collider2D*& a, Collider2D*& b) {
        a = events_[index].a;
        b = events_[index].b;
    };
    if (e.kind == EventKind::Begin) {
        if (FindPair(e.a, e.b) >= 0) return;
        pairs_.push_back({e.a, e.b, e.sensor, step_});
        // Box2D's normal points from a to b; each side is told the one pointing out of the other.
        DeliverTo(read, true, e.sensor, Hook::Enter, e.point, -e.normal, kEveryComponent);
        DeliverTo(read, false, e.sensor, Hook::Enter, e.point, e.normal, kEveryComponent);
        return;
    }
    int p = FindPair(e.a, e.b);
    if (p < 0) return;  // never entered (its begin was dropped with a destroyed collider)
    const bool sensor = pairs_[static_cast<size_t>(p)].sensor;
    pairs_[static_cast<size_t>(p)] = {nullptr, nullptr, sensor, 0};
    DeliverTo(read, true, sensor, Hook::Exit, {}, {}, kEveryComponent);
    DeliverTo(read, false, sensor, Hook::Exit, {}, {}, kEveryComponent);
}

void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    size_t i = 0;
    for (; i < events_.size(); ++i) DeliverEvent(i);
    for (size_t p = 0; p < pairs_.size(); ++p) {
        const Pair pr = pairs_[p];
        if (!pr.a || !pr.b || pr.since == step_) continue;
        auto read = [this, p](Collider2D*& a, Collider2D*& b) {
            a = pairs_[p].a;
            b = pairs_[p].b;
            // A contact whose fixture went away in an earlier hook is ending; its Exit follows.
            if ((a && !a->fixture_) || (b && !b->fixture_)) a = b = nullptr;
        };
        const int kind = pr.sensor ? 0 : 1;
        auto candidatesOf = [kind](Collider2D* c) { return &c->stayCandidates_[kind]; };
        DeliverTo(read, true, pr.sensor, Hook::Stay, {}, {}, candidatesOf);
        DeliverTo(read, false, pr.sensor, Hook::Stay, {}, {}, candidatesOf);
    }
    for (; i < events_.size(); ++i) DeliverEvent(i);  // contacts ended by the stay hooks
    events_.clear();
    size_t w = 0;
    for (size_t r = 0; r < pairs_.size(); ++r)
        if (pairs_[r].a) pairs_[w++] = pairs_[r];
    pairs_.resize(w);
    dispatching_ = false;
}

void PhysicsWorld::FlushExitsOf(Collider2D* c) {
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event& e = events_[i];
        if (e.kind == EventKind::Done || (e.a != c && e.b != c)) continue;
        if (e.kind == EventKind::Begin)
            e.kind = EventKind::Done;  // never reported: no Enter, no Exit
        else
            DeliverEvent(i);
    }
    dispatching_ = false;
}

void PhysicsWorld::OnComponentDestroyed(Component* component) {
    if (auto* rb = dynamic_cast<RigidBody2D*>(component)) {
        RemoveBody(*rb);
        return;
    }
    auto* c = dynamic_cast<Collider2D*>(component);
    if (!c) return;
    RemoveCollider(*c);
    // Destroyed on purpose (not torn down with the scene): the other side still learns the contact ended.
    bool requested = false;
    for (GameObject* o = c->gameObject(); o && !requested; o = o->parent()) requested = o->destroyRequested();
    if (requested && !dispatching_) FlushExitsOf(c);
    for (Event& e : events_) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
    for (Pair& p : pairs_)
        if (p.a == c || p.b == c) p = {nullptr, nullptr, p.sensor, 0};
}

// ---- queries -------------------------------------------------------------------------------------

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    RaycastHit2D hit;
    float len = direction.Magnitude();
    if (!(len > 1e-6f) || !(distance > 0)) return hit;
    if (!(distance < kMaxRayLength)) distance = kMaxRayLength;  // also catches infinity
    SyncTransforms();
    PlaceDeferredSeenBy(mask);
    Vec2 dir = direction / len;
    Vec2 end = origin + dir * distance;

    struct Closest : b2RayCastCallback {
        LayerMask mask;
        RaycastHit2D best;
        float fraction = 2.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !mask.Contains(c->gameObject()->layer())) return -1.0f;  // not ours: look through it
            if (frac < fraction) {
                fraction = frac;
                best.collider = c;
                best.point = {p.x, p.y};
                best.normal = {n.x, n.y};
            }
            return frac;
        }
    } cb;
    cb.mask = mask;
    world_->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    if (cb.best.collider) {
        hit = cb.best;
        hit.distance = cb.fraction * distance;
    }
    return hit;
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask, Collider2D** results,
                                int maxResults) {
    if (!results || maxResults <= 0 || !(radius >= 0)) return 0;
    SyncTransforms();
    PlaceDeferredSeenBy(mask);
    struct Overlaps : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        LayerMask mask;
        Collider2D** out = nullptr;
        int max = 0;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !mask.Contains(c->gameObject()->layer())) return true;
            if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
            out[count++] = c;
            return count < max;
        }
    } cb;
    cb.circle.m_radius = std::max(radius, shape::kMinHalfSize);
    cb.xf.Set({center.x, center.y}, 0.0f);
    cb.mask = mask;
    cb.out = results;
    cb.max = maxResults;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    world_->QueryAABB(&cb, box);
    return cb.count;
}

}  // namespace eng
