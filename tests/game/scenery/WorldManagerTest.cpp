/*
 * Checks that changing the world redresses the whole scene: layers, sky, floor and camera colour.
 * Worlds builds the assets and a small scene, links them, and runs one frame so that the manager
 * shows the first world. Tests then call the manager directly and compare the scene with the
 * expected set through Shows. The remaining cases cover a set too large for the scene and a
 * container that was not assigned.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/ParallaxController.h"
#include "game/scenery/WorldData.h"
#include "game/scenery/WorldManager.h"

using namespace game;

namespace {

// A scene of four layer objects, a sky of two tiles and a floor of three, and worlds of 2, 4 and 3 layers.
struct Worlds {
    // Members are destroyed in reverse order, so the assets must stay declared before the scene:
    // its components point to sprites and data held here.
    eng::AssetDatabase assets;
    PersistentStats* persistent = assets.Create<PersistentStats>("PersistentStats");
    GameStats* stats = assets.Create<GameStats>("GameStats");
    WorldData* worlds = assets.Create<WorldData>("WorldData");
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::Camera* camera = nullptr;
    eng::GameObject* bg = nullptr;
    eng::GameObject* sky = nullptr;
    eng::GameObject* floor = nullptr;
    WorldManager* manager = nullptr;

    explicit Worlds(std::initializer_list<int> layerCounts = {2, 4, 3}) {
        eng::Time::Reset();
        int n = 0;
        for (int layers : layerCounts) {
            // The names use the index from 0, but n is already one higher when the colour below is
            // set. The red parts are therefore 0.1, 0.2 and 0.3, which lets Shows tell the worlds
            // apart by colour.
            const std::string w = std::to_string(n++);
            auto* set = assets.Create<WorldBackgrounds>("Set" + w);
            set->CamSkyboxColor = {0.1f * static_cast<float>(n), 0.2f, 0.3f, 1};
            set->SkyBackdrop = assets.Create<eng::Sprite>("Sky" + w);
            set->Flooring = assets.Create<eng::Sprite>("Floor" + w);
            // Every layer gets a sprite of its own, named after its world and index, so a layer
            // left over from another world is noticed even where both worlds have one at that
            // place.
            for (int i = 0; i < layers; ++i)
                set->BackgroundLayers.push_back(
                    {0.5f + 0.1f * static_cast<float>(i),
                     static_cast<float>(i),
                     {assets.Create<eng::Sprite>("Layer" + w + "_" + std::to_string(i))}});
            worlds->BackgroundSets.push_back(set);
        }
        stats->persistentStats = persistent;
        stats->worldData = worlds;
        worlds->Stats = stats;
        {
            eng::LogCapture quiet;
            // Comes after the stats and the world data are linked, so that both can reach each
            // other when they are enabled.
            assets.EnableAll();
        }
        eng::GameObject* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
        bg = scene.CreateObject("Backgrounds");
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* layer = scene.CreateObject("Layer" + std::to_string(i), bg);
            auto* p = layer->AddComponent<ParallaxController>();
            p->BackgroundSize = 20.2f;
            p->CameraTransform = cam;
            p->CanParallaxToCam = true;
            for (int t = 0; t < 3; ++t) {
                eng::GameObject* tile = scene.CreateObject("Tile", layer);
                // Puts the three tiles at -20.2, 0 and 20.2, one BackgroundSize apart and centred
                // on the layer.
                tile->transform().SetLocalPosition({20.2f * static_cast<float>(t - 1), 0, 0});
                tile->AddComponent<eng::SpriteRenderer>();
            }
        }
        sky = scene.CreateObject("Sky");
        for (int i = 0; i < 2; ++i) scene.CreateObject("Backdrop", sky)->AddComponent<eng::SpriteRenderer>();
        floor = scene.CreateObject("Floor");
        for (int i = 0; i < 3; ++i)
            scene.CreateObject("FloorTile", floor)->AddComponent<eng::SpriteRenderer>();
        eng::GameObject* m = scene.CreateObject("WorldManager");
        manager = m->AddComponent<WorldManager>();
        manager->WorldData = worlds;
        manager->Stats = stats;
        manager->BGContainer = bg;
        manager->SkyContainer = sky;
        manager->FloorContainer = floor;
        // The first frame starts the components, and with it the manager dresses the scene for
        // world 0. Its references must therefore be set before this line. The first check of
        // Shows(0) depends on this frame, since no world change has been asked for by then.
        loop.Tick(1.0f / 60);
    }
    ~Worlds() { eng::Time::Reset(); }

    // The object must have a SpriteRenderer, as the result is used without a check. The tiles
    // built above all do.
    static eng::Sprite* SpriteOf(eng::GameObject* o) {
        return o->GetComponent<eng::SpriteRenderer>()->sprite;
    }
    // The scene shows world `w`'s set: its layers on the first children and no others, its sky and floor on
    // every tile, its colour.
    ::testing::AssertionResult Shows(int w) const {
        const WorldBackgrounds* set = worlds->BackgroundSets[static_cast<size_t>(w)];
        // Checked before the scene itself, since a matching picture under the wrong current set
        // would still be an error. The function stops at the first difference, and its message
        // names the part.
        if (worlds->CurrentBackgroundSet != set)
            return ::testing::AssertionFailure() << "not the current set";
        for (size_t i = 0; i < bg->childCount(); ++i) {
            eng::GameObject* layer = bg->child(i);
            const bool wanted = i < set->BackgroundLayers.size();
            if (layer->activeSelf() != wanted)
                return ::testing::AssertionFailure() << "layer " << i << (wanted ? " hidden" : " shown");
            // A hidden layer may still hold the images of an earlier world, so only its active
            // state counts.
            if (!wanted) continue;
            for (size_t t = 0; t < layer->childCount(); ++t)
                if (SpriteOf(layer->child(t)) != set->BackgroundLayers[i].LayerSprites[0])
                    return ::testing::AssertionFailure()
                           << "layer " << i << " tile " << t << " shows another image";
            if (layer->GetComponent<ParallaxController>()->YPosition != set->BackgroundLayers[i].YPosition)
                return ::testing::AssertionFailure() << "layer " << i << " at another height";
        }
        for (size_t t = 0; t < sky->childCount(); ++t)
            if (SpriteOf(sky->child(t)) != set->SkyBackdrop)
                return ::testing::AssertionFailure() << "sky " << t;
        for (size_t t = 0; t < floor->childCount(); ++t)
            if (SpriteOf(floor->child(t)) != set->Flooring)
                return ::testing::AssertionFailure() << "floor " << t;
        if (!(camera->backgroundColor == set->CamSkyboxColor))
            return ::testing::AssertionFailure() << "colour";
        return ::testing::AssertionSuccess();
    }
};

// Walks the worlds 0, 1, 2, 1 and then resets to 0, so layers are both added (2 to 4) and taken
// away (4 to 3, 4 to 2).
TEST(WorldManager, EachWorldShowsItsOwnSetAndHidesTheLayersItHasNot) {
    Worlds w;
    EXPECT_TRUE(w.Shows(0));  // 2 of 4 layers
    // Read before the change, because moving to the next world must raise it. The meter's maximum
    // has to follow the new value.
    const int requirement = w.stats->GetBossCoinKillRequirement();
    w.manager->OnWorldChanged();
    EXPECT_EQ(w.stats->GetCurrentWorld(), 1);
    EXPECT_TRUE(w.Shows(1));  // all 4
    EXPECT_GT(w.stats->GetBossCoinKillRequirement(), requirement);
    EXPECT_FLOAT_EQ(w.stats->GetMaxMeterVal(), static_cast<float>(w.stats->GetBossCoinKillRequirement()));
    w.loop.Tick(1.0f / 60);
    w.manager->OnWorldChanged();
    EXPECT_TRUE(w.Shows(2));  // from 4 to 3: the fourth goes
    w.manager->OnWorldChanged();
    EXPECT_EQ(w.stats->GetCurrentWorld(), 1);  // world 0 is only a run's first
    EXPECT_TRUE(w.Shows(1));
    // No frame runs between the reset and the check, so the reset has to redress the scene itself
    // and not only set the world back.
    w.manager->ResetWorldData();
    EXPECT_EQ(w.stats->GetCurrentWorld(), 0);
    EXPECT_TRUE(w.Shows(0));
}

// The scene has four layer objects and the second set five layers. CheckSets reports this as text,
// while the manager logs one error and shows the four that fit.
TEST(WorldManager, ASetWithMoreLayersThanObjectsIsRefusedByTheCheckAndShownAsFarAsItGoes) {
    Worlds w({2, 5});
    const std::string why = WorldManager::CheckSets(*w.worlds, *w.bg);
    EXPECT_EQ(why,
              "the background set Set1 of world 1 has 5 layers, but Backgrounds has only 4 layer objects");
    // A set with exactly four layers is the largest that passes, and the result is then an empty
    // string. The temporary Worlds lives until the end of this statement, so its data can be read
    // here, but its destructor also resets the shared time while w is still in use.
    EXPECT_EQ(WorldManager::CheckSets(*Worlds({1, 4, 2}).worlds, *w.bg), "");
    // Started after the checks above, so the count covers the world change alone.
    eng::LogCapture log;
    w.manager->OnWorldChanged();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("has more layers than Backgrounds has children"));
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(w.bg->child(i)->activeSelf());
}

TEST(WorldManager, MissingPartsAreSaidOnceEachAndTheRestIsStillDressed) {
    Worlds w;
    // Removed after the constructor's frame, so world 0 was dressed in full and the error comes
    // from this change.
    w.manager->SkyContainer = nullptr;
    eng::LogCapture log;
    w.manager->OnWorldChanged();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("has no SkyContainer"));
    // The floor must carry the new world's image, which shows that the missing sky did not end the
    // change early.
    EXPECT_EQ(Worlds::SpriteOf(w.floor->child(0)), w.worlds->BackgroundSets[1]->Flooring);
}

}  // namespace
