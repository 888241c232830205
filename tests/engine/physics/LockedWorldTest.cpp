// Bodies and colliders cannot change while Box2D is inside its step (its own callbacks run there).
#include <box2d/box2d.h>

#include <functional>
#include <utility>

#include "engine/core/Assert.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

// Runs `act` from inside Box2D's step, on the first contact that begins.
struct InStepListener : b2ContactListener {
    std::function<void()> act;
    void BeginContact(b2Contact*) override {
        if (act) std::exchange(act, nullptr)();
    }
};

}  // namespace

#if ENG_ASSERTS_ON
TEST_F(PhysicsTest, ChangingBodiesInsideTheStepAsserts) {
    auto* a = Object("A", {0, 0});
    a->AddComponent<RigidBody2D>()->SetGravityScale(0);
    Box(a, {1, 1}, true);
    auto* b = Object("B", {0.2f, 0});
    Box(b, {1, 1}, true);
    InStepListener listener;
    world().world().SetContactListener(&listener);

    listener.act = [&] {
        scene.Destroy(a);
        scene.FlushDestroyed();
    };
    EXPECT_DEATH(
        Steps(1),
        "assertion failed: !world_->IsLocked\\(\\) \\(.*Box2D's step\\) at .*PhysicsWorld.cpp:[0-9]+");
    listener.act = [&] { Object("C", {0, 0})->AddComponent<RigidBody2D>(); };
    EXPECT_DEATH(Steps(1), "assertion failed: !world_->IsLocked");
    world().world().SetContactListener(nullptr);
}
#endif
