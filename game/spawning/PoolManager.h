/*
 * Declares the spawner and the state its calls share: the pools by kind, the weighted kind draw,
 * the queue of drawn pieces and the last of them. Spawn tests no spacing itself, so
 * GetIsValidSpawn has to be asked first, with GetNextXPos giving the position;
 * DeactivateOffscreenObject then retires old pieces. World data and player stats are set
 * separately after construction and may be null.
 */
#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/spawning/Pool.h"
#include "game/spawning/PoolDataHelper.h"
#include "game/spawning/PoolFlag.h"
#include "game/spawning/Poolable.h"
#include "game/spawning/ProbabilityShareManager.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace game {

class PersistentStats;
class WorldData;

// The generator of the course: one pool per kind, the weighted choice of kind and template, placement
// just beyond the view's right edge, and the queue of placed pieces that leave once out of view.
class PoolManager {
public:
    // The first 50 candidates may be refused; the 51st is taken without a test.
    static constexpr int kMaxCandidates = 51;
    static constexpr int kMaxKindDraws = 50;

    PoolManager(eng::GameObject* parent, eng::GameObject* floor, eng::GameObject* ceiling,
                const std::vector<PoolDataHelper>& normalPoolData,
                const std::vector<PoolDataHelper>& bossPoolData);
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    void SetSurfaceYValues(eng::GameObject* floor, eng::GameObject* ceiling);
    void SetupPools(eng::GameObject* parent, const std::vector<PoolDataHelper>& normalPoolData,
                    const std::vector<PoolDataHelper>& bossPoolData);
    void AddToPoolMap(eng::GameObject* parent, const std::vector<eng::Template*>& templates, PoolFlag flag);
    void SetWorldData(WorldData* data) { worldData = data; }
    void SetPersistentStats(PersistentStats* stats) { pStats = stats; }

    void UpdateSpawnProbability(const PoolDataHelper& datum);
    // Goes to the same share map as the configured counts, so the weights can be changed after
    // setup.
    void UpdateSpawnProbability(int32_t sharesToAdd, PoolFlag poolFlag);

    void Spawn(float objXPos);
    // Yields 0 when no kind has shares, which GetPool turns into null.
    PoolFlag RandomNormalPoolFlag() { return normalPoolProbability.GetFromShareMap(); }

    Poolable* GenerateFromPool(PoolFlag flagToCheck, float objXPos);
    Poolable* GenerateFromPool(PoolFlag flagToCheck, eng::Vec2 position);
    Poolable* GenerateFromPool(PoolFlag flagToCheck, eng::Vec2 position, std::string_view name);
    Poolable* GetPoolable(Pool<Poolable>& pool, float objXPos);
    Poolable* GetPoolable(Pool<Poolable>& pool, eng::Vec2 position);
    Poolable* GetPoolable(Pool<Poolable>& pool, eng::Vec2 position, std::string_view name);
    Poolable* EnqueueMostRecentPoolable(Poolable* poolable);

    Poolable* GenerateBossReward() { return GenerateFromPool(PoolFlag::BOSSREWARD, GetNextXPos(0)); }
    Poolable* GenerateBossProjectile(float xOffset) {
        return GenerateFromPool(PoolFlag::BOSSPROJECTILE, GetNextXPos(xOffset));
    }
    Poolable* GenerateBossProjectile(eng::Vec2 position) {
        return GenerateFromPool(PoolFlag::BOSSPROJECTILE, position);
    }
    Poolable* GenerateBossProjectile(eng::Vec2 position, std::string_view name) {
        return GenerateFromPool(PoolFlag::BOSSPROJECTILE, position, name);
    }
    void FinishBossSequence();
    void ExecuteBossFormatDestructionSequence();

    void DeactivateOffscreenObject();
    void DeactivateAllOnScreen();
    void DeactivateQueueHead();
    void ResetStates();

    // Only reported to callers: no method of this class consults the flag before spawning.
    void SetIsSpawning(bool state) { isSpawning = state; }
    bool GetIsSpawning() const { return isSpawning; }
    // While on, Spawn places boss formats only; FinishBossSequence and ResetStates switch it off.
    void UpdateBossSequenceState(bool state) { isBossSequence = state; }
    bool GetBossSequenceState() const { return isBossSequence; }
    bool GetIsValidSpawn();
    float GetNextXPos(float offset);

    // Inspection.
    Pool<Poolable>* GetPool(PoolFlag flag) const;
    // Counts refused draws as well, since they are queued too.
    size_t GetActiveCount() const { return activeObjects.size(); }
    // Index 0 is the oldest piece; i must be below GetActiveCount.
    Poolable* GetActiveAt(size_t i) const { return activeObjects.at(i); }
    Poolable* GetMostRecent() const { return mostRecentObj; }
    float GetFloorSurfaceY() const { return floorSurfaceY; }
    float GetCeilingSurfaceY() const { return ceilingSurfaceY; }

private:
    // A first-in-first-out ring that grows only when full, so a steady course allocates nothing.
    class PieceQueue {
    public:
        // Slots start null and pop clears them, so a slot outside the occupied run is null.
        PieceQueue() { items_.resize(256); }
        bool empty() const { return count_ == 0; }
        size_t size() const { return count_; }
        // Null when the queue is empty, so callers test empty() before using the piece.
        Poolable* front() const { return items_[head_]; }
        // Wraps round the ring: with 256 slots and head_ 250, at(10) reads slot 4.
        Poolable* at(size_t i) const { return items_[(head_ + i) % items_.size()]; }
        void push(Poolable* p);
        Poolable* pop();

    private:
        std::vector<Poolable*> items_;
        size_t head_ = 0, count_ = 0;
    };

    int CurrentWorld() const;
    eng::Scene* scene() const { return scene_; }

    eng::Scene* scene_ = nullptr;
    // Holds raw pointers to pieces the pools hand out; removing one from the queue does not delete
    // it.
    PieceQueue activeObjects;
    // Keeps its value when the piece leaves the queue, so spacing can still be measured from a
    // deactivated piece.
    Poolable* mostRecentObj = nullptr;
    float floorSurfaceY = 0;
    float ceilingSurfaceY = 0;
    bool isSpawning = false;
    bool isBossSequence = false;
    // Slot 0 stays null because no kind has that number.
    std::array<std::unique_ptr<Pool<Poolable>>, 8> poolMap;  // indexed by kind
    ProbabilityShareManager<PoolFlag> normalPoolProbability;
    WorldData* worldData = nullptr;
    PersistentStats* pStats = nullptr;
};

}  // namespace game
