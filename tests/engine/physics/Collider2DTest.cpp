/*
 * Checks colliders from three sides: the bounds worked out from transforms against Box2D's own
 * boxes, the material and surface arc that shape contacts, and the reflected types that fill
 * fields from JSON. The physics tests build objects through the shared fixture and step its world
 * where contacts or live fixtures matter. The reflection test needs no scene and reads straight
 * into a bare component.
 */
#include <box2d/box2d.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/LoadContext.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, BoundsComeFromTheTransformEvenWhenInactive) {
    auto* parent = Object("Parent", {10, 0});
    parent->transform().SetLocalScale({2, 1, 1});
    parent->SetActive(false);                          // no fixtures exist: bounds must not need them
    // The parent's scale applies to the child's position: x = 10 + 1 * 2 = 12, y = 0 + 2 * 1 = 2.
    auto* child = Object("Child", {1, 2}, 0, parent);  // world (12, 2)
    auto* box = child->AddComponent<BoxCollider2D>();
    auto* circle = child->AddComponent<CircleCollider2D>();
    ASSERT_EQ(box->fixture(), nullptr);

    // Extents are half sizes, in world units. Scales multiply axis by axis before the turn: in the
    // quarter-turn row the width is 2 * 0.5 * 2 = 2 and the height 4 * 0.5 * 1 = 2, so extents
    // stay {1, 1}. Turning first and then applying the parent's scale would give {2, 0.5}.
    struct Case {
        Vec2 size, offset, childScale;
        float rotation;
        Vec2 center, extents;
    } boxes[] = {
        {{1, 1}, {0, 0}, {1, 1}, 0, {12, 2}, {1, 0.5f}},
        {{2, 4}, {0.5f, 0}, {1, 1}, 0, {13, 2}, {2, 2}},      // offset scaled by the parent too
        {{2, 4}, {0, 0}, {1, -3}, 0, {12, 2}, {2, 6}},        // mirrored scale still has positive size
        {{2, 4}, {0, 0}, {0.5f, 0.5f}, 90, {12, 2}, {1, 1}},  // turned a quarter: 2x2 world
        {{2, 0}, {0, 0}, {1, 1}, 0, {12, 2}, {2, 0.001f}},    // a flat box keeps a sliver
    };
    for (const Case& c : boxes) {
        box->size = c.size;
        box->offset = c.offset;
        child->transform().SetLocalScale({c.childScale.x, c.childScale.y, 1});
        child->transform().SetLocalRotation(c.rotation);
        Bounds b = box->bounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-4f) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(b.center.y, c.center.y, 1e-4f) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f) << c.size.x << "x" << c.size.y;
    }

    child->transform().SetLocalRotation(0);
    child->transform().SetLocalScale({1, 1.5f, 1});
    // The offset scales per axis but the radius takes one factor, as a circle cannot become an
    // ellipse: the center is at y = 2 + 1 * 1.5 = 3.5, and the radius is 0.5 * max(2, 1.5) = 1.
    circle->radius = 0.5f;
    circle->offset = {0, 1};
    Bounds cb = circle->bounds();  // radius by the largest axis scale (2 from the parent)
    EXPECT_NEAR(cb.center.y, 3.5f, 1e-4f);
    EXPECT_NEAR(cb.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(cb.extents.y, 1.0f, 1e-4f);

    // Live fixtures agree with the bounds once the object is on.
    parent->SetActive(true);
    Steps(1);
    b2AABB aabb = circle->fixture()->GetAABB(0);
    EXPECT_NEAR(aabb.upperBound.y, cb.Max().y, 1e-3f);
    EXPECT_NEAR(aabb.lowerBound.x, cb.Min().x, 1e-3f);
}

