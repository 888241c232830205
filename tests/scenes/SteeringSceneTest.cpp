#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerMovement.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ShippedGame.h"

namespace fs = std::filesystem;
using Hold = eng::ProgrammaticInputSource::Hold;

namespace {

const fs::path kAssets = testsupport::ShippedGame::AssetsDir();

// The shipped assets and a scene, driven by scripted touches at 60 frames per second.
struct SteeringRun : testsupport::ShippedGame {
    eng::ProgrammaticInputSource* input = nullptr;
    game::PlayerMovement* player = nullptr;
    eng::RigidBody2D* body = nullptr;
    game::Game_Camera_Controller* camera = nullptr;
    int spawnEvents = 0;

    explicit SteeringRun(const fs::path& sceneFile) {
        input = &eng::ProgrammaticInputSource::Install(scene);
        LoadScene(sceneFile);
        player = scene.FindObjectOfType<game::PlayerMovement>();
        body = player ? player->gameObject()->GetComponent<eng::RigidBody2D>() : nullptr;
        camera = scene.FindObjectOfType<game::Game_Camera_Controller>();
        // Count the camera's spawn signal through a listener of our own.
        Listen(game::EventConstants::START_OBSTACLE_SPAWN_EVENT_NAME, [this] { ++spawnEvents; });
    }
    game::EventManager* manager() { return events(); }
    eng::Vec3 playerPos() const { return player->transform().position(); }
    eng::Vec3 cameraPos() const { return camera->transform().position(); }
    // Runs until `done` holds or `limit` seconds pass; returns the seconds taken (or -1).
    template <class F>
    float SecondsUntil(float limit, F done) {
        double start = eng::Time::time();
        while (eng::Time::time() - start < limit) {
            loop.Tick(1.0f / 60.0f);
            if (done()) return static_cast<float>(eng::Time::time() - start);
        }
        return -1;
    }
};

}  // namespace

TEST(SteeringScene, HoldAndReleaseSteerBetweenFloorAndCeilingAndTheCameraFollows) {
    SteeringRun run(kAssets / "scenes" / "game.json");
    ASSERT_NE(run.player, nullptr);
    ASSERT_NE(run.body, nullptr);
    ASSERT_NE(run.camera, nullptr);
    EXPECT_EQ(run.player->gameObject()->layer(), 11);

    run.Run(0.3f);
    EXPECT_TRUE(run.player->IsGrounded());
    // Input is off until the run starts; Space starts it through the run starter.
    EXPECT_TRUE(run.player->disableInput);
    run.input->SetKey(eng::Key::Space, true);
    run.Run(0.05f);
    run.input->SetKey(eng::Key::Space, false);
    EXPECT_FALSE(run.player->disableInput);
    EXPECT_EQ(eng::Camera::Main(run.scene), run.camera->camera());  // the run's follow is on
    run.Run(0.1f);
    EXPECT_TRUE(run.player->IsGrounded());

    // A hold reaches the ceiling in well under a second and stays there.
    float floorY = run.playerPos().y;
    run.input->SetHold(Hold::Left);
    float rise = run.SecondsUntil(1.5f, [&] { return run.playerPos().y > 5.8f; });
    EXPECT_GT(rise, 0.3f);
    EXPECT_LT(rise, 0.9f);
    run.Run(0.4f);
    EXPECT_GT(run.playerPos().y, 5.8f);
    EXPECT_LT(run.playerPos().y, 6.4f);  // the ceiling holds it inside the view

    // Released: the climb is levelled and the character falls back to the floor.
    run.input->SetHold(Hold::None);
    float fall = run.SecondsUntil(2.0f, [&] { return run.player->IsGrounded(); });
    EXPECT_GT(fall, 0.0f);
    EXPECT_NEAR(run.playerPos().y, floorY, 0.05f);

    // A short tap does not fling it into the ceiling.
    run.Run(0.2f);
    run.input->SetHold(Hold::Left);
    run.Run(0.1f);
    run.input->SetHold(Hold::None);
    float peak = run.playerPos().y;
    for (int i = 0; i < 60; ++i) {
        run.loop.Tick(1.0f / 60.0f);
        peak = std::max(peak, run.playerPos().y);
    }
    EXPECT_LT(peak - floorY, 1.5f);

    // Down in the air brings it down faster than letting go.
    run.input->SetHold(Hold::Left);
    run.SecondsUntil(1.5f, [&] { return run.playerPos().y > 5.8f; });
    run.input->SetHold(Hold::Right);
    float pushed = run.SecondsUntil(2.0f, [&] { return run.player->IsGrounded(); });
    EXPECT_GT(pushed, 0.0f);
    EXPECT_LT(pushed, fall);

    // The camera kept up: the character at its configured offset, the view's height at 0.
    EXPECT_NEAR(run.cameraPos().x, run.playerPos().x + 4, 0.5f);
    EXPECT_EQ(run.cameraPos().y, 0.0f);
    EXPECT_GT(run.body->velocity().x, 6.0f);
}

