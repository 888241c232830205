#pragma once
// The analytics manager on an object of its own, with no save manager beside it (it says so once and
// works from memory), its run statistics and the scene's analytics client.
#include <string>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"

namespace analyticskit {

struct ManagerRig {
    eng::AssetDatabase assets;
    eng::Scene scene;
    eng::LogCapture log;  // the missing save manager is reported; the test does not need one
    game::GameStats* stats = nullptr;
    game::AnalyticsManager* manager = nullptr;
    eng::AnalyticsService* analytics = nullptr;
    ManagerRig() {
        stats = assets.Create<game::GameStats>("GameStats");
        stats->persistentStats = assets.Create<game::PersistentStats>("PersistentStats");
        eng::GameObject* o = scene.CreateObject("Analytics");
        o->SetActive(false);
        manager = o->AddComponent<game::AnalyticsManager>();
        manager->gameStats = stats;
        manager->gameClock = true;
        o->SetActive(true);
        analytics = &scene.Service<eng::AnalyticsService>();
    }
    const eng::AnalyticsEvent* Find(const std::string& name) const {
        for (size_t i = 0; i < analytics->recordedCount(); ++i)
            if (const eng::AnalyticsEvent* e = analytics->Recent(i); e && name == e->name) return e;
        return nullptr;
    }
};

}  // namespace analyticskit
