#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/boss/Boss.h"
#include "game/boss/BossAnimations.h"
#include "game/boss/MoveSequenceManager.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "tests/support/ShippedGame.h"

namespace {

// The shipped game, headless, with the autopilot; every boss event it raises is written down in order,
// with the charge meter as it stood when each boss coin was taken.
struct Encounter : testsupport::ShippedGame {
    game::GameStats* stats = nullptr;
    game::SOBossData* boss = nullptr;
    std::vector<std::string> raised;
    std::vector<float> meterAtCoin;
    int fired = 0;

    explicit Encounter(uint32_t seed, int width = 1920, int height = 1080) : ShippedGame(seed) {
        eng::Screen::SetSize(width, height);  // the harness puts it back
        LoadScene();
        stats = assets.Find<game::GameStats>("GameStats");
        boss = assets.Find<game::SOBossData>("BossData");
        auto probe = std::make_unique<eng::GameObject>("BossProbe");
        for (const char* name :
             {"OnBossSpawnedEvent", "OnBossRoared", "OnBossCoinCollectEvent", "OnChargeMeterFilled",
              "OnPlayerAttackEvent", "OnBossDeathEvent", "OnBossAttackEvent", "OnDeathStartEvent"}) {
            auto* l = probe->AddComponent<game::GameEventListener>();
            l->Event = assets.Find<game::GameEvent>(name);
            const std::string n = name;
            l->Response.Add([this, n] {
                if (n == "OnBossAttackEvent") {
                    ++fired;
                    return;
                }
                if (n == "OnBossCoinCollectEvent") meterAtCoin.push_back(stats->GetMeterVal());
                raised.push_back(n);
            });
        }
        scene.Add(std::move(probe));
        game::Autopilot::Attach(scene);
    }
    void Start() { Raise("StartClickEvent"); }
    bool Saw(const std::string& n) const {
        return std::find(raised.begin(), raised.end(), n) != raised.end();
    }
    size_t IndexOf(const std::string& n) const {
        return static_cast<size_t>(std::find(raised.begin(), raised.end(), n) - raised.begin());
    }
    template <class Done>
    void Until(Done done, float seconds) {
        eng::LogCapture quiet;
        if (!done()) RunUntil(seconds, done);
    }
};

}  // namespace

TEST(BossEncounterScene, FromTheBossDistanceToTheRewardInOrder) {
    Encounter run(1);
    ASSERT_NE(run.stats, nullptr);
    ASSERT_NE(run.boss, nullptr);
    EXPECT_FALSE(run.boss->IsActive());
    run.Start();
    const float due = run.stats->GetBossSpawnDistance();
    EXPECT_GE(due, 450.0f);
    EXPECT_LE(due, 487.5f);

    run.Until([&] { return run.Saw("OnBossSpawnedEvent"); }, 90);
    ASSERT_TRUE(run.Saw("OnBossSpawnedEvent"));
    EXPECT_GE(static_cast<float>(run.stats->GetDistance()), due - 1.0f);
    EXPECT_EQ(run.stats->GetBossEncounters(), 1);

    run.Until([&] { return run.boss->IsActive(); }, 5);
    EXPECT_TRUE(run.boss->IsActive());  // shown after the entry shake

    run.Until([&] { return run.Saw("OnBossDeathEvent") || run.Saw("OnDeathStartEvent"); }, 120);
    ASSERT_FALSE(run.Saw("OnDeathStartEvent")) << "the autopilot died in the encounter";
    ASSERT_TRUE(run.Saw("OnBossDeathEvent"));

    // Spawned, roared, the coins, the full meter, the attack, the death: in that order.
    const std::vector<std::string> order = {"OnBossSpawnedEvent", "OnBossRoared", "OnChargeMeterFilled",
                                            "OnPlayerAttackEvent", "OnBossDeathEvent"};
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(run.IndexOf(order[i - 1]), run.IndexOf(order[i])) << order[i - 1] << " before " << order[i];
    EXPECT_LT(run.IndexOf("OnBossCoinCollectEvent"), run.IndexOf("OnChargeMeterFilled"));
    EXPECT_GT(run.fired, 0) << "the boss released no shot before it fell";

    // The meter rose one coin at a time up to the requirement, and filled exactly once.
    const int need = run.stats->GetBossCoinKillRequirement();
    ASSERT_GE(static_cast<int>(run.meterAtCoin.size()), need);
    for (int i = 0; i < need; ++i)
        EXPECT_FLOAT_EQ(run.meterAtCoin[static_cast<size_t>(i)], static_cast<float>(i + 1));
    for (float m : run.meterAtCoin) EXPECT_LE(m, run.stats->GetMaxMeterVal());
    EXPECT_EQ(std::count(run.raised.begin(), run.raised.end(), "OnChargeMeterFilled"), 1);
    EXPECT_EQ(run.stats->GetBossKills(), 1);

    // The boss is gone, the reward is on the course and the portal follows it.
    EXPECT_FALSE(run.boss->IsActive());
    eng::GameObject* reward = run.scene.FindByName("BossReward");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->activeInHierarchy());
    eng::GameObject* portal = run.scene.FindByName("Portal");
    ASSERT_NE(portal, nullptr);
    run.Until([&] { return portal->activeInHierarchy(); }, 10);
    EXPECT_TRUE(portal->activeInHierarchy());
    EXPECT_FALSE(run.stats->GetBossEncounterCheck());  // the next boss is drawn further on
    EXPECT_GT(run.stats->GetBossSpawnDistance(), due);
}