TEST(SteeringScene, ForwardSpeedRisesToItsMaximumOnAClearCourse) {
    // The character's and the camera's own files, without the course that would end the run.
    testsupport::ScratchDir dir;
    SteeringRun run(
        dir.Write("steering.json", R"({"objects": [], "include": [")" +
                                       (kAssets / "scenes/game/player.json").generic_string() + R"(", ")" +
                                       (kAssets / "scenes/game/camera.json").generic_string() + R"("]})"));
    ASSERT_NE(run.body, nullptr);

    run.input->SetKey(eng::Key::Return, true);
    run.loop.Tick(1.0f / 60.0f);
    run.input->SetKey(eng::Key::Return, false);
    run.Run(1.0f);
    float early = run.body->velocity().x;
    EXPECT_GE(early, 6.0f);
    EXPECT_LT(early, 7.0f);
    float toMax = run.SecondsUntil(20.0f, [&] { return run.body->velocity().x >= 14.0f - 1e-3f; });
    EXPECT_GT(toMax, 4.0f);  // some seconds, not at once
    EXPECT_LT(toMax, 15.0f);
    run.Run(2.0f);
    EXPECT_FLOAT_EQ(run.body->velocity().x, 14.0f);
    // The follow tightened after 3 s and announced the course once.
    EXPECT_EQ(run.spawnEvents, 1);
    EXPECT_NEAR(run.cameraPos().x, run.playerPos().x + 4, 0.3f);
}

TEST(SteeringScene, TheTitleWaitsUntilAClickStartsTheRun) {
    SteeringRun run(kAssets / "scenes" / "game.json");
    ASSERT_NE(run.body, nullptr);
    auto* save = run.scene.FindObjectOfType<game::SaveDataManager>();
    auto* stats = run.assets.Find<game::GameStats>("GameStats");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(stats, nullptr);
    const eng::Vec3 start = run.playerPos();
    const eng::Vec3 view = run.cameraPos();

    // Long past the follow's tightening and the course's first hazards, had a run been going.
    run.Run(10.0f);
    EXPECT_NEAR(run.playerPos().x, start.x, 1e-3f) << "the character stands on the title";
    EXPECT_NEAR(run.body->velocity().x, 0.0f, 1e-3f);
    EXPECT_EQ(run.cameraPos().x, view.x);
    EXPECT_EQ(run.spawnEvents, 0) << "nothing spawns";
    EXPECT_EQ(stats->GetDistance(), 0);
    EXPECT_FALSE(stats->IsDead());
    EXPECT_EQ(save->WriteCount(), 0) << "nothing is saved";

    run.input->SetMousePosition({960, 540});
    run.input->SetMouseButton(0, true);
    run.loop.Tick(1.0f / 60.0f);
    run.input->SetMouseButton(0, false);
    run.Run(4.0f);
    EXPECT_GT(run.playerPos().x, start.x + 20.0f);
    EXPECT_EQ(run.spawnEvents, 1);
    EXPECT_GT(stats->GetDistance(), 20);
}
