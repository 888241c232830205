#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, RaycastFindsTheFirstHitInTheMask) {
    auto* near = Object("Near", {2, 0}, 5);
    Box(near, {1, 1});
    auto* coin = Object("Coin", {4, 0}, 8);
    Box(coin, {1, 1}, true);  // triggers are hit
    auto* wall = Object("Wall", {6, 0}, 10);
    Box(wall, {1, 1});
    const LayerMask coinsAndGround{LayerMask::Of(8).bits | LayerMask::Of(10).bits};

    RaycastHit2D hit =
        Physics2D::Raycast(scene, {0, 0}, {3, 0}, 20, coinsAndGround);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), coin);  // the nearer box is on a layer outside the mask
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    struct Case {
        Vec2 origin, dir;
        float distance;
        LayerMask mask;
        GameObject* expected;
    } cases[] = {
        {{0, 0}, {1, 0}, 20, LayerMask::Of(10), wall},
        {{0, 0}, {1, 0}, 3.0f, coinsAndGround, nullptr},   // too short
        {{0, 0}, {1, 0}, 20, LayerMask{}, nullptr},        // empty mask
        {{0, 0}, {-1, 0}, 20, LayerMask::All(), nullptr},  // wrong way
        {{0, 0}, {0, 0}, 20, LayerMask::All(), nullptr},   // no direction
        {{0, 0}, {1, 0}, -1, LayerMask::All(), nullptr},   // no length
        {{0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), LayerMask::All(), near},
    };
    for (const Case& c : cases) {
        RaycastHit2D h = Physics2D::Raycast(scene, c.origin, c.dir, c.distance, c.mask);
        EXPECT_EQ(h.collider ? h.collider->gameObject() : nullptr, c.expected)
            << "ray dir (" << c.dir.x << "," << c.dir.y << ") distance " << c.distance;
    }
}

TEST_F(PhysicsTest, OverlapCircleHonoursMaskAndLimitWithoutOverrunning) {
    for (int i = 0; i < 5; ++i) {
        auto* coin = Object("Coin", {static_cast<float>(i), 0}, 8);
        coin->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    }
    auto* ground = Object("Ground", {0, 0}, 10);
    Box(ground, {1, 1});

    Collider2D* results[8] = {};
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {2, 0}, 1.1f, LayerMask::Of(8), results, 8), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i]->gameObject()->layer(), 8);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 0}, 10, LayerMask::All(), results, 8), 6);

    Collider2D* guarded[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 0}, 10, LayerMask::All(), guarded, 2), 2);
    EXPECT_EQ(guarded[2], nullptr);  // nothing written past the limit
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 0}, 10, LayerMask::All(), guarded, 0), 0);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 0}, 10, LayerMask::All(), nullptr, 4), 0);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 5}, 1, LayerMask::All(), results, 8), 0);
    // Exact shapes, not boxes: the corner region of a circle's box is empty.
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {4.45f, 0.45f}, 0.2f, LayerMask::Of(8), results, 8), 0);
}

TEST_F(PhysicsTest, MovedStaticColliderIsFoundAtItsNewPlace) {
    auto* wall = Object("Wall", {0, 0}, 10);
    Box(wall, {1, 1});
    Collider2D* found[2];
    Steps(1);
    wall->transform().SetPosition({10, 0, 0});  // moved by code, no step in between
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 0}, 0.2f, LayerMask::All(), found, 2), 0);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {10, 0}, 0.2f, LayerMask::All(), found, 2), 1);

    // A collider whose parent moves (a pooled formation) follows too.
    auto* formation = Object("Formation", {0, 0});
    auto* piece = Object("Piece", {1, 0}, 8, formation);
    Box(piece, {1, 1}, true);
    Steps(1);
    formation->transform().SetPosition({0, 20, 0});
    RaycastHit2D hit = Physics2D::Raycast(scene, {1, 25}, {0, -1}, 10, LayerMask::Of(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), piece);
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);

    formation->transform().SetLocalRotation(90);  // turned about the formation: the piece swings to (0, 21)
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 21}, 0.1f, LayerMask::Of(8), found, 2), 1);
}

TEST_F(PhysicsTest, OnlyChangedTransformsAreSyncedAndEveryKindOfChangeIsSeen) {
    auto* holder = Object("Holder", {0, 10});
    auto* piece = Object("Piece", {0, 0}, 8);
    Box(piece, {1, 1});
    Collider2D* found[2];
    Steps(1);
    EXPECT_EQ(scene.changedTransforms().size(), 0u) << "a step takes the changes";

    // Setting what a transform already holds is no change; any other bits are, even a zero's sign.
    const uint32_t version = holder->transform().version();
    holder->transform().SetPosition(holder->transform().position());
    holder->transform().SetLocalRotation(0);
    holder->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(holder->transform().version(), version);
    EXPECT_EQ(scene.changedTransforms().size(), 0u);
    holder->transform().SetLocalRotation(-0.0f);
    EXPECT_NE(holder->transform().version(), version);
    EXPECT_EQ(scene.changedTransforms().size(), 1u);
    holder->transform().SetLocalRotation(0);
    Steps(1);

    // Re-parented with its local pose kept: it lands where the new parent puts it.
    piece->SetParent(holder);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {0, 10}, 0.1f, LayerMask::Of(8), found, 2), 1);
    EXPECT_EQ(scene.changedTransforms().size(), 0u) << "a query takes them too";

    // A layer change of a still collider reaches a touching contact: the resting box falls through once
    // the piece is on a layer that does not meet the box's.
    Physics2D::SetLayerCollision(scene, 7, 9, false);
    auto* faller = Object("Faller", {0, 11}, 9);
    faller->AddComponent<RigidBody2D>();
    Box(faller, {0.5f, 0.5f});
    Steps(60);
    EXPECT_NEAR(faller->transform().position().y, 10.75f, 0.05f);
    piece->SetLayer(7);
    Steps(60);
    EXPECT_LT(faller->transform().position().y, 9.0f);
    piece->SetLayer(8);

    // An object destroyed with a change pending leaves nothing behind in the list.
    holder->transform().SetPosition({5, 10, 0});
    EXPECT_GT(scene.changedTransforms().size(), 0u);
    scene.Destroy(holder);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircle(scene, {5, 10}, 0.1f, LayerMask::Of(8), found, 2), 0);
}
