#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameStats.h"
#include "game/scenery/ParallaxController.h"
#include "game/scenery/WorldData.h"

using game::ParallaxController;

namespace {

constexpr float kSize = 20.2f;
constexpr float kHalfView = 12.2f;  // a 16:9 view of height 13.7

// A camera and a layer of three tiles laid left to right around x = 0, as the shipped floor is.
struct Layer {
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::GameObject* camera = nullptr;
    eng::GameObject* layer = nullptr;
    ParallaxController* parallax = nullptr;

    explicit Layer(float speed = 0, std::array<float, 3> xs = {-kSize, 0, kSize}) {
        eng::Time::Reset();
        camera = scene.CreateObject("Camera");
        layer = scene.CreateObject("Floor");
        layer->transform().SetPosition({0, -6, 0});
        parallax = layer->AddComponent<ParallaxController>();
        parallax->BackgroundSize = kSize;
        parallax->ParallaxSpeed = speed;
        parallax->YPosition = -6;
        parallax->CanParallaxToCam = true;
        parallax->CameraTransform = camera;
        for (float x : xs) {
            eng::GameObject* t = scene.CreateObject("Tile", layer);
            t->transform().SetLocalPosition({x, 0, 0});
            t->AddComponent<eng::BoxCollider2D>()->size = {kSize, 2};
        }
        loop.Tick(1.0f / 60);
    }
    ~Layer() { eng::Time::Reset(); }

    void MoveCamera(float x) {
        camera->transform().SetPosition({x, 0, 0});
        loop.Tick(1.0f / 60);
    }
    std::array<float, 3> TileXs() const {
        std::array<float, 3> xs{};
        for (int i = 0; i < 3; ++i) xs[static_cast<size_t>(i)] = parallax->tile(i)->transform().position().x;
        return xs;
    }
    // The tiles sit side by side (no gap, no overlap) and the ends are the ones the controller names.
    ::testing::AssertionResult Contiguous() const {
        auto xs = TileXs();
        auto sorted = xs;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < 3; ++i)
            if (std::fabs(sorted[i] - sorted[i - 1] - kSize) > 0.01f)
                return ::testing::AssertionFailure()
                       << "tiles at " << sorted[0] << ", " << sorted[1] << ", " << sorted[2];
        if (xs[static_cast<size_t>(parallax->leftEnd())] != sorted[0] ||
            xs[static_cast<size_t>(parallax->rightEnd())] != sorted[2])
            return ::testing::AssertionFailure() << "the end indices do not name the end tiles";
        return ::testing::AssertionSuccess();
    }
    bool Covers(float cameraX) const {
        auto xs = TileXs();
        auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        return *lo - kSize / 2 <= cameraX - kHalfView && *hi + kSize / 2 >= cameraX + kHalfView;
    }
};

int MovedTiles(const std::array<float, 3>& before, const std::array<float, 3>& after) {
    int n = 0;
    for (size_t i = 0; i < 3; ++i) n += before[i] != after[i];
    return n;
}

}  // namespace

TEST(ParallaxController, ARunBothWaysMovesEachTileOnceAsTheCameraPassesTheThresholdAndLeavesNoGap) {
    Layer l;
    int moves = 0;
    // Out to 2,000 at a run's top speed per frame, and back again.
    for (int dir : {1, -1}) {
        for (int i = 0; i < 8600; ++i) {
            float x = l.camera->transform().position().x + dir * 14.0f / 60;
            const float threshold = dir > 0 ? l.TileXs()[static_cast<size_t>(l.parallax->rightEnd())] - 10
                                            : l.TileXs()[static_cast<size_t>(l.parallax->leftEnd())] + 10;
            const bool due = dir > 0 ? x > threshold : x < threshold;
            auto before = l.TileXs();
            l.MoveCamera(x);
            int moved = MovedTiles(before, l.TileXs());
            ASSERT_EQ(moved, due ? 1 : 0) << "camera at " << x;
            moves += moved;
            ASSERT_TRUE(l.Contiguous()) << "camera at " << x;
            ASSERT_TRUE(l.Covers(x)) << "camera at " << x;
        }
    }
    EXPECT_GT(moves, 2 * 2000 / 21);
    EXPECT_NEAR(l.camera->transform().position().x, 0, 0.5f);
    // Fixed in the world: the layer itself never moved.
    EXPECT_EQ(l.layer->transform().position(), (eng::Vec3{0, -6, 0}));
}

