#pragma once
#include "engine/core/Component.h"

namespace game {

class PersistentStats;
class GameStats;
class WorldData;
class SaveDataManager;

// Owns the start-up of the save file: sits on the save manager's object and, when created, loads the
// record into the shared assets and starts the deferred saving.
class AnalyticsManager : public eng::Component {
public:
    // Configured.
    PersistentStats* persistentStats = nullptr;
    GameStats* gameStats = nullptr;
    WorldData* worldData = nullptr;

    void Awake() override;
    SaveDataManager* saveManager() const { return saveDataManager; }

private:
    SaveDataManager* saveDataManager = nullptr;
};

}  // namespace game
