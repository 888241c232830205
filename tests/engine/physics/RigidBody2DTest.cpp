#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/core/LogCapture.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, BodyFallsUnderGravityAndLandsOnStaticBox) {
    Ground();
    auto* crate = Object("Crate", {0, 5});
    auto* rb = crate->AddComponent<RigidBody2D>();
    Box(crate, {1, 1});

    Steps(25);  // half a second of free fall: y = 5 - g t^2 / 2, give or take the integrator
    EXPECT_NEAR(crate->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(rb->velocity().y, -4.0f);

    Steps(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);  // resting on the floor's top at 0
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(crate->transform().position().x, 0.0f);
}

// Box2D's step is timed only while measuring is on, and only the steps run meanwhile count.
TEST_F(PhysicsTest, TheStepIsTimedOnlyWhileMeasuring) {
    Ground();
    auto* crate = Object("Crate", {0, 5});
    crate->AddComponent<RigidBody2D>();
    Box(crate, {1, 1});
    Steps(3);
    EXPECT_EQ(world().stepSeconds(), 0.0);
    world().MeasureStep(true);
    Steps(3);
    const double measured = world().stepSeconds();
    EXPECT_GT(measured, 0.0);
    world().MeasureStep(false);
    Steps(3);
    EXPECT_EQ(world().stepSeconds(), measured);
}

TEST_F(PhysicsTest, ForcesImpulsesMassAndDrag) {
    Physics2D::SetGravity(scene, {0, 0});
    auto* o = Object("Mover", {0, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->mass = 2.0f;
    Box(o, {1, 1});
    Box(o, {3, 1})->offset = {2, 0};
    EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-4f);  // two fixtures share the configured mass
    rb->SetMass(4.0f);
    EXPECT_NEAR(rb->body()->GetMass(), 4.0f, 1e-4f);

    rb->AddForce({40, 0});  // acts over one step: dv = F dt / m
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 40.0f * Time::kFixedDeltaTime / 4.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-4f);  // a force does not carry over

    rb->AddImpulse({0, 8});
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);

    rb->SetDrag(5.0f);
    float before = rb->velocity().y;
    Steps(10);
    EXPECT_LT(rb->velocity().y, before * 0.5f);
    EXPECT_GT(rb->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, ReenabledBodyRestartsAtItsTransformAtRest) {
    auto* o = Object("Pooled", {0, 10});
    auto* rb = o->AddComponent<RigidBody2D>();
    Box(o, {1, 1});
    Steps(10);
    ASSERT_LT(rb->velocity().y, -1.0f);

    o->SetActive(false);
    EXPECT_EQ(rb->body(), nullptr);
    o->transform().SetPosition({3, 4, 0});
    o->SetActive(true);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(rb->position(), (Vec2{3, 4}));
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(o->transform().position().y, 4.0f, 0.01f);
}

TEST_F(PhysicsTest, MovesMadeByCodeReachTheBodyBeforeTheStep) {
    Physics2D::SetGravity(scene, {0, 0});
    auto* holder = Object("Holder", {0, 0});
    auto* o = Object("Body", {1, 0}, 0, holder);
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->bodyType = BodyType::Kinematic;
    rb->SetBodyType(BodyType::Kinematic);
    Box(o, {1, 1});

    o->transform().SetLocalPosition({2, 0, 0});  // its own transform
    Steps(1);
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-5f);
    holder->transform().SetPosition({0, 5, 0});  // only the parent moved
    Steps(1);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(o->transform().localPosition().y, 0.0f, 1e-5f);

    rb->SetVelocity({0, -10});  // and the body's own motion comes back into the transform
    Steps(5);
    EXPECT_NEAR(o->transform().position().y, 5.0f - 10 * 5 * Time::kFixedDeltaTime, 1e-4f);
    rb->SetPosition({-3, 0});
    EXPECT_EQ(o->transform().position().xy(), (Vec2{-3, 0}));
    EXPECT_EQ(rb->position(), (Vec2{-3, 0}));
}

