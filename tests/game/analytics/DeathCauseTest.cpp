/*
 * Checks how a death is put down to either the boss or the environment. The component reads the
 * boss data's active flag and raises one of two counters in the shared run statistics; without
 * statistics it logs an error instead.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/analytics/DeathCause.h"
#include "game/boss/SOBossData.h"
#include "game/core/GameStats.h"

namespace {

enum class Boss { None, Resting, OnCourse };

struct DeathCase {
    Boss boss;
    int byBoss, byEnvironment;
};

TEST(DeathCauseTest, ADeathIsTheBossesOnlyWhileOneIsOnTheCourse) {
    // Each row expects exactly one counter to rise. Missing boss data counts as no boss, so None
    // and Resting both give 0 and 1.
    const DeathCase cases[] = {{Boss::None, 0, 1}, {Boss::Resting, 0, 1}, {Boss::OnCourse, 1, 0}};
    for (const DeathCase& c : cases) {
        // Fresh assets per case keep the counters from adding up across rows.
        eng::AssetDatabase assets;
        eng::Scene scene;
        auto* stats = assets.Create<game::GameStats>("GameStats");
        auto* cause = scene.CreateObject("Death")->AddComponent<game::DeathCause>();
        cause->gameStats = stats;
        if (c.boss != Boss::None) {
            cause->bossData = assets.Create<game::SOBossData>("Boss");
            cause->bossData->SetIsActive(c.boss == Boss::OnCourse);
        }
        cause->RecordDeathCause();
        EXPECT_EQ(stats->KilledByBoss(), c.byBoss) << static_cast<int>(c.boss);
        EXPECT_EQ(stats->KilledByEnviroment(), c.byEnvironment) << static_cast<int>(c.boss);
    }
}

TEST(DeathCauseTest, WithoutStatisticsItSaysSoAndCountsNothing) {
    eng::AssetDatabase assets;
    eng::Scene scene;
    auto* boss = assets.Create<game::SOBossData>("Boss");
    // An active boss gives the death a clear cause, leaving the missing statistics as the only
    // obstacle.
    boss->SetIsActive(true);
    auto* cause = scene.CreateObject("Death")->AddComponent<game::DeathCause>();
    cause->bossData = boss;
    eng::LogCapture log;
    cause->RecordDeathCause();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("gameStats is null"));
}

}  // namespace
