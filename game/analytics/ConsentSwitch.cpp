/*
 * Passes a press of the settings' switch to the analytics manager, then redraws the mark from the
 * manager's answer.
 */
#include "game/analytics/ConsentSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/analytics/AnalyticsManager.h"

namespace game {

void ConsentSwitch::Toggle() {
    if (!analyticsManager) {
        eng::Log::Error("ERROR : ConsentSwitch - analyticsManager is null");
        return;
    }
    analyticsManager->ToggleGDPRPermission();
    Refresh();
}

// A missing manager counts as no consent, so the mark shows.
void ConsentSwitch::Refresh() {
    if (mark) mark->SetActive(!(analyticsManager && analyticsManager->HasGDPRPermission()));
}

ENG_REFLECT {
    eng::Reflect<ConsentSwitch>("ConsentSwitch")
        .Field("analyticsManager", &ConsentSwitch::analyticsManager)
        .Field("mark", &ConsentSwitch::mark)
        .Op("Toggle", &ConsentSwitch::Toggle);
}

}  // namespace game
