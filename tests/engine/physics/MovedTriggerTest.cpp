// Static triggers moved by code reach Box2D only when a body could meet them or a query looks at their
// layer; these cases check that nothing can tell the difference.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::ContactLog;
using physics_test::Count;
using physics_test::PhysicsTest;

namespace {

GameObject* Runner(PhysicsTest& t, Scene& scene, Vec2 pos, Vec2 velocity, std::vector<std::string>& log) {
    (void)t;
    auto* o = scene.CreateObject("Runner");
    o->SetLayer(11);
    o->transform().SetPosition({pos.x, pos.y, 0});
    auto* rb = o->AddComponent<RigidBody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity(velocity);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* l = o->AddComponent<ContactLog>();
    l->log = &log;
    l->prefix = "R.";
    return o;
}

// The step in which the runner first hears "entry", or -1.
int FirstStep(const std::vector<int>& steps, const std::vector<std::string>& log, const std::string& entry) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry) return steps[i];
    return -1;
}

}  // namespace

TEST_F(PhysicsTest, ATriggerMovedEveryFrameMeetsAFallingBodyInTheSameStepAsOneStandingStill) {
    // The runner runs right and falls through a pit below; one pit follows it every frame (where it
    // began, the runner would miss it), its twin lies wide and still under the runner's whole path.
    // Each log line is tagged with its step.
    auto* runner = Runner(*this, scene, {0, 0}, {10, -6}, log);
    auto* follower = Object("Follower", {0, -10}, 0);
    Box(follower, {10, 4}, true);
    auto* still = Object("Still", {0, -10}, 1);
    Box(still, {200, 4}, true);
    std::vector<int> steps;
    for (int i = 0; i < 200; ++i) {
        follower->transform().SetPosition({runner->transform().position().x, -10, 0});
        Steps(1);
        steps.resize(log.size(), i);
    }
    const int enter = FirstStep(steps, log, "R.TriggerEnter:Follower:0");
    ASSERT_GT(enter, 0);
    EXPECT_EQ(enter, FirstStep(steps, log, "R.TriggerEnter:Still:1"));
    const int exit = FirstStep(steps, log, "R.TriggerExit:Follower:0");
    ASSERT_GT(exit, enter);
    EXPECT_EQ(exit, FirstStep(steps, log, "R.TriggerExit:Still:1"));
    EXPECT_EQ(Count(log, "R.TriggerStay:Follower:0"), Count(log, "R.TriggerStay:Still:1"));

    // Without the step's own motion, the same holds when the trigger jumps onto a body at rest.
    log.clear();
    runner->GetComponent<RigidBody2D>()->SetVelocity({0, 0});
    Steps(1);
    auto* jumper = Object("Jumper", {500, 500}, 2);
    Box(jumper, {1, 1}, true);
    Steps(3);  // moved away from everything: waits
    jumper->transform().SetPosition(runner->transform().position());
    Steps(1);
    EXPECT_EQ(Count(log, "R.TriggerEnter:Jumper:2"), 1);
    jumper->transform().SetPosition({-500, 500, 0});
    Steps(1);
    EXPECT_EQ(Count(log, "R.TriggerExit:Jumper:2"), 1);
}

TEST_F(PhysicsTest, ATriggerMovedByCodeIsWhereItsObjectIsForQueriesOnItsLayer) {
    auto* coin = Object("Coin", {0, 0}, 8);
    Box(coin, {1, 1}, true);
    Steps(1);
    coin->transform().SetPosition({10, 0, 0});
    // No step in between: the query itself puts it in place.
    RaycastHit2D hit = Physics2D::Raycast(scene, {0, -5}, {0, 1}, 10, LayerMask::Of(8));
    EXPECT_FALSE(hit) << "found where it was";
    hit = Physics2D::Raycast(scene, {10, -5}, {0, 1}, 10, LayerMask::Of(8));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f);

    coin->transform().SetPosition({20, 0, 0});
    Collider2D* found[4] = {};
    // A query on other layers leaves it waiting, and the next one on its layer still sees the move.
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {20, 0}, 0.5f, LayerMask::Of(9), found, 4), 0);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {10, 0}, 0.5f, LayerMask::Of(8), found, 4), 0);
    ASSERT_EQ(Physics2D::OverlapCircle(scene, {20, 0}, 0.5f, LayerMask::Of(8), found, 4), 1);
    EXPECT_EQ(found[0]->gameObject(), coin);
}

TEST_F(PhysicsTest, AWaitingTriggerThatIsSwitchedOffRemadeOrMadeSolidIsPlacedRightAway) {
    auto* runner = Runner(*this, scene, {0, 0}, {0, 0}, log);
    auto* gate = Object("Gate", {50, 0}, 3);
    BoxCollider2D* box = Box(gate, {1, 1}, true);
    Steps(1);

    // Moved onto the runner and switched off before any step: no contact, and nothing left behind.
    gate->transform().SetPosition({0, 0, 0});
    box->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Count(log, "R.TriggerEnter:Gate:3"), 0);
    // Switched on again where it now is.
    box->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Count(log, "R.TriggerEnter:Gate:3"), 1);

    // Moved away, destroyed while waiting, then the step goes on without it.
    gate->transform().SetPosition({50, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(log, "R.TriggerExit:Gate:3"), 1);
    gate->transform().SetPosition({60, 0, 0});
    scene.Destroy(gate);
    Steps(2);

    // A trigger made solid while waiting is a wall where its object is.
    auto* wall = Object("Wall", {40, 0}, 4);
    BoxCollider2D* wallBox = Box(wall, {1, 4}, true);
    Steps(1);
    wall->transform().SetPosition({1.5f, 0, 0});
    wallBox->SetTrigger(false);
    runner->GetComponent<RigidBody2D>()->SetVelocity({5, 0});
    Steps(30);
    EXPECT_EQ(Count(log, "R.CollisionEnter:Wall:4"), 1);
    EXPECT_LT(runner->transform().position().x, 1.0f);
}