TEST(ParallaxController, ALayerFollowsItsShareOfTheCameraAndKeepsItsHeight) {
    Layer l(0.5f);
    l.layer->transform().SetPosition({0, 3, 0});
    l.MoveCamera(10);
    EXPECT_FLOAT_EQ(l.layer->transform().position().x, 5);
    EXPECT_FLOAT_EQ(l.layer->transform().position().y, -6);  // put back at YPosition
    l.parallax->ExcludeFromYPos = true;
    l.layer->transform().SetPosition({5, 3, 0});
    l.MoveCamera(12);
    EXPECT_FLOAT_EQ(l.layer->transform().position().y, 3);
    // A held layer neither follows nor wraps, but notes where the camera went.
    l.parallax->ToggleCanParallaxToCam();
    auto before = l.TileXs();
    l.MoveCamera(100);
    EXPECT_EQ(l.TileXs(), before);
    EXPECT_FLOAT_EQ(l.layer->transform().position().x, 6);
    l.parallax->ToggleCanParallaxToCam();
    l.MoveCamera(102);
    EXPECT_FLOAT_EQ(l.layer->transform().position().x, 7);
}

TEST(ParallaxController, AShortJumpCatchesUpATileAFrameAFarOneIsMetAtOnce) {
    Layer l;
    // Two tiles ahead: one tile per frame until the row is round the camera again.
    l.MoveCamera(45);
    EXPECT_TRUE(l.Contiguous());
    EXPECT_FALSE(l.Covers(45));
    l.MoveCamera(45);
    EXPECT_TRUE(l.Covers(45));
    EXPECT_TRUE(l.Contiguous());

    // Far beyond the row (a camera moved by code): the whole row at once, on the same spacing.
    auto before = l.TileXs();
    l.MoveCamera(25000);
    EXPECT_EQ(MovedTiles(before, l.TileXs()), 3);
    EXPECT_TRUE(l.Contiguous());
    EXPECT_TRUE(l.Covers(25000));
    for (float x : l.TileXs()) EXPECT_NEAR(std::remainder(x, kSize), 0, 0.02f) << x;
    before = l.TileXs();
    l.MoveCamera(25000.1f);
    EXPECT_EQ(l.TileXs(), before);
    l.MoveCamera(-30000);
    EXPECT_TRUE(l.Covers(-30000));
    EXPECT_TRUE(l.Contiguous());
}

TEST(ParallaxController, AResetPutsTheRowBackAndHoldsItThereWhileTheCameraComesBack) {
    const std::array<float, 3> start{-kSize, 0, kSize};
    for (bool turnsAway : {false, true}) {
        Layer l;
        for (float x = 0; x < 3000; x += 0.25f) l.MoveCamera(x);
        l.parallax->ResetParallaxPosition();
        EXPECT_TRUE(l.parallax->waitingForCamera());
        EXPECT_EQ(l.TileXs(), start);
        EXPECT_TRUE(l.Contiguous());
        // The camera glides back over many frames; the row waits at the start for it.
        float x = 2990;
        for (; x > (turnsAway ? 200 : 1.5f * kSize); x *= 0.9f) {
            l.MoveCamera(x);
            ASSERT_EQ(l.TileXs(), start) << "camera at " << x;
        }
        if (turnsAway) {
            // It stops coming back: after a few seconds the row goes after it.
            int frames = 0;
            for (; l.parallax->waitingForCamera() && frames < 600; ++frames) l.MoveCamera(x += 0.2f);
            EXPECT_GT(frames, 60);
            EXPECT_LT(frames, 600);
            l.MoveCamera(x += 0.2f);
            EXPECT_TRUE(l.Covers(x));
            continue;
        }
        // Over the row again it follows as before.
        for (x *= 0.9f; x > 4; x -= 0.5f) {
            l.MoveCamera(x);
            ASSERT_TRUE(l.Covers(x)) << x;
        }
        EXPECT_FALSE(l.parallax->waitingForCamera());
        for (; x < 200; x += 0.25f) {
            l.MoveCamera(x);
            ASSERT_TRUE(l.Covers(x)) << x;
        }
    }
}

