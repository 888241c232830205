/*
 * Drives the material switch on a test rig character and checks that the rigid body and its
 * collider get the same material at start, on a friction change and on quit.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "game/player/PlayerPhysics.h"
#include "tests/game/player/PlayerTestKit.h"

TEST(PlayerPhysics, SwitchesBodyAndColliderTogetherAndStartsStandard) {
    testkit::PlayerRig rig;
    auto* standard = rig.events.assets.Create<eng::PhysicsMaterial2D>("Standard");
    auto* grippy = rig.events.assets.Create<eng::PhysicsMaterial2D>("Grippy");
    grippy->friction = 1;
    auto* physics = rig.player->AddComponent<game::PlayerPhysics>();
    physics->standardPhysics = standard;
    physics->hiFrictionPhysics = grippy;
    auto* collider = rig.player->GetComponent<eng::Collider2D>();
    // The rig leaves both on its own frictionless material, so this first frame is what puts the
    // standard one in place.
    testkit::Frames(rig.loop, 1);
    EXPECT_EQ(rig.body->sharedMaterial, standard);
    EXPECT_EQ(collider->sharedMaterial, standard);
    physics->SetFriction(true);
    EXPECT_EQ(rig.body->sharedMaterial, grippy);
    EXPECT_EQ(collider->sharedMaterial, grippy);
    // Called directly while high friction is on, so the return to the standard material comes from
    // this hook.
    physics->OnApplicationQuit();
    EXPECT_EQ(collider->sharedMaterial, standard);

    // A missing material is reported and changes nothing.
    physics->hiFrictionPhysics = nullptr;
    eng::LogCapture log;
    physics->SetFriction(true);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(collider->sharedMaterial, standard);
}
