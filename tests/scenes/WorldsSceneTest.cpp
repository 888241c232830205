// The shipped game going through its portal: the world changes, and with it the sky, the layers, the floor
// and the music; from the third world the floor collapses and a fall into the void ends the run.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"
#include "game/scenery/FlooringParallaxController.h"
#include "game/scenery/WorldData.h"
#include "game/scenery/WorldManager.h"
#include "tests/support/ShippedGame.h"

namespace {

struct WorldsRun : testsupport::ShippedGame {
    game::GameStats* stats = nullptr;
    game::WorldData* worlds = nullptr;
    eng::AudioService* audio = nullptr;
    game::FlooringParallaxController* floor = nullptr;
    eng::GameObject* player = nullptr;
    int collapses = 0, deaths = 0;

    WorldsRun() : ShippedGame(3) {
        audio = &scene.Service<eng::AudioService>();
        audio->Configure(AssetsDir(), nullptr);  // silent, but every switch is recorded
        LoadScene();
        stats = assets.FindFirst<game::GameStats>();
        worlds = assets.FindFirst<game::WorldData>();
        floor = scene.FindObjectOfType<game::FlooringParallaxController>();
        player = scene.Find("/Player");
        Listen("OnGroundCollapseBegin", [this] { ++collapses; });
        Listen("OnDeathStartEvent", [this] { ++deaths; });
    }
    const game::WorldBackgrounds* Set(int w) const { return worlds->BackgroundSets[static_cast<size_t>(w)]; }
    static eng::Sprite* SpriteOf(eng::GameObject* o) {
        return o->GetComponent<eng::SpriteRenderer>()->sprite;
    }
    // Puts the portal on the character, as the course does after a boss, and waits for the world to change.
    bool EnterPortal() {
        const int before = stats->GetCurrentWorld();
        eng::GameObject* portal = scene.Find("/Portal");
        portal->SetActive(true);
        portal->transform().SetPosition(player->transform().position());
        return RunUntil(1.0f, [&] { return stats->GetCurrentWorld() != before; });
    }
    // The last music switch set, such as "World1".
    std::string Music() const {
        const eng::AudioRecorder& r = audio->recorder();
        for (size_t i = r.size(); i-- > 0;) {
            const std::string name = r.at(i).name;
            if (r.at(i).action == eng::AudioAction::Switch && name.rfind("Music:", 0) == 0)
                return name.substr(6);
        }
        return "";
    }
    // Every shown layer's row spans the view, however long it was hidden while the camera ran on.
    ::testing::AssertionResult LayersCoverTheView() {
        const float left = game::CameraHelper::GetCameraLeftX(eng::Camera::Main(scene));
        const float right = game::CameraHelper::GetCameraRightX(eng::Camera::Main(scene));
        eng::GameObject* layers = scene.Find("/Backgrounds");
        for (size_t i = 0; i < layers->childCount(); ++i) {
            eng::GameObject* layer = layers->child(i);
            if (!layer->activeSelf()) continue;
            float lo = 1e9f, hi = -1e9f;
            for (size_t t = 0; t < layer->childCount(); ++t) {
                const float x = layer->child(t)->transform().position().x;
                const float half = 0.5f * SpriteOf(layer->child(t))->size.x;
                lo = std::min(lo, x - half);
                hi = std::max(hi, x + half);
            }
            if (lo > left || hi < right)
                return ::testing::AssertionFailure() << "layer " << i << " spans " << lo << " to " << hi
                                                     << ", the view " << left << " to " << right;
        }
        return ::testing::AssertionSuccess();
    }
    // The scene wears world `w`'s set: every shown layer's tiles, the sky and the floor.
    ::testing::AssertionResult Wears(int w) {
        const game::WorldBackgrounds* set = Set(w);
        eng::GameObject* layers = scene.Find("/Backgrounds");
        for (size_t i = 0; i < layers->childCount(); ++i) {
            eng::GameObject* layer = layers->child(i);
            if (layer->activeSelf() != (i < set->BackgroundLayers.size()))
                return ::testing::AssertionFailure() << "layer " << i << " shown or hidden wrongly";
            if (!layer->activeSelf()) continue;
            const auto& images = set->BackgroundLayers[i].LayerSprites;
            for (size_t t = 0; t < layer->childCount(); ++t)
                if (std::find(images.begin(), images.end(), SpriteOf(layer->child(t))) == images.end())
                    return ::testing::AssertionFailure() << "layer " << i << " tile " << t;
        }
        eng::GameObject* sky = scene.Find("/Sky");
        for (size_t t = 0; t < sky->childCount(); ++t)
            if (SpriteOf(sky->child(t)) != set->SkyBackdrop)
                return ::testing::AssertionFailure() << "sky " << t;
        eng::GameObject* tiles = scene.Find("/FloorRig/Floor");
        for (size_t t = 0; t < tiles->childCount(); ++t)
            if (SpriteOf(tiles->child(t)) != set->Flooring)
                return ::testing::AssertionFailure() << "floor " << t;
        if (!(eng::Camera::Main(scene)->backgroundColor == set->CamSkyboxColor))
            return ::testing::AssertionFailure() << "colour";
        return ::testing::AssertionSuccess();
    }
};

TEST(WorldsScene, ThroughThePortalTheRunGoesOnInTheNextWorldAndTheFloorCollapsesThere) {
    WorldsRun run;
    ASSERT_NE(run.floor, nullptr);
    ASSERT_GE(run.worlds->BackgroundSets.size(), 4u);
    game::Autopilot* pilot = game::Autopilot::Attach(run.scene);
    ASSERT_NE(pilot, nullptr);
    run.Raise("StartClickEvent");
    run.Raise("OnMusicChangeEvent");  // as the title's press does
    run.Run(3);
    EXPECT_TRUE(run.Wears(0));
    EXPECT_EQ(run.Music(), "Menu");  // the first world plays the title's music
    const int requirement = run.stats->GetBossCoinKillRequirement();

    ASSERT_TRUE(run.EnterPortal());
    EXPECT_EQ(run.stats->GetCurrentWorld(), 1);
    EXPECT_TRUE(run.Wears(1));
    EXPECT_EQ(run.Music(), "World1");
    EXPECT_GT(run.stats->GetBossCoinKillRequirement(), requirement);
    run.Run(1);
    EXPECT_FALSE(run.stats->IsDead());
    // Further on, as after a while in this world, where the third layer has never been (short of the boss).
    const eng::Vec3 at = run.player->transform().position();
    run.player->GetComponent<eng::RigidBody2D>()->SetPosition({at.x + 250, at.y});
    eng::Transform& cam = eng::Camera::Main(run.scene)->gameObject()->transform();
    cam.SetPosition(cam.position() + eng::Vec3{250, 0, 0});
    run.Run(1);

    ASSERT_TRUE(run.EnterPortal());
    EXPECT_EQ(run.stats->GetCurrentWorld(), 2);
    EXPECT_TRUE(run.Wears(2));  // three layers now
    EXPECT_EQ(run.Music(), "World2");
    run.Frames(1);
    EXPECT_TRUE(run.LayersCoverTheView());  // the third layer, hidden until now, is laid round the view
    run.Run(5);
    EXPECT_TRUE(run.LayersCoverTheView());

    // The next roll collapses the floor: a warning, then the floor sinks out of view, and the autopilot
    // keeps the character in the air above the void.
    run.floor->collapseChance = 100;
    ASSERT_TRUE(run.RunUntil(11, [&] { return run.floor->collapsed; }));
    ASSERT_TRUE(run.RunUntil(3.5f, [&] { return run.collapses == 1; }));
    ASSERT_TRUE(run.RunUntil(14, [&] { return run.floor->transform().localPosition().y <= -15; }));
    EXPECT_TRUE(run.Wears(2));
    const int deathsBefore = run.deaths;
    const int fallsBefore = run.stats->KilledByEnviroment();

    // Let go: the character falls out of view into the void, which ends the run.
    pilot->SetEnabled(false);
    ASSERT_TRUE(run.RunUntil(5, [&] { return run.stats->IsDead(); }));
    EXPECT_EQ(run.deaths, deathsBefore + 1);
    EXPECT_EQ(run.stats->KilledByEnviroment(), fallsBefore + 1);
    EXPECT_LT(run.player->transform().position().y, -6.85f);  // below the view's foot
    // It died as it reached the pit's top, 8.5 below the camera, wherever the pit lagged sideways.
    EXPECT_GT(run.player->transform().position().y, -9.5f);
}

// A drawing run holds the showing world's page, not the others: the next one is decoded ahead, and the one
// left behind goes once the change has dressed the scene, whose layers then draw from the new page.
TEST(WorldsScene, AWorldChangeInADrawingRunKeepsOneWorldPageAndShowsTheNewArt) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(RUNNER_BUILD_ATLAS_DIR) / "world2.json"))
        GTEST_SKIP() << "no atlases built";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    {
        WorldsRun run;
        eng::Renderer& renderer = run.scene.Service<eng::Renderer>();
        ASSERT_TRUE(renderer.UseOffscreen(192, 108));
        renderer.SetAtlasDir(RUNNER_BUILD_ATLAS_DIR);
        renderer.PrepareLooks(run.assets);
        auto* manager = run.scene.FindObjectOfType<game::WorldManager>();
        ASSERT_NE(manager, nullptr);
        manager->ResetWorldData();  // as at the start of a drawing run
        run.Raise("StartClickEvent");
        run.Frames(2);
        EXPECT_TRUE(renderer.atlasHeld("world1"));
        for (const char* other : {"world2", "world3", "world4"})
            EXPECT_FALSE(renderer.atlasHeld(other)) << other;

        eng::LogCapture log;
        manager->ReadyNextWorld();  // as when the boss shows
        for (int i = 0; i < 500 && !renderer.atlasHeld("world2"); ++i) {
            run.Frames(1);
            SDL_Delay(2);
        }
        ASSERT_TRUE(renderer.atlasHeld("world2"));
        ASSERT_TRUE(run.EnterPortal());
        ASSERT_TRUE(run.EnterPortal());
        EXPECT_TRUE(run.Wears(2));
        run.Frames(1);
        EXPECT_TRUE(renderer.atlasHeld("world3"));
        for (const char* other : {"world1", "world2", "world4"})
            EXPECT_FALSE(renderer.atlasHeld(other)) << other;
        // The second change was not readied ahead: it waited for its page, and said so, once.
        EXPECT_EQ(log.Count("was not ready in time"), 1);
        EXPECT_EQ(log.ErrorCount(), 0);

        // Every shown layer tile draws from the new page, not a shape of its own.
        const game::WorldBackgrounds* set = run.Set(2);
        SDL_Rect src{};
        SDL_Texture* page = renderer.Texture(*set->Flooring, &src);
        ASSERT_NE(page, nullptr);
        for (const game::Backgrounds& layer : set->BackgroundLayers)
            for (const eng::Sprite* sprite : layer.LayerSprites) {
                if (sprite->atlas != set->Flooring->atlas) continue;
                EXPECT_EQ(renderer.Texture(*sprite, &src), page) << sprite->name();
            }
        EXPECT_GT(renderer.drawnLastFrame(), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WorldsScene, ARestartStartsAgainInTheFirstWorldOnAWholeFloor) {
    WorldsRun run;
    run.Raise("StartClickEvent");
    run.Run(1);
    ASSERT_TRUE(run.EnterPortal());
    ASSERT_TRUE(run.EnterPortal());
    ASSERT_TRUE(run.EnterPortal());
    EXPECT_EQ(run.stats->GetCurrentWorld(), 3);
    EXPECT_TRUE(run.Wears(3));
    EXPECT_EQ(run.Music(), "Sandlands");
    run.floor->BeginCollapseSequence();
    run.Run(8);
    ASSERT_LT(run.floor->transform().localPosition().y, -6);

    run.Raise("RestartClickEvent");
    run.Run(1);
    EXPECT_EQ(run.stats->GetCurrentWorld(), 0);
    EXPECT_TRUE(run.Wears(0));
    EXPECT_EQ(run.Music(), "Menu");
    EXPECT_FALSE(run.floor->collapsed);
    EXPECT_FLOAT_EQ(run.floor->transform().localPosition().y, -6);
    run.Run(20);
    EXPECT_FLOAT_EQ(run.floor->transform().localPosition().y, -6);  // nothing left over sinks it
}

}  // namespace
