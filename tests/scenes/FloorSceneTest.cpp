#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerMovement.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "tests/support/ShippedGame.h"

namespace fs = std::filesystem;

namespace {

// The shipped character, camera, floor and ceiling, without the course that would end the run.
struct Corridor : testsupport::ShippedGame {
    game::PlayerMovement* player = nullptr;
    eng::RigidBody2D* body = nullptr;
    eng::GameObject* camera = nullptr;
    eng::ProgrammaticInputSource* input = nullptr;

    Corridor() {
        const fs::path kAssets = AssetsDir();
        const fs::path file = dataDir.path() / "corridor.json";
        {
            std::ofstream f(file);
            f << R"({"objects": [], "include": [")" << (kAssets / "scenes/game/player.json").generic_string()
              << R"(", ")" << (kAssets / "scenes/game/camera.json").generic_string() << R"("]})";
        }
        input = &eng::ProgrammaticInputSource::Install(scene);
        LoadScene(file);
        player = scene.FindObjectOfType<game::PlayerMovement>();
        body = player ? player->gameObject()->GetComponent<eng::RigidBody2D>() : nullptr;
        auto* cam = scene.FindObjectOfType<game::Game_Camera_Controller>();
        camera = cam ? cam->gameObject() : nullptr;
    }
    void Frame() { Frames(1); }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    eng::Vec2 pos() const { return player->transform().position().xy(); }
    // The surfaces straight above and below the character.
    eng::RaycastHit2D Probe(eng::Vec2 at, float dirY) {
        return eng::Physics2D::Raycast(scene, at, {0, dirY}, 20, eng::LayerMask{(1u << 10) | (1u << 14)});
    }
};

}  // namespace

TEST(FloorScene, FarPastTheOldEndTheFloorAndCeilingAreThereAndSeamsNeverSnagTheRun) {
    Corridor c;
    ASSERT_NE(c.body, nullptr);
    ASSERT_NE(c.camera, nullptr);
    c.Raise("StartClickEvent");
    c.Run(1);
    // Put the character and its camera far beyond where a fixed floor once ended.
    c.body->SetPosition({25000, -4.5f});
    c.camera->transform().SetPosition({25004, 0, c.camera->transform().position().z});
    c.Run(1);
    EXPECT_TRUE(c.player->IsGrounded());
    EXPECT_NEAR(c.pos().y, -4.55f, 0.05f);
    auto down = c.Probe(c.pos(), -1), up = c.Probe(c.pos(), 1);
    ASSERT_TRUE(down);
    ASSERT_TRUE(up);
    EXPECT_EQ(down.collider->gameObject()->layer(), 10);
    EXPECT_NEAR(down.point.y, -5, 1e-3);
    EXPECT_EQ(up.collider->gameObject()->layer(), 14);
    EXPECT_NEAR(up.point.y, 6.85f, 1e-3);

    // A minute along the floor at top speed, then along the ceiling: the speed never drops at a seam.
    using Hold = eng::ProgrammaticInputSource::Hold;
    for (Hold hold : {Hold::None, Hold::Left}) {
        c.input->SetHold(hold);
        for (int i = 0; i < 30 * 60 && c.body->velocity().x < 14 - 1e-3f; ++i) c.Frame();
        c.Run(1);
        const float startX = c.pos().x;
        for (int i = 0; i < 60 * 60; ++i) {
            c.Frame();
            const char* where = hold == Hold::None ? " on the floor" : " on the ceiling";
            ASSERT_GE(c.body->velocity().x, 14 - 1e-3f) << "snagged at x " << c.pos().x << where;
            ASSERT_NEAR(c.pos().y, hold == Hold::None ? -4.55f : 6.4f, 0.06f)
                << "at x " << c.pos().x << where;
        }
        EXPECT_GT(c.pos().x - startX, 800.0f);  // forty seams
    }
}

TEST(FloorScene, ARestartFarOutFindsTheFloorUnderTheStartAndTheRowFollowsAgain) {
    Corridor c;
    c.Raise("StartClickEvent");
    c.Run(1);
    c.body->SetPosition({30000, -4.5f});
    c.Run(3);
    ASSERT_GT(c.camera->transform().position().x, 29000);

    c.Raise("RestartClickEvent");
    // The camera glides back over a few seconds; the character is put back at the start at once and
    // must have a floor under it all the while.
    for (int i = 0; i < 5 * 60; ++i) {
        c.Frame();
        if (c.pos().x > 100) continue;  // not put back yet
        auto down = c.Probe(c.pos(), -1);
        ASSERT_TRUE(down) << "no floor under the start " << i << " frames after the restart";
        ASSERT_NEAR(down.point.y, -5, 1e-3);
        ASSERT_GT(c.pos().y, -5);
    }
    EXPECT_NEAR(c.camera->transform().position().x, c.pos().x + 4, 1.0f);
    // The new run carries on over fresh tiles.
    c.Raise("StartClickEvent");
    c.Run(60);
    EXPECT_GT(c.pos().x, 500);
    EXPECT_TRUE(c.player->IsGrounded());
    EXPECT_TRUE(c.Probe(c.pos(), -1));
    EXPECT_TRUE(c.Probe(c.pos(), 1));
}

// The ground check answers from the tile it last stood on: a shaken rig, a sinking floor or a tile
// moved on between two steps must show in the very next answer.
TEST(FloorScene, TheGroundCheckSeesTheFloorMoveBetweenSteps) {
    Corridor c;
    c.Raise("StartClickEvent");
    c.Run(1);
    ASSERT_TRUE(c.player->IsGrounded());
    eng::GameObject* floor = c.scene.FindByName("Floor");
    ASSERT_NE(floor, nullptr);
    eng::GameObject* rig = floor->transform().parent()->gameObject();
    eng::GameObject* under = c.Probe(c.pos(), -1).collider->gameObject();
    for (eng::GameObject* moved : {rig, floor, under}) {
        SCOPED_TRACE(moved->name());
        const eng::Vec3 rest = moved->transform().localPosition();
        moved->transform().SetLocalPosition({rest.x, rest.y - 3, rest.z});
        EXPECT_FALSE(c.player->IsGrounded());
        moved->transform().SetLocalPosition(rest);
        EXPECT_TRUE(c.player->IsGrounded());
        if (moved == under) continue;  // its neighbours may still reach under the character
        moved->transform().SetLocalPosition({rest.x + 100, rest.y, rest.z});  // the whole row moved on
        EXPECT_FALSE(c.player->IsGrounded());
        moved->transform().SetLocalPosition(rest);
        EXPECT_TRUE(c.player->IsGrounded());
    }
    under->SetActive(false);
    EXPECT_FALSE(c.player->IsGrounded());
    under->SetActive(true);
    EXPECT_TRUE(c.player->IsGrounded());
}
