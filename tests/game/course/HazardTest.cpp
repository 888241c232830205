/*
 * Exercises the obstacles of the course, walls and projectiles, on a CourseRig that records raised
 * events and supplies shared stats. Most touch tests hand a made-up contact straight to
 * OnTriggerEnter2D, while one lets the physics produce it. The wall tests cover spinning, turning,
 * height choice and the outline pulse, with random draws checked by sampling many of them. The
 * projectile tests enable an object, which launches it, and read the body's velocity after a few
 * frames. Hazards are built complete before they join the scene, because the scene then takes
 * ownership and the tests keep a plain pointer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/course/CourseProjectile.h"
#include "game/course/ObstacleFormat.h"
#include "game/course/Wall.h"
#include "game/screens/PopupManager.h"
#include "tests/game/spawning/CourseTestKit.h"

namespace {

using game::Projectile;
using game::Wall;

struct HazardTest : ::testing::Test {
    coursekit::CourseRig rig;

    // Gives the hazard a trigger box, an Animator that knows the "Destroyed" flag, and the rig's
    // stats and events. The size matters to the tests on orientation and height, which depend on
    // the box.
    template <class T>
    T* MakeHazard(const char* name, eng::Vec2 size = {1, 1}) {
        auto o = std::make_unique<eng::GameObject>(name);
        o->SetLayer(15);
        auto* box = o->AddComponent<eng::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        auto* anim = o->AddComponent<eng::Animator>();
        anim->boolParameters = {"Destroyed"};
        auto* h = o->AddComponent<T>();
        h->Stats = rig.stats;
        h->GameEventManager = rig.events;
        rig.scene.Add(std::move(o));
        return h;
    }
    // A contact that carries nothing but the other object's layer, which is enough for the touch
    // handlers tested here.
    eng::Contact2D Touch(int layer) {
        eng::Contact2D c;
        c.otherLayer = layer;
        return c;
    }
    bool Destroyed(game::Obstacle* o) { return o->GetAnimator()->GetBool("Destroyed"); }
};

TEST_F(HazardTest, TouchWhileInvincibleEndsTheBarrierInsteadOfTheRun) {
    Wall* wall = MakeHazard<Wall>("Spike");
    rig.stats->SetInvincibility(true);
    // With invincibility on, the touch still breaks the wall but raises the barrier's end instead
    // of the death event and its sound.
    wall->OnTriggerEnter2D(Touch(11));
    EXPECT_TRUE(Destroyed(wall));
    EXPECT_EQ(rig.Count("OnBarrierEndEvent"), 1);
    EXPECT_EQ(rig.Count("OnDeathStartEvent"), 0);
    EXPECT_EQ(rig.Count("OnPlaySFXEvent"), 0);
    EXPECT_FALSE(rig.stats->IsDead());
}

TEST_F(HazardTest, ASecondLethalTouchCountsNoSecondDeath) {
    Wall* wall = MakeHazard<Wall>("Spike");
    wall->OnTriggerEnter2D(Touch(11));
    EXPECT_TRUE(rig.stats->IsDead());
    EXPECT_EQ(rig.stats->GetDeathCount(), 1);
    EXPECT_EQ(rig.Count("OnDeathStartEvent"), 1);
    ASSERT_EQ(rig.Count("OnPlaySFXEvent"), 1);
    // The last event raised by the lethal touch carries the character's layer, 11.
    EXPECT_EQ(rig.raisedLayers.back(), 11);

    // Repooling clears the destroyed flag, so the same wall can be hit again. The second hit
    // breaks it and sounds again, but the run is already dead, so the death count and the death
    // event stay at one.
    wall->OnRepool();
    EXPECT_FALSE(Destroyed(wall));
    wall->OnTriggerEnter2D(Touch(11));
    EXPECT_TRUE(Destroyed(wall));
    EXPECT_TRUE(rig.stats->IsDead());
    EXPECT_EQ(rig.stats->GetDeathCount(), 1);
    EXPECT_EQ(rig.Count("OnDeathStartEvent"), 1);
    EXPECT_EQ(rig.Count("OnPlaySFXEvent"), 2);
}

TEST_F(HazardTest, OnlyTheCharacterLayerAndNotAFormatReacts) {
    Wall* wall = MakeHazard<Wall>("Spike");
    auto* format = MakeHazard<game::ObstacleFormat>("Group");
    wall->OnTriggerEnter2D(Touch(8));   // a coin
    wall->OnTriggerEnter2D(Touch(10));  // the ground
    // A format ignores even the character's layer, the one that breaks a wall.
    format->OnTriggerEnter2D(Touch(11));
    EXPECT_FALSE(Destroyed(wall));
    EXPECT_FALSE(Destroyed(format));
    EXPECT_TRUE(rig.raised.empty());
    EXPECT_FALSE(rig.stats->IsDead());
}

TEST_F(HazardTest, ARealContactWithTheCharacterKills) {
    MakeHazard<Wall>("Spike")->transform().SetPosition({3, 0, 0});
    auto p = std::make_unique<eng::GameObject>("Player");
    p->SetLayer(11);
    auto* body = p->AddComponent<eng::RigidBody2D>();
    // Without gravity the body keeps to y = 0, the height of the wall.
    body->gravityScale = 0;
    p->AddComponent<eng::BoxCollider2D>();
    rig.scene.Add(std::move(p));
    body->SetVelocity({10, 0});
    // Half a second at 10 units per second carries the character 5 units, past the wall at x = 3.
    // The expected count of one also shows that passing through the trigger does not kill
    // repeatedly.
    rig.Frames(30);
    EXPECT_EQ(rig.Count("OnDeathStartEvent"), 1);
}

TEST_F(HazardTest, DefaultWallsSpinAboutOnceInElevenPlacementsAtNinetyToOneEightyDegrees) {
    Wall* wall = MakeHazard<Wall>("Bar", {1, 4});
    wall->AllowRotation = true;
    wall->RotationSetup();
    int spins = 0;
    // With a chance of 1 in 11, about 1000 of the 11000 draws should spin. The tolerance of 0.01
    // accepts roughly 890 to 1110, some 3.6 standard deviations either way.
    const int n = 11000;
    for (int i = 0; i < n; ++i) {
        wall->SetRotation();
        if (wall->canRotate) {
            ++spins;
            // The factor scales a base of 90 degrees per second, so 1 to 2 means 90 to 180.
            ASSERT_GE(wall->GetRotationSpeedMultiplier(), 1.0f);
            ASSERT_LE(wall->GetRotationSpeedMultiplier(), 2.0f);
        }
    }
    EXPECT_NEAR(spins / static_cast<double>(n), 1.0 / 11.0, 0.01);

    // A spinning wall turns by 90 x factor degrees per second of game time.
    wall->gameObject()->SetActive(true);
    // The last draw may have left this off, so it is forced on; the factor left by the draws is
    // read back for the expected turn.
    wall->canRotate = true;
    // The draws may already have turned the wall, so the difference is measured rather than the
    // final angle.
    float before = wall->transform().localRotation();
    rig.Frames(60);
    float turned = wall->transform().localRotation() - before;
    EXPECT_NEAR(turned, 90.0f * wall->GetRotationSpeedMultiplier(), 2.0f);
}

TEST_F(HazardTest, SpinningWallsStandInTheirTallerOrientation) {
    struct Case {
        eng::Vec2 size;
        float expected;
    } cases[] = {{{4, 1}, 90.0f}, {{1, 4}, 0.0f}};
    // A 4 x 1 bar needs a quarter turn to stand 4 high, while a 1 x 4 bar already does and stays
    // at 0. In both cases the call leaves the object inactive.
    for (const Case& c : cases) {
        Wall* wall = MakeHazard<Wall>("Bar", c.size);
        wall->SetMaxHeightRotation();
        EXPECT_FLOAT_EQ(wall->transform().localRotation(), c.expected) << c.size.x << "x" << c.size.y;
        EXPECT_FALSE(wall->gameObject()->activeSelf());
    }
}

TEST_F(HazardTest, WallTurnsAddUpAndSharedAnglesAreDrawn) {
    Wall* wall = MakeHazard<Wall>("Bar");
    wall->UseRotationShares = true;
    // A single entry makes the draw certain: 45 degrees each time. Two calls give 90 because each
    // turn is added to the current angle instead of replacing it.
    wall->RotationShares = {{45.0f, 1}};
    wall->RotationSetup();
    wall->SetRotation();
    wall->SetRotation();
    EXPECT_FLOAT_EQ(wall->transform().localRotation(), 90.0f);

    eng::LogCapture log;
    // With no shares left there is nothing to draw from: the call logs one message and the angle
    // stays at 90.
    wall->RotationShares.clear();
    wall->RotationSetup();
    wall->SetRotation();
    EXPECT_FLOAT_EQ(wall->transform().localRotation(), 90.0f);
    EXPECT_EQ(log.Count("out of bounds for this map"), 1);
}

TEST_F(HazardTest, WallHeightsFollowTheCurveBetweenTheSurfaces) {
    Wall* wall = MakeHazard<Wall>("Block", {1, 2});
    // A straight line from (0,0) to (1,1) leaves the draw unshaped, so heights should spread
    // evenly over the allowed range.
    wall->YPosAnimationCurve = eng::Curve{{{0, 0}, {1, 1}}};
    // Called by hand because the wall joined the scene before the curve was assigned.
    wall->Awake();  // the curve is taken at creation
    wall->SetExtents();
    float lo = 100, hi = -100, sum = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        // The block is 2 high, so its centre must keep 1 unit from each surface: between -4 and 4
        // that leaves -3 to 3.
        float y = wall->DetermineYPos(-4, 4);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        sum += y;
    }
    EXPECT_GE(lo, -3.0f);
    EXPECT_LE(hi, 3.0f);
    // The samples must also come within 0.1 of both ends, so a range that is too narrow fails as
    // well. With 4000 even draws over 6 units, missing either end strip is practically impossible.
    EXPECT_LT(lo, -2.9f);
    EXPECT_GT(hi, 2.9f);
    EXPECT_NEAR(sum / n, 0.0f, 0.15f);
}

TEST_F(HazardTest, WallOutlinePulsesWithinItsRange) {
    auto o = std::make_unique<eng::GameObject>("Glow");
    o->AddComponent<eng::BoxCollider2D>();
    auto* rend = o->AddComponent<eng::SpriteRenderer>();
    auto* wall = o->AddComponent<Wall>();
    rig.scene.Add(std::move(o));
    float lo = 1, hi = -1;
    for (int i = 0; i < 600; ++i) {
        rig.Frames(1);
        float w = rend->GetMaterialFloat("_Width", -1);
        // The material must show the wall's own width on each frame, not merely some value within
        // the range.
        ASSERT_FLOAT_EQ(w, wall->GetOutlineWidth());
        lo = std::min(lo, w);
        hi = std::max(hi, w);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, Wall::MAX_OUTLINE_WIDTH);
    // Over 600 frames, ten seconds, the width must swing by more than half the maximum, so a
    // constant outline fails.
    EXPECT_GT(hi - lo, 0.5f * Wall::MAX_OUTLINE_WIDTH);
}

struct ProjectileTest : HazardTest {
    // The object is added inactive because enabling launches it; a test can still change fields
    // such as isBossProjectile before that.
    game::CourseProjectile* MakeProjectile(Projectile::ProjectileMovementType type,
                                           Projectile::ProjectileDirection dir, float force, float speed,
                                           float mass = 1) {
        auto o = std::make_unique<eng::GameObject>("Shot");
        o->SetLayer(15);
        auto* body = o->AddComponent<eng::RigidBody2D>();
        body->gravityScale = 0;
        body->mass = mass;
        o->AddComponent<eng::CircleCollider2D>()->isTrigger = true;
        auto* p = o->AddComponent<game::CourseProjectile>();
        p->Stats = rig.stats;
        p->GameEventManager = rig.events;
        p->MovmentType = type;
        p->Direction = dir;
        p->force = force;
        p->speed = speed;
        o->SetActive(false);
        rig.scene.Add(std::move(o));
        return p;
    }
};

TEST_F(ProjectileTest, LaunchesByMovementTypeAndDirection) {
    using M = Projectile::ProjectileMovementType;
    using D = Projectile::ProjectileDirection;
    // Velocities follow from the movement type: an impulse of 4 on mass 2 gives 2 units per
    // second, and an acceleration of 10 gives 10 x 0.02 = 0.2. That is the gain of a single
    // physics step, although three frames cover 0.05 s, so the push is not repeated on later
    // steps.
    struct Case {
        M type;
        D dir;
        float force, speed, mass;
        eng::Vec2 expected;
    } cases[] = {
        {M::ConstantVelocity, D::Left, 0, 8, 1, {-8, 0}},
        {M::ConstantVelocity, D::Up, 0, 3, 1, {0, 3}},
        {M::ImpulsePhysics, D::Down, 4, 0, 2, {0, -2}},
        {M::ConstantAcceleration, D::Right, 10, 0, 1, {10 * 0.02f, 0}},
        {M::ConstantVelocity, static_cast<D>(7), 0, 5, 1, {-5, 0}},  // out of range: left
        {static_cast<M>(9), D::Right, 3, 0, 1, {3, 0}},              // unknown type: impulse
    };
    for (const Case& c : cases) {
        auto* p = MakeProjectile(c.type, c.dir, c.force, c.speed, c.mass);
        p->gameObject()->SetActive(true);  // enabling launches it
        rig.Frames(3);                     // at least one physics step
        eng::Vec2 v = p->gameObject()->GetComponent<eng::RigidBody2D>()->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << static_cast<int>(c.type) << "/" << static_cast<int>(c.dir);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << static_cast<int>(c.type) << "/" << static_cast<int>(c.dir);
    }
}

TEST_F(ProjectileTest, ConstantVelocityReplacesWhateverVelocityItHad) {
    auto* p = MakeProjectile(Projectile::ProjectileMovementType::ConstantVelocity,
                             Projectile::ProjectileDirection::Left, 0, 8);
    p->gameObject()->SetActive(true);
    auto* body = p->gameObject()->GetComponent<eng::RigidBody2D>();
    // A leftover velocity of (3, 5) must vanish on both axes; adding to it would give (-5, 5)
    // instead of (-8, 0).
    body->SetVelocity({3, 5});
    p->MoveHorizontally();
    rig.Frames(3);
    EXPECT_NEAR(body->velocity().x, -8.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);

    eng::LogCapture log;
    // The projectile's direction is Left, so a request to move vertically is answered with a
    // logged message.
    p->MoveVertically();
    EXPECT_EQ(log.Count("PROJECTILE : Should not move vertically"), 1);
}

TEST_F(ProjectileTest, FirstEnablingRegistersSilentlyAndLaterOnesAnnounce) {
    auto popups = std::make_unique<eng::GameObject>("Popups");
    auto* manager = popups->AddComponent<game::PopupManager>();
    // The popup manager has to be in the scene before the projectile is first enabled, since that
    // is when the projectile registers as a target.
    rig.scene.Add(std::move(popups));
    auto* p = MakeProjectile(Projectile::ProjectileMovementType::ConstantVelocity,
                             Projectile::ProjectileDirection::Left, 0, 8);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(manager->GetTargets().size(), 1u);
    EXPECT_EQ(rig.Count("OnProjectileSpawnEvent"), 0);
    EXPECT_EQ(rig.Count("OnPlaySFXEvent"), 0);
    // Switching off and on stands for reuse: the spawn event and sound now come once, and the
    // target list does not grow a second entry.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(manager->GetTargets().size(), 1u);
    EXPECT_EQ(rig.Count("OnProjectileSpawnEvent"), 1);
    EXPECT_EQ(rig.Count("OnPlaySFXEvent"), 1);

    // Boss projectiles wait to be fired.
    auto* boss = MakeProjectile(Projectile::ProjectileMovementType::ConstantVelocity,
                                Projectile::ProjectileDirection::Left, 0, 8);
    // Set before activation, because enabling would otherwise launch it. It still counts as
    // initialized while it stands still.
    boss->isBossProjectile = true;
    boss->gameObject()->SetActive(true);
    rig.Frames(1);
    EXPECT_NEAR(boss->gameObject()->GetComponent<eng::RigidBody2D>()->velocity().x, 0.0f, 1e-4f);
    EXPECT_TRUE(boss->IsInitialized());
}

}  // namespace
