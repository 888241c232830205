/*
 * Starts the analytics client on waking if the save record already holds a yes.
 */
#include "game/analytics/VorpelAnalytics.h"

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "game/progress/SaveDataManager.h"

namespace game {

void VorpelAnalytics::Awake() {
    eng::Scene* scene = gameObject()->scene();
    auto* save = scene->FindObjectOfType<SaveDataManager>();
    // Reads the record as it stands now, so a stored yes counts only if it was loaded earlier.
    if (save && save->Current().GDPR_Permission) scene->Service<eng::AnalyticsService>().Start();
}

ENG_REFLECT {
    eng::Reflect<VorpelAnalytics>("VorpelAnalytics");
}

}  // namespace game