TEST(ParallaxController, TilesThatAreNotLaidOneWidthApartAreRefusedWithOneLine) {
    eng::LogCapture log;
    Layer l(0, {0, kSize, -kSize});
    auto before = l.TileXs();
    l.MoveCamera(30);
    EXPECT_EQ(l.TileXs(), before);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("tile 2 is not one BackgroundSize to the right"));
}

TEST(ParallaxController, ASpeedOfOneRidesWithTheCameraAndNeverWraps) {
    Layer l(1.0f);
    const auto start = l.TileXs();
    for (float x = 0; x < 500; x += 0.25f) l.MoveCamera(x);
    EXPECT_NEAR(l.TileXs()[1] - l.TileXs()[0], start[1] - start[0], 1e-3f);
    EXPECT_NEAR(l.layer->transform().position().x, 500 - 0.25f, 1e-2f);
    EXPECT_NEAR(l.TileXs()[1] - l.camera->transform().position().x, start[1], 1e-2f);  // never moved in view
}

namespace {

// A layer object that is the second child of its container, and a world set for it.
struct WorldLayer {
    eng::AssetDatabase assets;
    game::GameStats* stats = assets.Create<game::GameStats>("GameStats");
    game::WorldData* worlds = assets.Create<game::WorldData>("WorldData");
    game::WorldBackgrounds* set = assets.Create<game::WorldBackgrounds>("Set");
    eng::Sprite* a = assets.Create<eng::Sprite>("A");
    eng::Sprite* b = assets.Create<eng::Sprite>("B");
    Layer l{0.5f};

    WorldLayer() {
        eng::LogCapture quiet;
        stats->worldData = worlds;
        worlds->Stats = stats;
        worlds->BackgroundSets = {set};
        stats->OnEnable();
        worlds->OnEnable();
        set->BackgroundLayers.resize(2);
        set->BackgroundLayers[1] = {0.8f, 2.5f, {a, b}};
        for (int i = 0; i < 3; ++i) l.parallax->tile(i)->AddComponent<eng::SpriteRenderer>();
        // The layer becomes the second child of a container.
        eng::GameObject* container = l.scene.CreateObject("Container");
        l.scene.CreateObject("Far", container);
        l.layer->SetParent(container);
    }
    eng::Sprite* SpriteOf(int i) const {
        return l.parallax->tile(i)->GetComponent<eng::SpriteRenderer>()->sprite;
    }
};

}  // namespace

TEST(ParallaxController, AWorldsValuesComeFromTheLayerAtItsIndexAndHoldItStillForAMoment) {
    WorldLayer w;
    w.l.parallax->SetParallaxValues(w.worlds);
    EXPECT_EQ(w.l.parallax->BackgroundSprites, (std::vector<eng::Sprite*>{w.a, w.b}));
    EXPECT_FLOAT_EQ(w.l.parallax->YPosition, 2.5f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.SpriteOf(i) == w.a || w.SpriteOf(i) == w.b) << i;
    // Held against the camera for 0.035 s, then at the world's speed.
    EXPECT_FLOAT_EQ(w.l.parallax->ParallaxSpeed, 1.0f);
    const float x0 = w.l.layer->transform().position().x;
    w.l.MoveCamera(1);
    EXPECT_FLOAT_EQ(w.l.layer->transform().position().x - x0, 1.0f);
    EXPECT_FLOAT_EQ(w.l.layer->transform().position().y, 2.5f);
    w.l.MoveCamera(2);
    w.l.MoveCamera(3);
    EXPECT_FLOAT_EQ(w.l.parallax->ParallaxSpeed, 0.8f);
    const float x1 = w.l.layer->transform().position().x;
    w.l.MoveCamera(13);
    EXPECT_NEAR(w.l.layer->transform().position().x - x1, 8.0f, 1e-4f);
    // A temporary speed returns to the world's, not to the one configured at first.
    w.l.parallax->SetParallaxSpeed(2);
    for (int i = 0; i < 3; ++i) w.l.MoveCamera(13);
    EXPECT_FLOAT_EQ(w.l.parallax->ParallaxSpeed, 0.8f);
}

