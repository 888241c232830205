/*
 * Plays the shipped game scene headless and checks the course of obstacles it lays. One test
 * attaches the autopilot and samples the pool manager after each frame, comparing its state with
 * the previous frame's to detect placements and removals, then judges the totals after two minutes
 * of game time. The other leaves the character unsteered until it dies, then restarts and waits
 * for new pieces. Both go through one fixture, which loads the scene, looks up the objects and
 * records deaths and resets from game events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"
#include "game/screens/PopupManager.h"
#include "game/spawning/SpawningManager.h"
#include "tests/support/ShippedGame.h"

namespace {

// The shipped game scene, headless at 60 frames per second, a run started as the title would start it.
struct CourseRun : testsupport::ShippedGame {
    game::SpawningManager* spawner = nullptr;
    game::GameStats* stats = nullptr;
    eng::Camera* camera = nullptr;
    // Negative means no death yet; later deaths leave the first time in place.
    double firstDeathAt = -1;
    int resets = 0;  // restarts and quits, which clear the whole course at once

    // The scene has to be loaded before the lookups. They may come back null, so the first test
    // asserts on them before use.
    explicit CourseRun(uint32_t seed) : ShippedGame(seed) {
        LoadScene();
        spawner = scene.FindObjectOfType<game::SpawningManager>();
        stats = assets.Find<game::GameStats>("GameStats");
        camera = eng::Camera::Main(scene);
        Listen("RestartClickEvent", [this] { ++resets; });
        Listen("QuitClickEvent", [this] { ++resets; });
        Listen("OnDeathStartEvent", [this] {
            if (firstDeathAt < 0) firstDeathAt = eng::Time::time();
        });
    }
    void Start() { Raise("StartClickEvent"); }
    void Frame() { Frames(1); }
};

TEST(CourseScene, TwoMinutesOfAutoplayKeepTheCourseFlowing) {
    CourseRun run(1);
    ASSERT_NE(run.spawner, nullptr);
    ASSERT_NE(run.stats, nullptr);
    ASSERT_NE(run.camera, nullptr);
    game::Autopilot* pilot = game::Autopilot::Attach(run.scene);
    ASSERT_NE(pilot, nullptr);
    game::PoolManager* pm = run.spawner->GetPoolManager();
    ASSERT_NE(pm, nullptr);

    // The copies under each pool's containers, before the run.
    auto countCopies = [&] {
        // Flags without a pool get no entry, which is why the reads below check count() before
        // at().
        std::map<int, size_t> n;
        for (int f = 1; f <= 7; ++f)
            if (auto* pool = pm->GetPool(static_cast<game::PoolFlag>(f)))
                for (size_t i = 0; i < pool->GetPoolContainer()->childCount(); ++i)
                    n[f] += pool->GetPoolContainer()->child(i)->childCount();
        return n;
    };
    // Taken before the run as the baseline for the comparison at the end: pieces must be reused,
    // with each pool's total unchanged.
    const std::map<int, size_t> copies = countCopies();
    const size_t projectiles = copies.count(3) ? copies.at(3) : 0;
    ASSERT_GE(copies.count(1) ? copies.at(1) : 0, 5u);
    ASSERT_GE(projectiles, 2u);
    run.Start();
    run.Frame();
    auto* popups = run.scene.FindObjectOfType<game::PopupManager>(true);
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->GetPopupObjects().size(), projectiles);  // one warning marker per projectile

    int placed = 0, removedBehind = 0, placedBehind = 0;
    double lastPlacement = 0, longestWait = 0;
    bool started = false;
    game::Poolable* last = nullptr;
    size_t activeBefore = 0;
    std::map<std::string, int> kinds;
    while (eng::Time::time() < 120.0f) {
        // Taken before the frame, because a removal during it would leave a different piece at the
        // front.
        game::Poolable* head = pm->GetActiveCount() ? pm->GetActiveAt(0) : nullptr;
        const int resets = run.resets;
        run.Frame();
        if (!started && run.spawner->GetShouldSpawn()) {
            started = true;
            lastPlacement = eng::Time::time();
        }
        if (!started) continue;
        // A boss encounter clears the course at once and holds it empty until the boss falls, and its
        // shots leave from the boss's hand: the course's own rules hold outside it.
        const game::SOBossData* bossData = run.assets.Find<game::SOBossData>("BossData");
        // Keeping the baselines in step during these frames stops the encounter from counting as a
        // long wait, a placement or a removal once it ends.
        if (pm->GetBossSequenceState() || pm->GetIsSpawning() || (bossData && bossData->IsActive()) ||
            (pm->GetMostRecent() && pm->GetMostRecent()->GetFlag() >= game::PoolFlag::BOSSFORMAT)) {
            lastPlacement = eng::Time::time();
            last = pm->GetMostRecent();
            activeBefore = pm->GetActiveCount();
            continue;
        }
        float right = game::CameraHelper::GetCameraRightX(run.camera);
        // A placement shows as a changed pointer, so several within one frame count once.
        if (pm->GetMostRecent() != last) {
            last = pm->GetMostRecent();
            ++placed;
            kinds[last->GetName()]++;
            // The piece's left edge may lie at most one unit inside the view's right edge. With
            // the edge at 20, a piece centred at 21 with half width 3 starts at 18, below 19, and
            // counts as appearing in view.
            if (last->transform().position().x - last->GetHalfWidth() < right - 1.0f) ++placedBehind;
            // Waits count only up to the first death, so the interruption it brings is not taken
            // for a stall.
            if (run.firstDeathAt < 0) {
                longestWait = std::max(longestWait, eng::Time::time() - lastPlacement);
                lastPlacement = eng::Time::time();
            }
        }
        // Removals take the oldest piece once its right edge has left the view (a new run clears them all).
        if (pm->GetActiveCount() < activeBefore && run.resets == resets) {
            ++removedBehind;
            // Stops the test here if there was no front piece, since the next check dereferences
            // it. A removed piece is switched off, not destroyed, so its edge can still be read.
            ASSERT_TRUE(head && !head->gameObject()->activeSelf());
            EXPECT_LT(head->GetBaseRightX(), game::CameraHelper::GetCameraLeftX(run.camera) + 0.5f)
                << head->GetName();
        }
        activeBefore = pm->GetActiveCount();
    }
    EXPECT_EQ(countCopies(), copies) << "a pool grew or lost copies";
    EXPECT_TRUE(started);
    EXPECT_GT(placed, 60);
    EXPECT_GT(removedBehind, 40);
    EXPECT_EQ(placedBehind, 0);
    EXPECT_LT(longestWait, 4.0f) << "the course stalled";
    EXPECT_GE(kinds.size(), 5u);
    // Without a death the whole run counts as survived; a death at 75 s would still pass the 60 s
    // bound.
    double survived = run.firstDeathAt < 0 ? eng::Time::time() : run.firstDeathAt;
    EXPECT_GT(survived, 60.0f) << "the autopilot died after " << survived << " s";
    for (const auto& [name, n] : kinds) std::printf("  %-12s %d\n", name.c_str(), n);
    std::printf("  placed %d, removed %d, survived %.1f s, distance %d\n", placed, removedBehind, survived,
                run.stats->GetDistance());
}

TEST(CourseScene, ACharacterFlyingStraightHitsAHazard) {
    CourseRun run(2);
    // No autopilot is attached and no input is given, so the character is never steered.
    run.Start();
    while (eng::Time::time() < 120.0f && run.firstDeathAt < 0) run.Frame();
    // Still -1 if the loop ran out of time, which fails here.
    EXPECT_GE(run.firstDeathAt, 0.0f) << "no hazard was ever touched";
    EXPECT_GE(run.stats->GetDeathCount(), 1);

    // A restart clears the course and the run camera starts it again.
    game::PoolManager* pm = run.spawner->GetPoolManager();
    auto* events = run.assets.Find<game::EventManager>("EventManager");
    events->RaiseGameEvent("RestartClickEvent");
    // Checked before another frame runs, so the restart must clear the course while the event is
    // being raised.
    EXPECT_EQ(pm->GetActiveCount(), 0u);
    EXPECT_FALSE(run.spawner->GetShouldSpawn());
    // Allows eight seconds of game time from the restart, and the wait ends as soon as one piece
    // is active.
    double restartedAt = eng::Time::time();
    while (eng::Time::time() < restartedAt + 8.0f && pm->GetActiveCount() == 0) run.Frame();
    EXPECT_TRUE(run.spawner->GetShouldSpawn());
    EXPECT_GT(pm->GetActiveCount(), 0u);
}

}  // namespace