TEST_F(PhysicsTest, ChildColliderRidesOnItsParentsBody) {
    auto* character = Object("Character", {0, 3});
    auto* rb = character->AddComponent<RigidBody2D>();
    character->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* area = Object("AttackArea", {1, 0}, 13, character);
    auto* areaBox = Box(area, {1, 1}, true);
    EXPECT_EQ(areaBox->attachedRigidbody(), rb);
    EXPECT_EQ(areaBox->fixture()->GetBody(), rb->body());

    // A collider that came before its body on the same object moves onto the body when it appears.
    auto* late = Object("Late", {0, 10});
    auto* lateBox = Box(late, {1, 1});
    EXPECT_EQ(lateBox->fixture()->GetBody()->GetType(), b2_staticBody);
    auto* lateRb = late->AddComponent<RigidBody2D>();
    EXPECT_EQ(lateBox->fixture()->GetBody(), lateRb->body());

    // The body alone disabled: its colliders fall back to static bodies of their own.
    lateRb->SetEnabled(false);
    ASSERT_NE(lateBox->fixture(), nullptr);
    EXPECT_EQ(lateBox->fixture()->GetBody()->GetType(), b2_staticBody);
    lateRb->SetEnabled(true);
    EXPECT_EQ(lateBox->fixture()->GetBody(), lateRb->body());

    area->transform().SetLocalScale({3, 1, 1});  // the area grows: the live shape follows
    Steps(1);
    b2AABB box = areaBox->fixture()->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 3.0f, 0.05f);
    EXPECT_NEAR(areaBox->bounds().center.x, character->transform().position().x + 1.0f, 1e-4f);
    // The trigger area weighs nothing: mass and centre of mass stay with the solid body.
    EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-4f);
    EXPECT_NEAR(rb->body()->GetLocalCenter().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, MassAndInertiaComeFromTheShapesAboutTheCentreOfMass) {
    auto* o = Object("Turner", {0, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->mass = 2.0f;
    rb->SetFixedRotation(false);
    Box(o, {1, 1});
    BoxCollider2D* side = Box(o, {3, 1});
    side->offset = {2, 0};
    side->Refresh();
    // Areas 1 and 3 at x 0 and 2: the centre at x 1.5; about the origin 0.5 (1 + 1) / 12 + 1.5 (9 + 1) / 12
    // + 1.5 * 2^2.
    EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-5f);
    EXPECT_NEAR(rb->body()->GetLocalCenter().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb->body()->GetInertia(), 0.5f * 2 / 12 + 1.5f * 10 / 12 + 6.0f, 1e-4f);
    rb->SetFixedRotation(true);  // Box2D sums the mass again here: it stays the configured one
    EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-5f);
}

// Each of these once reached a Box2D assertion (an abort of the whole program) or its NaNs.
TEST_F(PhysicsTest, NothingOutOfReachGetsToBox2D) {
    Physics2D::SetGravity(scene, {0, 0});
    LogCapture captured;

    // A turning body whose collider lies far from its origin: Box2D's float inertia would come out 0.
    auto* far = Object("Far", {0, 0});
    auto* farBody = far->AddComponent<RigidBody2D>();
    farBody->SetFixedRotation(false);
    BoxCollider2D* box = Box(far, {1, 1});
    box->offset = {1e6f, 0};
    box->Refresh();
    Steps(2);
    EXPECT_EQ(captured.Count("Far ignored shapes too far from its centre to turn"), 1);
    EXPECT_NEAR(farBody->body()->GetMass(), 1.0f, 1e-5f);

    // Values that are not numbers are refused, once per body in the log; huge ones are cut down.
    auto* o = Object("Mover", {0, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    Box(o, {1, 1});
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    rb->SetVelocity({1, 0});
    rb->SetVelocity({nan, 0});
    rb->AddForce({inf, 0});
    rb->AddImpulse({0, -inf});
    rb->SetPosition({inf, 0});
    rb->SetGravityScale(nan);
    EXPECT_EQ(captured.Count("Mover ignored"), 1);
    EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);
    rb->AddForce({1e30f, 0});
    rb->AddForce({1e30f, 0});
    Steps(2);
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_GT(rb->velocity().x, 1.0f);

    // Moves and scales made by code that are out of reach leave the body where it was.
    const Vec3 before = o->transform().position();
    o->transform().SetPosition({inf, nan, 0});
    Steps(2);
    EXPECT_TRUE(std::isfinite(rb->body()->GetPosition().x));
    o->transform().SetPosition(before);
    o->transform().SetLocalScale({1e30f, nan, 1});
    Steps(2);
    EXPECT_TRUE(std::isfinite(rb->body()->GetPosition().x));
    EXPECT_TRUE(std::isfinite(rb->body()->GetInertia()));
}

TEST_F(PhysicsTest, BodiesBelowABodyTheStepMovesAreSyncedWhereTheirTransformsWent) {
    // Falling carriers with kinematic pods below them, made in either order, and one moved under one
    // later. Each pod keeps its own pose in Box2D, and the carrier's fall drags its transform along.
    auto* moved = Object("Moved", {20, 0});
    moved->AddComponent<RigidBody2D>()->SetBodyType(BodyType::Kinematic);
    auto* carrier = Object("Carrier", {0, 0});
    carrier->AddComponent<RigidBody2D>()->SetGravityScale(1);
    auto* early = Object("Early", {1, 0}, 0, carrier);
    early->AddComponent<RigidBody2D>()->SetBodyType(BodyType::Kinematic);
    Box(early, {0.5f, 0.5f}, true);

    auto* second = Object("Second", {10, 0});
    auto* late = Object("Late", {1, 0}, 0, second);
    late->AddComponent<RigidBody2D>()->SetBodyType(BodyType::Kinematic);
    second->AddComponent<RigidBody2D>()->SetGravityScale(1);  // the body above comes second
    Steps(5);
    moved->SetParent(second, true);
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        world().SyncTransforms();
        for (GameObject* o : {early, late, moved}) {
            const b2Vec2 p = o->GetComponent<RigidBody2D>()->body()->GetPosition();
            const Vec3 t = o->transform().position();
            ASSERT_NEAR(p.x, t.x, 1e-4f) << o->name() << " after step " << i;
            ASSERT_NEAR(p.y, t.y, 1e-4f) << o->name() << " after step " << i;
        }
    }
    EXPECT_LT(second->transform().position().y, -1.0f);  // it did fall
}
