#include "engine/physics/RayProbe.h"

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

// A character-sized ray straight down from `x`, 0.6 above the floor's top, 0.7 long.
struct Ray {
    Vec2 origin;
    bool operator()(RayProbe& probe, Scene& scene) const {
        return probe.Hits(scene, origin, {0, -1}, 0.7f, LayerMask::Of(10));
    }
    bool Full(Scene& scene) const {
        return static_cast<bool>(Physics2D::Raycast(scene, origin, {0, -1}, 0.7f, LayerMask::Of(10)));
    }
};

}  // namespace

// Standing on a tile, the next ray (from a little further on) is answered from that tile alone.
TEST_F(PhysicsTest, RayProbeAnswersFromTheSurfaceItLastMet) {
    auto* rig = Object("Rig", {0, 0}, 10);
    auto* tile = Object("Tile", {0, -0.5f}, 10, rig);
    Box(tile, {4, 1});
    RayProbe probe;
    EXPECT_TRUE((Ray{{0, 0.6f}})(probe, scene));
    EXPECT_TRUE(probe.lastWasFullCast());
    EXPECT_TRUE((Ray{{1.5f, 0.6f}})(probe, scene));
    EXPECT_FALSE(probe.lastWasFullCast());
    // Off the tile's end, and too high: full casts, which miss.
    EXPECT_FALSE((Ray{{2.5f, 0.6f}})(probe, scene));
    EXPECT_TRUE(probe.lastWasFullCast());
    EXPECT_TRUE((Ray{{0, 0.6f}})(probe, scene));
    EXPECT_FALSE((Ray{{0, 0.8f}})(probe, scene));
    EXPECT_TRUE(probe.lastWasFullCast());
}

// Whatever happens to the surface between two rays, the probe says what a full cast says at that moment.
TEST_F(PhysicsTest, RayProbeNeverAnswersFromAStaleSurface) {
    struct Case {
        const char* what;
        std::function<void(GameObject* rig, GameObject* tile, BoxCollider2D* box)> change;
    };
    const Case cases[] = {
        {"nothing", [](GameObject*, GameObject*, BoxCollider2D*) {}},
        {"the tile moved away",
         [](GameObject*, GameObject* t, BoxCollider2D*) {
             t->transform().SetLocalPosition({10, -0.5f, 0});
         }},
        {"its parent sank",
         [](GameObject* r, GameObject*, BoxCollider2D*) {
             r->transform().SetLocalPosition({0, -0.5f, 0});
         }},
        {"its parent turned",
         [](GameObject* r, GameObject*, BoxCollider2D*) { r->transform().SetLocalRotation(90); }},
        {"its parent shrank",
         [](GameObject* r, GameObject*, BoxCollider2D*) {
             r->transform().SetLocalScale({0.1f, 0.1f, 1});
         }},
        {"the box shrank",
         [](GameObject*, GameObject*, BoxCollider2D* b) {
             b->size = {4, 0.1f};
             b->Refresh();
         }},
        {"the box was disabled", [](GameObject*, GameObject*, BoxCollider2D* b) { b->SetEnabled(false); }},
        {"the tile was switched off",
         [](GameObject*, GameObject* t, BoxCollider2D*) { t->SetActive(false); }},
        {"the tile left the mask", [](GameObject*, GameObject* t, BoxCollider2D*) { t->SetLayer(3); }},
        {"the tile was destroyed",
         [this](GameObject*, GameObject* t, BoxCollider2D*) {
             scene.Destroy(t);
             scene.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        for (bool stepped : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (stepped ? ", then a step" : ""));
            auto* rig = Object("Rig", {0, 0}, 10);
            auto* tile = Object("Tile", {0, -0.5f}, 10, rig);
            BoxCollider2D* box = Box(tile, {4, 1});
            RayProbe probe;
            const Ray ray{{1, 0.6f}};
            ASSERT_TRUE(ray(probe, scene));
            c.change(rig, tile, box);
            if (stepped) Steps(1);
            const bool answer = ray(probe, scene);  // before the full cast syncs the world
            EXPECT_EQ(answer, ray.Full(scene));
            scene.Destroy(rig);
            scene.FlushDestroyed();
        }
    }
}

// A floor that shook and came back to rest between two rays: a step synced it while shaken, so Box2D
// holds it there until the next sync, while its transform says at rest, where the world's cast would put
// it back first. The remembered tile must not be tested where Box2D still holds it.
TEST_F(PhysicsTest, RayProbeDoesNotTrustAShapeMovedBackAfterASync) {
    auto* rig = Object("Rig", {0, 0}, 10);
    auto* tile = Object("Tile", {0, -0.5f}, 10, rig);
    Box(tile, {4, 1});  // x from -2 to 2
    RayProbe probe;
    ASSERT_TRUE((Ray{{1, 0.6f}})(probe, scene));
    rig->transform().SetLocalPosition({3, 0, 0});
    Steps(1);  // Box2D's tile now spans 1 to 5
    rig->transform().SetLocalPosition({0, 0, 0});
    const Ray beyond{{3, 0.6f}};
    EXPECT_FALSE(beyond(probe, scene));
    EXPECT_TRUE(probe.lastWasFullCast());
    EXPECT_FALSE(beyond.Full(scene));
}