TEST(ParallaxController, ALayerThatKeepsItsHeightKeepsItAndAWiderTileRelaysTheRow) {
    WorldLayer w;
    w.l.parallax->ExcludeFromYPos = true;
    w.l.parallax->YPosition = -6;
    w.set->BackgroundLength = 25;
    w.l.parallax->SetParallaxValues(w.worlds);
    EXPECT_FLOAT_EQ(w.l.parallax->YPosition, -6);
    EXPECT_FLOAT_EQ(w.l.parallax->BackgroundSize, 25);
    auto xs = w.l.TileXs();
    EXPECT_FLOAT_EQ(xs[1] - xs[0], 25);
    EXPECT_FLOAT_EQ(xs[2] - xs[1], 25);
    // The row wraps on the new width from then on, and a reset lays it out on it too.
    for (float x = 0; x < 300; x += 0.25f) w.l.MoveCamera(x);
    xs = w.l.TileXs();
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], 25, 1e-3f);
    EXPECT_NEAR(xs[2] - xs[1], 25, 1e-3f);
    w.l.parallax->ResetParallaxPosition();
    xs = w.l.TileXs();
    EXPECT_NEAR(xs[1] - xs[0], 25, 1e-3f);
    EXPECT_NEAR(xs[0], -25, 1e-3f);
}

TEST(ParallaxController, ALayerWithoutALayerInTheSetSaysSoAndKeepsItsValues) {
    WorldLayer w;
    w.set->BackgroundLayers.resize(1);
    eng::LogCapture log;
    w.l.parallax->SetParallaxValues(w.worlds);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("has no layer 1"));
    EXPECT_FLOAT_EQ(w.l.parallax->ParallaxSpeed, 0.5f);
    EXPECT_TRUE(w.l.parallax->BackgroundSprites.empty());
}

// A frame with the camera well inside the row does not read the end tiles again; whatever moves them
// other than the layer's own following (a tile set by code, the layer or its rig scaled) must still
// bring the wraps that are due in the very next frame.
TEST(ParallaxController, AnEndMovedOtherwiseThanByFollowingIsSeenAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Layer&)> change;
    };
    const Case cases[] = {
        {"the right tile set near the camera",
         [](Layer& l) {
             l.parallax->tile(l.parallax->rightEnd())->transform().SetLocalPosition({-3, 0, 0});
         }},
        {"the layer narrowed",
         [](Layer& l) {
             l.layer->transform().SetLocalScale({0.3f, 1, 1});
         }},
        {"its rig narrowed",
         [](Layer& l) {
             l.layer->transform().parent()->SetLocalScale({0.3f, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer l(0.5f);
        eng::GameObject* rig = l.scene.CreateObject("Rig");
        l.layer->SetParent(rig);
        for (int i = 1; i <= 3; ++i) l.MoveCamera(0.1f * static_cast<float>(i));  // settled mid-row
        c.change(l);
        // A wrap each way may leave the tiles where they were, but not untouched.
        auto touches = [&l] {
            uint32_t n = 0;
            for (int i = 0; i < 3; ++i) n += l.parallax->tile(i)->transform().version();
            return n;
        };
        const uint32_t before = touches();
        l.MoveCamera(0.4f);
        EXPECT_NE(touches(), before);
    }
}
