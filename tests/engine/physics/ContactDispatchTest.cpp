#include "engine/core/LogCapture.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::ContactLog;
using physics_test::Count;
using physics_test::PhysicsTest;

namespace {

// A character-like body on layer 11 with a logging component.
GameObject* Runner(PhysicsTest& t, Scene& scene, Vec2 pos, std::vector<std::string>& log, float gravity = 0) {
    auto* o = scene.CreateObject("Runner");
    o->SetLayer(11);
    o->transform().SetPosition({pos.x, pos.y, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->SetGravityScale(gravity);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* l = o->AddComponent<ContactLog>();
    l->log = &log;
    l->prefix = "R.";
    (void)t;
    return o;
}

// Switches its target off once, on the first enter or stay it hears.
struct Deactivator : Component {
    GameObject* target = nullptr;
    int calls = 0;
    void Hit() {
        ++calls;
        if (target) target->SetActive(false);
        target = nullptr;
    }
    void OnTriggerEnter2D(const Contact2D&) override { Hit(); }
    void OnTriggerStay2D(const Contact2D&) override { Hit(); }
};

struct Destroyer : Component {
    void OnTriggerEnter2D(const Contact2D& c) override { scene()->Destroy(c.otherObject); }
};

}  // namespace

TEST_F(PhysicsTest, TriggerEnterStayExitReachBothObjectsAfterTheStep) {
    auto* coin = Object("Coin", {0, 0}, 8);
    Box(coin, {0.5f, 0.5f}, true);
    auto* coinLog = coin->AddComponent<ContactLog>();
    coinLog->log = &log;
    coinLog->prefix = "C.";
    auto* runner = Runner(*this, scene, {-2, 0}, log);
    runner->GetComponent<RigidBody2D>()->SetVelocity({5, 0});

    Steps(40);  // passes through the coin in under a second
    ASSERT_GE(log.size(), 4u);
    // Both sides hear the enter first and the exit last (which side goes first is Box2D's pair order).
    EXPECT_EQ(Count({log.begin(), log.begin() + 2}, "R.TriggerEnter:Coin:8"), 1);
    EXPECT_EQ(Count({log.begin(), log.begin() + 2}, "C.TriggerEnter:Runner:11"), 1);
    EXPECT_EQ(Count({log.end() - 2, log.end()}, "R.TriggerExit:Coin:8"), 1);
    EXPECT_EQ(Count({log.end() - 2, log.end()}, "C.TriggerExit:Runner:11"), 1);
    EXPECT_EQ(Count(log, "R.TriggerEnter:Coin:8"), 1);
    EXPECT_EQ(Count(log, "R.TriggerExit:Coin:8"), 1);
    EXPECT_EQ(Count(log, "C.TriggerExit:Runner:11"), 1);
    EXPECT_GE(Count(log, "R.TriggerStay:Coin:8"), 3);
    EXPECT_EQ(Count(log, "R.TriggerStay:Coin:8"), Count(log, "C.TriggerStay:Runner:11"));
    EXPECT_EQ(Count(log, "R.CollisionEnter:Coin:8"), 0);
    EXPECT_EQ(world().touchingPairs(), 0u);
}

TEST_F(PhysicsTest, CollisionEnterAndExitCarryTheOtherLayer) {
    Ground();
    auto* runner = Runner(*this, scene, {0, 1}, log, 1.0f);
    Steps(60);
    EXPECT_EQ(Count(log, "R.CollisionEnter:Ground:10"), 1);
    EXPECT_GT(Count(log, "R.CollisionStay:Ground:10"), 10);
    EXPECT_EQ(Count(log, "R.CollisionExit:Ground:10"), 0);

    runner->GetComponent<RigidBody2D>()->SetPosition({0, 5});  // teleported off the floor
    Steps(1);
    EXPECT_EQ(Count(log, "R.CollisionExit:Ground:10"), 1);
    EXPECT_EQ(log.back(), "R.CollisionExit:Ground:10");
}

TEST_F(PhysicsTest, LayerMatrixStopsAndRestoresContacts) {
    EXPECT_TRUE(Physics2D::GetLayerCollision(scene, 11, 10));
    Physics2D::SetLayerCollision(scene, 10, 11, false);
    EXPECT_FALSE(Physics2D::GetLayerCollision(scene, 11, 10));  // both ways
    EXPECT_TRUE(Physics2D::GetLayerCollision(scene, 11, 8));
    {
        LogCapture capture;
        Physics2D::SetLayerCollision(scene, 32, 0, false);
        EXPECT_EQ(capture.ErrorCount(), 1);
        EXPECT_FALSE(Physics2D::GetLayerCollision(scene, -1, 0));
    }

    Ground();
    auto* runner = Runner(*this, scene, {0, 1}, log, 1.0f);
    Steps(30);
    EXPECT_LT(runner->transform().position().y, -0.5f);  // fell through the floor
    EXPECT_TRUE(log.empty());

    // Switching a pair on while the two already overlap starts the contact (the pair is found during
    // the next step and reported after the one following it).
    Physics2D::SetLayerCollision(scene, 11, 8, false);
    auto* coin = Object("Coin", runner->transform().position().xy(), 8);
    Box(coin, {2, 2}, true);
    Physics2D::SetGravity(scene, {0, 0});
    runner->GetComponent<RigidBody2D>()->SetVelocity({0, 0});
    Steps(2);
    EXPECT_TRUE(log.empty());
    Physics2D::SetLayerCollision(scene, 11, 8, true);
    Steps(2);
    EXPECT_EQ(Count(log, "R.TriggerEnter:Coin:8"), 1);
}

TEST_F(PhysicsTest, HookThatDeactivatesObjectsDuringDispatchIsSafe) {
    // Two coins entered in the same step; the first one's hook switches off the second.
    auto* runner = Runner(*this, scene, {0, 0}, log);
    auto* a = Object("A", {0, 0}, 8);
    Box(a, {1, 1}, true);
    auto* b = Object("B", {0.2f, 0}, 8);
    Box(b, {1, 1}, true);
    auto* bLog = b->AddComponent<ContactLog>();
    bLog->log = &log;
    bLog->prefix = "B.";
    auto* deactivator = a->AddComponent<Deactivator>();
    deactivator->target = b;

    Steps(1);
    EXPECT_FALSE(b->activeInHierarchy());
    // The runner saw B begin and end; B, switched off, heard nothing after that.
    EXPECT_EQ(Count(log, "R.TriggerEnter:B:8"), 1);
    EXPECT_EQ(Count(log, "R.TriggerExit:B:8"), 1);
    EXPECT_EQ(Count(log, "B.TriggerExit:Runner:11"), 0);
    EXPECT_EQ(Count(log, "R.TriggerExit:A:8"), 0);

    // Now the runner itself goes off from a stay hook, after B entered it in the same step.
    log.clear();
    deactivator->target = runner;
    b->SetActive(true);
    Steps(1);
    EXPECT_FALSE(runner->activeInHierarchy());
    EXPECT_EQ(Count(log, "R.TriggerEnter:B:8"), 1);
    EXPECT_EQ(Count(log, "B.TriggerEnter:Runner:11"), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "B.TriggerExit:Runner:11");  // the runner's end reaches B, once
    EXPECT_EQ(Count(log, "B.TriggerExit:Runner:11"), 1);
    EXPECT_EQ(world().touchingPairs(), 0u);

    log.clear();
    runner->SetActive(true);  // back where its transform is, touching both coins again
    Steps(1);
    EXPECT_EQ(runner->GetComponent<RigidBody2D>()->position(), (Vec2{0, 0}));
    EXPECT_EQ(Count(log, "R.TriggerEnter:A:8"), 1);
    EXPECT_EQ(Count(log, "R.TriggerEnter:B:8"), 1);
}

TEST_F(PhysicsTest, DestroyedColliderEndsItsContactsOnTheOtherSide) {
    auto* runner = Runner(*this, scene, {0, 0}, log);
    auto* hazard = Object("Hazard", {0, 0}, 18);
    Box(hazard, {1, 1}, true);
    hazard->AddComponent<Destroyer>();  // destroys the runner the moment it touches
    auto* other = Object("Watcher", {0.1f, 0}, 8);
    Box(other, {1, 1}, true);
    auto* wLog = other->AddComponent<ContactLog>();
    wLog->log = &log;
    wLog->prefix = "W.";

    Steps(1);  // the destroy lands at the end of this frame
    EXPECT_EQ(scene.Find("/Runner"), nullptr);
    EXPECT_EQ(Count(log, "W.TriggerEnter:Runner:11"), 1);
    EXPECT_EQ(Count(log, "W.TriggerExit:Runner:11"), 1);
    Steps(3);  // nothing left pointing at the destroyed runner
    EXPECT_EQ(world().touchingPairs(), 0u);
    (void)runner;
}

TEST_F(PhysicsTest, StayHooksLeftAsTheDefaultAreSkippedWhileOverriddenOnesHearEveryStep) {
    auto* zone = Object("Zone", {0, 0}, 8);
    Box(zone, {4, 4}, true);
    auto* plain = zone->AddComponent<Component>();  // no hooks of its own
    auto* zoneLog = zone->AddComponent<ContactLog>();
    zoneLog->log = &log;
    zoneLog->prefix = "Z.";
    Runner(*this, scene, {0, 0}, log);
    Steps(5);
    EXPECT_EQ(Count(log, "Z.TriggerStay:Runner:11"), 4);  // every step after the one it began in
    EXPECT_TRUE(plain->skipHooks() & Component::kTriggerStay);
    EXPECT_FALSE(plain->skipHooks() & Component::kCollisionStay);  // never touched a solid
    EXPECT_FALSE(zoneLog->skipHooks() & (Component::kTriggerStay | Component::kCollisionStay));

    // One added in the middle of the contact hears the stays from then on.
    auto* late = zone->AddComponent<ContactLog>();
    late->log = &log;
    late->prefix = "L.";
    Steps(3);
    EXPECT_EQ(Count(log, "L.TriggerStay:Runner:11"), 3);
    EXPECT_EQ(Count(log, "Z.TriggerStay:Runner:11"), 7);

    // Switched off for a while, it is passed by, and heard again once back on.
    zoneLog->SetEnabled(false);
    Steps(2);
    zoneLog->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Count(log, "Z.TriggerStay:Runner:11"), 9);
    EXPECT_EQ(Count(log, "L.TriggerStay:Runner:11"), 7);
}
