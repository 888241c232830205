/*
 * Builds the one PoolManager of the game at start-up and turns game events into calls on it. Awake
 * makes the pools, so the other operations check for them first: most log an error through Ready,
 * while Update and ResetAll return quietly. The flags shouldSpawn and hasStarted gate the work of
 * each frame; StartSpawnSequence sets both and ResetAll clears both.
 */
#include "game/spawning/SpawningManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"

namespace game {

// The search finds this manager too, so a lone one counts 1 and goes on. With an earlier one
// present the count is 2, and this one leaves before it has made pools.
void SpawningManager::Awake() {
    std::vector<SpawningManager*> all;
    scene()->FindObjectsOfType<SpawningManager>(all, true);
    if (all.size() != 1) {
        // The driver of an earlier load stays in charge.
        eng::Log::Info("SPAWNING MANAGER : another spawning manager is in charge; removing this one.");
        scene()->Destroy(gameObject());
        return;
    }
    gameObject()->SetDontDestroyOnLoad(true);
    poolManager = std::make_unique<PoolManager>(gameObject(), Floor, Ceiling, normalPoolData, bossPoolData);
    poolManager->SetWorldData(worldData);
    poolManager->SetPersistentStats(pStats);
}

// Takes the bare method name for the error line. Callers turn false into doing nothing or
// returning null.
bool SpawningManager::Ready(const char* operation) const {
    if (poolManager) return true;
    eng::Log::Error(std::string("ERROR: SpawningManager.") + operation + " called before its pools exist.");
    return false;
}

// Removal comes first, then at most one placement a frame. The spawning flag holds placement back
// even where the position is valid.
void SpawningManager::Update() {
    if (!shouldSpawn || !poolManager) return;
    poolManager->DeactivateOffscreenObject();
    if (poolManager->GetIsValidSpawn() && !poolManager->GetIsSpawning())
        poolManager->Spawn(poolManager->GetNextXPos(0));
}

// Clears the spawning flag and boss state an earlier run may have left, then places the first
// piece at once, from startingXPosition where Update passes 0.
void SpawningManager::StartSpawnSequence() {
    if (!Ready("StartSpawnSequence")) return;
    shouldSpawn = true;
    hasStarted = true;
    poolManager->SetIsSpawning(false);
    poolManager->UpdateBossSequenceState(false);
    poolManager->Spawn(poolManager->GetNextXPos(startingXPosition));
}

// The flags are cleared before the pool check, so a reset stops spawning even when no pools exist.
void SpawningManager::ResetAll() {
    shouldSpawn = false;
    hasStarted = false;
    if (!poolManager) return;
    poolManager->SetIsSpawning(false);
    poolManager->UpdateBossSequenceState(false);
    poolManager->DeactivateAllOnScreen();
}

// The flag goes up before the screen is emptied, so Update does not fill the cleared view;
// StartSpawnSequence and ResetAll lower it.
void SpawningManager::OnChargeMeterFilled() {
    if (!Ready("OnChargeMeterFilled")) return;
    poolManager->SetIsSpawning(true);
    poolManager->DeactivateAllOnScreen();
}

void SpawningManager::StartBossSequence() {
    if (Ready("StartBossSequence")) poolManager->UpdateBossSequenceState(true);
}

void SpawningManager::FinishBossSequence() {
    if (Ready("FinishBossSequence")) poolManager->FinishBossSequence();
}

Poolable* SpawningManager::SpawnBossProjectile(float xOffset) {
    return Ready("SpawnBossProjectile") ? poolManager->GenerateBossProjectile(xOffset) : nullptr;
}

Poolable* SpawningManager::SpawnBossProjectile(eng::Vec2 position) {
    return Ready("SpawnBossProjectile") ? poolManager->GenerateBossProjectile(position) : nullptr;
}

Poolable* SpawningManager::SpawnBossProjectile(eng::Vec2 position, const std::string& name) {
    return Ready("SpawnBossProjectile") ? poolManager->GenerateBossProjectile(position, name) : nullptr;
}

void SpawningManager::UpdateSpawnProbability(int32_t sharesToAdd, PoolFlag flag) {
    if (Ready("UpdateSpawnProbability")) poolManager->UpdateSpawnProbability(sharesToAdd, flag);
}

// The three SpawnBossProjectile overloads share a name, so each needs eng::Overload to select its
// member pointer.
ENG_REFLECT {
    eng::Reflect<SpawningManager>("SpawningManager")
        .Field("worldData", &SpawningManager::worldData)
        .Field("pStats", &SpawningManager::pStats)
        .Field("startingXPosition", &SpawningManager::startingXPosition)
        .Field("Floor", &SpawningManager::Floor)
        .Field("Ceiling", &SpawningManager::Ceiling)
        .Field("normalPoolData", &SpawningManager::normalPoolData)
        .Field("bossPoolData", &SpawningManager::bossPoolData)
        .Op("StartSpawnSequence", &SpawningManager::StartSpawnSequence)
        .Op("UpdateShouldSpawn", &SpawningManager::UpdateShouldSpawn)
        .Op("UpdateHasStarted", &SpawningManager::UpdateHasStarted)
        .Op("ResetAll", &SpawningManager::ResetAll)
        .Op("OnChargeMeterFilled", &SpawningManager::OnChargeMeterFilled)
        .Op("StartBossSequence", &SpawningManager::StartBossSequence)
        .Op("FinishBossSequence", &SpawningManager::FinishBossSequence)
        .Op("SpawnBossProjectile", eng::Overload<float>(&SpawningManager::SpawnBossProjectile))
        .Op("SpawnBossProjectile", eng::Overload<eng::Vec2>(&SpawningManager::SpawnBossProjectile))
        .Op("SpawnBossProjectile",
            eng::Overload<eng::Vec2, const std::string&>(&SpawningManager::SpawnBossProjectile))
        .Op("UpdateSpawnProbability", &SpawningManager::UpdateSpawnProbability);
}

}  // namespace game
