/*
 * Sets the static state a session relies on, the save directory and the auto-start flag, before
 * building the plugin list. Of the settings only dataDir is read here; a requested autostart is
 * left to the plugins' autostart hook.
 */
#include "game/install/GameInstall.h"

#include "game/analytics/AnalyticsPlugin.h"
#include "game/core/RunStatsPlugin.h"
#include "game/menus/MenusPlugin.h"
#include "game/player/AutopilotPlugin.h"
#include "game/player/RunStarter.h"
#include "game/player/RunStarterPlugin.h"
#include "game/progress/ProgressPlugin.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/WorldsPlugin.h"

namespace game {

std::vector<GamePlugin> Install(const GameSettings& settings) {
    SaveDataManager::SetDirectory(settings.dataDir);
    // Each session starts on the title unless it asks otherwise.
    RunStarter::autoStart = false;
    return {RunStatsPlugin(), AutopilotPlugin(), RunStarterPlugin(), ProgressPlugin(),
            WorldsPlugin(),   AnalyticsPlugin(), MenusPlugin()};
}

}  // namespace game
