#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/spawning/PoolDataHelper.h"
#include "game/spawning/PoolManager.h"

namespace eng {
class GameObject;
}

namespace game {

class PersistentStats;
class WorldData;

// Drives the course each frame: removes the oldest piece once it has left the view and places the
// next one as soon as the last piece's far end has come into view. Survives scene loads; a second
// one created by a later load removes itself, leaving the first in charge.
class SpawningManager : public eng::Component {
public:
    // Configured.
    WorldData* worldData = nullptr;
    PersistentStats* pStats = nullptr;
    float startingXPosition = 0;
    eng::Ref<eng::GameObject> Floor;
    eng::Ref<eng::GameObject> Ceiling;
    std::vector<PoolDataHelper> normalPoolData;
    std::vector<PoolDataHelper> bossPoolData;

    void Awake() override;
    void Update() override;

    void StartSpawnSequence();
    void UpdateShouldSpawn(bool state) { shouldSpawn = hasStarted && state; }
    void UpdateHasStarted(bool state) { hasStarted = state; }
    bool GetShouldSpawn() const { return shouldSpawn; }
    const std::vector<PoolDataHelper>& GetNormalPoolDataHelper() const { return normalPoolData; }
    void ResetAll();
    void OnChargeMeterFilled();
    void StartBossSequence();
    void FinishBossSequence();
    Poolable* SpawnBossProjectile(float xOffset);
    Poolable* SpawnBossProjectile(eng::Vec2 position);
    Poolable* SpawnBossProjectile(eng::Vec2 position, const std::string& name);
    void UpdateSpawnProbability(int32_t sharesToAdd, PoolFlag flag);

    bool GetHasStarted() const { return hasStarted; }
    // Null until start-up has run (and on a duplicate that removed itself).
    PoolManager* GetPoolManager() const { return poolManager.get(); }

private:
    bool Ready(const char* operation) const;

    bool shouldSpawn = false;
    bool hasStarted = false;
    std::unique_ptr<PoolManager> poolManager;
};

}  // namespace game