TEST_F(PhysicsTest, FrictionFromColliderThenBodyThenDefault) {
    AssetDatabase assets;
    auto* ice = assets.Create<PhysicsMaterial2D>("Ice");
    ice->friction = 0.0f;
    ice->bounciness = 0.5f;
    auto* rubber = assets.Create<PhysicsMaterial2D>("Rubber");
    rubber->friction = 1.0f;

    auto* o = Object("Body", {0, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    auto* box = Box(o, {1, 1});
    // No step runs in this test: each material change has to reach the existing fixture at once.
    EXPECT_FLOAT_EQ(box->fixture()->GetFriction(), 0.4f);
    rb->SetMaterial(rubber);
    EXPECT_FLOAT_EQ(box->fixture()->GetFriction(), 1.0f);
    box->SetMaterial(ice);
    EXPECT_FLOAT_EQ(box->fixture()->GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(box->fixture()->GetRestitution(), 0.5f);
    // Clearing the collider's material uncovers the body's rubber again, not the default.
    box->SetMaterial(nullptr);
    EXPECT_FLOAT_EQ(box->fixture()->GetFriction(), 1.0f);
}

TEST_F(PhysicsTest, ASurfaceArcTakesContactsFromWithinItOnly) {
    // A wall with a surface facing up: a body landing on it rests there, one running into its side
    // passes through; turned over, the same wall stops a body from below only.
    struct Case {
        float x, turn;
        GameObject* dropped;
        GameObject* runner;
    };
    // Makes a half-unit box that drifts at a fixed velocity; without gravity, only the wall can
    // change its path.
    auto moving = [&](const char* name, Vec2 at, Vec2 v) {
        auto* o = Object(name, at);
        auto* rb = o->AddComponent<RigidBody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity(v);
        Box(o, {0.5f, 0.5f});
        return o;
    };
    std::vector<Case> cases;
    for (float turn : {0.0f, 180.0f}) {
        // The walls stand 30 apart so that one wall's bodies never meet the other's. face is the
        // side the surface looks to, 1 for up and -1 for down, and it mirrors the dropped body's
        // start and velocity.
        const float x = turn == 0 ? 0.0f : 30.0f, face = turn == 0 ? 1.0f : -1.0f;
        auto* wall = Object("Wall", {x, 0});
        wall->transform().SetRotation(turn);
        // The arc is just under a half turn, so it leaves out the wall's sides, whose normals are
        // 90 degrees from the surface's direction.
        Box(wall, {2, 2})->surfaceArc = 170;
        cases.push_back({x, turn, moving("Dropped", {x, face * 2}, {0, -face * 5}),
                         moving("Runner", {x - 3, 0}, {5, 0})});
    }
    Steps(60);
    for (const Case& c : cases) {
        const float face = c.turn == 0 ? 1.0f : -1.0f;
        // At rest the centers are half the wall plus half the box apart: 1 + 0.25 = 1.25.
        EXPECT_NEAR(c.dropped->transform().position().y, face * 1.25f, 0.03f) << "turned " << c.turn;
        // The wall ends at x + 1, so a runner beyond x + 2 has gone right through; a blocked one
        // would stop near x - 1.25.
        EXPECT_GT(c.runner->transform().position().x, c.x + 2.0f) << "turned " << c.turn;
    }
}

namespace {
// Reads fields from JSON the way the scene loader does, failing loudly.
struct StrictContext : LoadContext {
    // Must be set before anything is read, since ResolveAsset uses it without a check.
    AssetDatabase* assets = nullptr;
    // Has to leave by throwing: it is declared noreturn, so returning would be undefined
    // behaviour.
    [[noreturn]] void Fail(const std::string& expected) override { throw std::runtime_error(expected); }
    void PushPointer(std::string_view) override {}
    void PopPointer() override {}
    // Runs the work at once instead of queueing it, so whatever a reference names must already
    // exist when the field is read.
    void Defer(std::function<void(LoadContext&)> fn) override { fn(*this); }
    GameObject* ResolveObject(std::string_view) override { return nullptr; }
    Component* ResolveComponent(std::string_view, const TypeInfo*) override { return nullptr; }
    DataAsset* ResolveAsset(std::string_view name, const TypeInfo*) override { return assets->Find(name); }
    void BindResponse(const nlohmann::json&, Response&) override {}
};
}  // namespace

TEST(PhysicsReflect, TypesLoadFromSceneData) {
    const TypeRegistry& reg = TypeRegistry::Get();
    const TypeInfo* rbType = reg.Find("RigidBody2D");
    const TypeInfo* collider = reg.Find("Collider2D");
    const TypeInfo* boxType = reg.Find("BoxCollider2D");
    ASSERT_TRUE(rbType && collider && boxType && reg.Find("CircleCollider2D") &&
                reg.Find("PhysicsMaterial2D"));
    EXPECT_FALSE(collider->factory);  // abstract
    EXPECT_TRUE(boxType->IsA(collider));
    EXPECT_NE(boxType->FindField("isTrigger"), nullptr);
    EXPECT_NE(rbType->FindOp("SetDrag", 1), nullptr);
    EXPECT_NE(boxType->FindOp("SetTrigger", 1), nullptr);

    AssetDatabase assets;
    auto* bouncy = assets.Create<PhysicsMaterial2D>("Bouncy");
    StrictContext ctx;
    ctx.assets = &assets;
    // Belongs to no object or world, so the reads below can only be judged by the fields they
    // fill.
    RigidBody2D rb;
    rbType->FindField("bodyType")->read(&rb, nlohmann::json("Kinematic"), ctx);
    EXPECT_EQ(rb.bodyType, BodyType::Kinematic);
    // The asset was created as "Bouncy"; the "@" is part of the reference's spelling, not of the
    // name.
    rbType->FindField("sharedMaterial")->read(&rb, nlohmann::json("@Bouncy"), ctx);
    EXPECT_EQ(rb.sharedMaterial, bouncy);
    // A name that is no BodyType must end in Fail, which this context turns into the exception.
    EXPECT_THROW(rbType->FindField("bodyType")->read(&rb, nlohmann::json("Floating"), ctx),
                 std::runtime_error);
}