// The boss stands on the right edge, so a wider screen puts it further from the character: the attack
// must still reach it, or the run stalls with the character held still and the boss alive.
TEST(BossEncounterScene, OnEveryScreenShapeTheAttackReachesTheBoss) {
    for (auto [w, h] :
         {std::pair{2340, 1080}, std::pair{2520, 1080}, std::pair{3840, 1080}, std::pair{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Encounter run(1, w, h);
        run.Start();
        run.Until([&] { return run.Saw("OnPlayerAttackEvent") || run.Saw("OnDeathStartEvent"); }, 150);
        ASSERT_TRUE(run.Saw("OnPlayerAttackEvent"));
        run.Until([&] { return run.Saw("OnBossDeathEvent"); }, 6);
        EXPECT_TRUE(run.Saw("OnBossDeathEvent"));
        EXPECT_EQ(run.stats->GetBossKills(), 1);
    }
}

TEST(BossEncounterScene, ADeathMidEncounterEndsItAndTheNextRunDrawsItsBossAfresh) {
    Encounter run(2);
    run.Start();
    run.Until([&] { return run.boss->IsActive(); }, 95);
    ASSERT_TRUE(run.boss->IsActive());
    auto* moves = run.scene.FindObjectOfType<game::MoveSequenceManager>();
    ASSERT_NE(moves, nullptr);
    run.Until([&] { return !moves->isPaused; }, 3);  // past its entry
    ASSERT_TRUE(run.stats->TryKill());
    EXPECT_EQ(run.boss->currentBossSample, game::SOBossData::BossSampleType::laugh);
    EXPECT_TRUE(moves->isPaused) << "the boss stands and laughs";
    run.Until([] { return false; }, 3);
    EXPECT_EQ(run.stats->GetBossKills(), 0);
    run.Raise("RestartClickEvent");
    run.Until([] { return false; }, 1);
    EXPECT_FALSE(run.boss->IsActive());  // hidden
    EXPECT_FALSE(run.stats->GetBossEncounterCheck());
    EXPECT_GE(run.stats->GetBossSpawnDistance(), 450.0f);
    EXPECT_LE(run.stats->GetBossSpawnDistance(), 487.5f);
    EXPECT_FLOAT_EQ(run.stats->GetMeterVal(), 0.0f);
    const auto* root = run.scene.FindObjectOfType<game::Boss>();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->IsDying());
}

// The shipped boss driven by hand, with the run not started: the entry honours its flags as they stand
// during the shake, the boss is held still for its entry clip, and only the attack area kills it.
TEST(BossEncounterScene, TheEntryHonoursItsFlagsAndOnlyTheAttackAreaKills) {
    Encounter run(3);
    auto* boss = run.scene.FindObjectOfType<game::Boss>();
    ASSERT_NE(boss, nullptr);
    auto* moves = boss->gameObject()->GetComponent<game::MoveSequenceManager>();
    ASSERT_NE(moves, nullptr);
    const auto shown = [&] { return run.boss->IsActive(); };
    eng::LogCapture quiet;

    // Flags set before the trigger are cleared by the entry itself.
    boss->ForceEnd();
    boss->SetBossSpawnState(false);
    moves->StartManager();
    const int met = run.stats->GetBossEncounters();
    boss->TriggerBossSequence();
    EXPECT_EQ(run.stats->GetBossEncounters(), met + 1);
    run.Until([] { return false; }, 1.9f);
    EXPECT_FALSE(shown()) << "shown before the shake is over";
    run.Until(shown, 0.3f);
    ASSERT_TRUE(shown());
    // Held for its entry clip, then free to move.
    EXPECT_TRUE(moves->isPaused);
    run.Until([&] { return !moves->isPaused; }, 1.5f);
    EXPECT_TRUE(moves->isPaused) << "let go before the entry clip has played";
    run.Until([&] { return !moves->isPaused; }, 1);
    EXPECT_FALSE(moves->isPaused);
    boss->ResetBossSequence();
    run.Frames(1);
    EXPECT_FALSE(shown());

    // Told not to spawn during the shake: never shown.
    boss->TriggerBossSequence();
    run.Until([] { return false; }, 1);
    boss->SetBossSpawnState(false);
    run.Until(shown, 2);
    EXPECT_FALSE(shown());

    // Forced to end during the shake: shown, but not held.
    boss->TriggerBossSequence();
    run.Until([] { return false; }, 1);
    boss->ForceEnd();
    run.Until(shown, 2);
    ASSERT_TRUE(shown());
    run.Frames(1);
    EXPECT_FALSE(moves->isPaused);

    // Its x is the view's right edge as measured at creation: a zoom does not move it.
    eng::Camera* camera = eng::Camera::Main(run.scene);
    ASSERT_NE(camera, nullptr);
    const float width = boss->GetCameraWidth();
    EXPECT_NEAR(width, 2 * camera->aspect() * camera->orthographicSize, 1e-3f);
    camera->orthographicSize *= 0.5f;
    run.Frames(1);
    EXPECT_FLOAT_EQ(boss->GetCameraWidth(), width);
    EXPECT_NEAR(boss->transform().position().x, camera->transform().position().x + width * 0.5f, 1e-3f);
    camera->orthographicSize *= 2.0f;

    // The character touching the boss does nothing; the attack area kills it once its death has played.
    eng::Contact2D touch;
    touch.otherLayer = 11;
    boss->OnTriggerEnter2D(touch);
    EXPECT_FALSE(boss->IsDying());
    EXPECT_EQ(run.stats->GetBossKills(), 0);
    touch.otherLayer = 13;
    boss->OnTriggerEnter2D(touch);
    EXPECT_TRUE(boss->IsDying());
    EXPECT_EQ(run.stats->GetBossKills(), 1);
    EXPECT_TRUE(moves->isPaused);
    run.Until([&] { return run.Saw("OnBossDeathEvent"); }, 1.0f);
    EXPECT_FALSE(run.Saw("OnBossDeathEvent")) << "before the death clip has played";
    run.Until([&] { return run.Saw("OnBossDeathEvent"); }, 2);
    EXPECT_TRUE(run.Saw("OnBossDeathEvent"));
    EXPECT_FALSE(shown());  // the scene hides it
}

// A death on the course before any boss has come: nothing laughs.
TEST(BossEncounterScene, ADeathBeforeAnyBossDrawsNoLaugh) {
    Encounter run(2);
    run.Start();
    run.Until([] { return false; }, 5);
    run.boss->currentBossSample = game::SOBossData::BossSampleType::Roar;
    ASSERT_TRUE(run.stats->TryKill());
    run.Frames(1);
    EXPECT_EQ(run.boss->currentBossSample, game::SOBossData::BossSampleType::Roar);
}
