/*
 * Moves a runner along x one frame at a time and checks what DistanceTracker reports for each
 * position: the time since the last mark, the whole distance in GameStats, the best distance in
 * PersistentStats, and the best-distance and boss events. The fixture creates and enables the
 * assets first, then activates the object holding the two counting listeners, then the runner, so
 * each comes alive with its fields already set. The tests then step through positions with At and
 * compare the counters and stats after each step.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/course/DistanceTracker.h"
#include "game/progress/PersistentStats.h"

using namespace game;

namespace {

struct TrackerFixture : ::testing::Test {
    eng::LogCapture log;
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    GameStats* stats = nullptr;
    PersistentStats* persistent = nullptr;
    DistanceTracker* tracker = nullptr;
    int bestRaises = 0, bossRaises = 0;

    void SetUp() override {
        eng::Time::Reset();
        auto* events = assets.Create<EventManager>("EventManager");
        GameEvent* best = assets.Create<GameEvent>(EventConstants::BEST_DISTANCE_UPDATE_EVENT_NAME);
        GameEvent* boss = assets.Create<GameEvent>("BossSpawned");
        events->gameEvents.push_back(best);
        persistent = assets.Create<PersistentStats>("PersistentStats");
        stats = assets.Create<GameStats>("GameStats");
        stats->persistentStats = persistent;
        stats->eventManager = events;
        assets.EnableAll();
        eng::GameObject* probe = scene.CreateObject("Probe");
        // Kept inactive while the listeners are added, so both have their Event and Response
        // before they are enabled.
        probe->SetActive(false);
        auto* a = probe->AddComponent<GameEventListener>();
        a->Event = best;
        a->Response.Add([this] { ++bestRaises; });
        auto* b = probe->AddComponent<GameEventListener>();
        b->Event = boss;
        b->Response.Add([this] { ++bossRaises; });
        probe->SetActive(true);
        eng::GameObject* runner = scene.CreateObject("Runner");
        runner->SetActive(false);
        tracker = runner->AddComponent<DistanceTracker>();
        tracker->Stats = stats;
        tracker->PStats = persistent;
        tracker->OnBossSpawnedEvent = boss;
        tracker->gameEventManager = events;
        runner->SetActive(true);
        // One frame at the starting position, so a test's first At is not also the tracker's first
        // frame.
        loop.Tick(1.0f / 60);
    }
    void TearDown() override { eng::Time::Reset(); }
    // Position first, then one frame: the tracker reacts during the tick, so expectations after
    // the call see the new x.
    void At(float x) {
        tracker->transform().SetPosition({x, 0, 0});
        loop.Tick(1.0f / 60);
    }
};

}  // namespace

TEST_F(TrackerFixture, MarksEveryFiftyUnitsAndTruncatesTheDistance) {
    At(49.9f);
    EXPECT_GT(tracker->TimeSinceMark(), 0);
    EXPECT_EQ(stats->GetDistance(), 49);
    At(50.2f);
    EXPECT_EQ(tracker->TimeSinceMark(), 0);
    At(50.9f);
    EXPECT_EQ(tracker->TimeSinceMark(), 0);  // still within the mark's unit interval
    At(51.1f);
    EXPECT_GT(tracker->TimeSinceMark(), 0);
    EXPECT_EQ(stats->GetDistance(), 51);
}

TEST_F(TrackerFixture, BestDistanceFollowsTheRunOnceReached) {
    persistent->SetBestDistance(300);
    // Cleared so that the counts below come from the moves alone.
    bestRaises = 0;
    At(299.6f);
    EXPECT_EQ(bestRaises, 0);
    At(300.0f);
    EXPECT_EQ(bestRaises, 1);
    EXPECT_EQ(persistent->GetBestDistance(), 300);
    // 300.4 still truncates to 300, yet the event is raised again: past the record it follows the
    // frames, not changes of the whole number.
    At(300.4f);
    EXPECT_EQ(bestRaises, 2);
    EXPECT_EQ(persistent->GetBestDistance(), 300);
    At(301.2f);
    EXPECT_EQ(persistent->GetBestDistance(), 301);
}

TEST_F(TrackerFixture, BossIsAnnouncedOncePerCycle) {
    float due = stats->GetBossSpawnDistance();
    At(due - 1);
    EXPECT_EQ(bossRaises, 0);
    At(due + 1);
    // A second frame beyond the due distance must not raise the event again; the encounter flag
    // stays set.
    At(due + 30);
    EXPECT_EQ(bossRaises, 1);
    EXPECT_TRUE(stats->GetBossEncounterCheck());
}
