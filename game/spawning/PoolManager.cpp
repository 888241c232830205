/*
 * Builds one pool per configured kind and takes each course piece from draw to removal. Spawn
 * picks a kind by weight, or the boss format during a boss sequence; GenerateFromPool finds its
 * pool; GetPoolable draws candidates until one is admitted and has the pool activate it. Each
 * drawn piece joins a queue, from which pieces are deactivated oldest first, and the latest one
 * sets the spacing that GetIsValidSpawn tests. Surfaces and pools must be set before spawning,
 * which the constructor does.
 */
#include "game/spawning/PoolManager.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/CameraHelper.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {

// A kind that has a name but no pool is reported by name, anything else by number, so 0 from an
// empty selector reads as Flag 0.
void LogInvalidFlag(PoolFlag flag) {
    char buf[96];
    if (const char* name = PoolFlagName(flag))
        std::snprintf(buf, sizeof buf, "ERROR: Flag %s doesn't represent a valid pool!", name);
    else
        std::snprintf(buf, sizeof buf, "ERROR: Flag %d doesn't represent a valid pool!",
                      static_cast<int>(flag));
    eng::Log::Error(buf);
}

// Formatted on the stack: diagnostics must not allocate in a running course.
void LogCandidate(int attempt, const Poolable& candidate) {
    char buf[160];
    const std::string& name = candidate.GetName();
    std::snprintf(buf, sizeof buf, "SPAWN attempt %d: %.*s (min world %d)", attempt,
                  static_cast<int>(name.size()), name.data(), candidate.GetMinWorldReq());
    eng::Log::Info(buf);
}

}  // namespace

void PoolManager::PieceQueue::push(Poolable* p) {
    if (count_ == items_.size()) {
        // Rare: grow and unroll so the order is kept.
        std::vector<Poolable*> bigger(items_.size() * 2);
        // at() still works from the old head_, so the copy must finish before head_ becomes 0.
        // With 256 full slots and head_ 10, old slot 10 moves to 0 and old slot 9 to 255; the new
        // piece then lands in slot 256.
        for (size_t i = 0; i < count_; ++i) bigger[i] = at(i);
        items_.swap(bigger);
        head_ = 0;
    }
    items_[(head_ + count_) % items_.size()] = p;
    ++count_;
}

// Needs a non-empty queue: on an empty one the unsigned count_ would wrap. DeactivateQueueHead
// tests for this first.
Poolable* PoolManager::PieceQueue::pop() {
    Poolable* p = items_[head_];
    items_[head_] = nullptr;
    head_ = (head_ + 1) % items_.size();
    --count_;
    return p;
}

PoolManager::PoolManager(eng::GameObject* parent, eng::GameObject* floor, eng::GameObject* ceiling,
                         const std::vector<PoolDataHelper>& normalPoolData,
                         const std::vector<PoolDataHelper>& bossPoolData)
    : scene_(parent ? parent->scene() : nullptr) {
    SetSurfaceYValues(floor, ceiling);
    SetupPools(parent, normalPoolData, bossPoolData);
}

// If either object is null, both heights keep their earlier values, 0 at first.
void PoolManager::SetSurfaceYValues(eng::GameObject* floor, eng::GameObject* ceiling) {
    if (!floor || !ceiling) {
        eng::Log::Error("ERROR: Floor and ceiling must be set to spawn objects properly.");
        return;
    }
    floorSurfaceY = floor->transform().position().y;
    ceilingSurfaceY = ceiling->transform().position().y;
}

void PoolManager::SetupPools(eng::GameObject* parent, const std::vector<PoolDataHelper>& normalPoolData,
                             const std::vector<PoolDataHelper>& bossPoolData) {
    // A repeated call restarts the shares, but AddToPoolMap keeps the pools already built.
    normalPoolProbability = ProbabilityShareManager<PoolFlag>();
    for (const PoolDataHelper& entry : normalPoolData) {
        UpdateSpawnProbability(entry);
        AddToPoolMap(parent, entry.templates, entry.flag);
    }
    // Boss entries add no shares to the kind draw; their shareCount has no effect here.
    for (const PoolDataHelper& entry : bossPoolData) AddToPoolMap(parent, entry.templates, entry.flag);
}

void PoolManager::AddToPoolMap(eng::GameObject* parent, const std::vector<eng::Template*>& templates,
                               PoolFlag flag) {
    // The name doubles as the range check: only 1 to 7 have one, so slot fits the eight entries of
    // poolMap.
    const char* name = PoolFlagName(flag);
    if (!name) {
        LogInvalidFlag(flag);
        return;
    }
    size_t slot = static_cast<size_t>(flag);
    if (poolMap[slot]) {
        eng::Log::Error(std::string("ERROR: Pool kind ") + name + " is configured twice; the first is kept.");
        return;
    }
    if (!parent || !parent->scene()) {
        eng::Log::Error("ERROR: Pools need a parent object in a live scene.");
        return;
    }
    eng::GameObject* container = parent->scene()->CreateObject(std::string(name) + " Container", parent);
    poolMap[slot] = std::make_unique<Pool<Poolable>>(container, templates);
}

void PoolManager::UpdateSpawnProbability(const PoolDataHelper& datum) {
    normalPoolProbability.AddToShareMap(datum.shareCount, datum.flag);
}

void PoolManager::UpdateSpawnProbability(int32_t sharesToAdd, PoolFlag poolFlag) {
    normalPoolProbability.AddToShareMap(sharesToAdd, poolFlag);
}

void PoolManager::Spawn(float objXPos) {
    if (isBossSequence) {
        GenerateFromPool(PoolFlag::BOSSFORMAT, objXPos);
        return;
    }
    for (int draw = 0; draw < kMaxKindDraws; ++draw) {
        PoolFlag kind = RandomNormalPoolFlag();
        // A locked power-up uses up one draw and the kind is drawn again. Without pStats,
        // power-ups count as locked.
        if (kind == PoolFlag::POWERUP && !(pStats && pStats->UnlockedPowerups)) continue;
        GenerateFromPool(kind, objXPos);
        return;
    }
    eng::Log::Info("SPAWN: no admissible pool kind in 50 draws; nothing placed this frame.");
}

Pool<Poolable>* PoolManager::GetPool(PoolFlag flag) const {
    int v = static_cast<int>(flag);
    // Checked before indexing: 0 and 8 both give null, while 1 to 7 reach a slot that is itself
    // null if the kind was never set up.
    if (v <= 0 || v >= static_cast<int>(poolMap.size())) return nullptr;
    return poolMap[static_cast<size_t>(v)].get();
}

Poolable* PoolManager::GenerateFromPool(PoolFlag flagToCheck, float objXPos) {
    Pool<Poolable>* pool = GetPool(flagToCheck);
    if (!pool) {
        LogInvalidFlag(flagToCheck);
        return nullptr;
    }
    return GetPoolable(*pool, objXPos);
}

Poolable* PoolManager::GenerateFromPool(PoolFlag flagToCheck, eng::Vec2 position) {
    Pool<Poolable>* pool = GetPool(flagToCheck);
    if (!pool) {
        LogInvalidFlag(flagToCheck);
        return nullptr;
    }
    return GetPoolable(*pool, position);
}

Poolable* PoolManager::GenerateFromPool(PoolFlag flagToCheck, eng::Vec2 position, std::string_view name) {
    Pool<Poolable>* pool = GetPool(flagToCheck);
    if (!pool) {
        LogInvalidFlag(flagToCheck);
        return nullptr;
    }
    return GetPoolable(*pool, position, name);
}

// Without world data the world is 0, so a piece that requires world 1 is turned down until the
// last permitted draw.
int PoolManager::CurrentWorld() const {
    return worldData ? worldData->GetCurrentWorld() : 0;
}

// Draws up to 51 candidates and activates the last one drawn. In world 2 a piece requiring world 3
// is refused; power-ups must also pass CanSpawn. Refused draws stay in the queue along with the
// accepted one. Null from the pool ends the search with no piece, even after earlier draws.
Poolable* PoolManager::GetPoolable(Pool<Poolable>& pool, float objXPos) {
    isSpawning = true;
    Poolable* candidate = nullptr;
    const int world = CurrentWorld();
    for (int attempt = 1; attempt <= kMaxCandidates; ++attempt) {
        candidate = pool.SpawnFromPool(objXPos, floorSurfaceY, ceilingSurfaceY);
        if (!candidate) break;  // the pool has logged why; nothing enters the queue
        EnqueueMostRecentPoolable(candidate);
        LogCandidate(attempt, *candidate);
        if (attempt == kMaxCandidates) break;  // the last one is taken whatever it is
        bool admitted = world >= candidate->GetMinWorldReq() &&
                        (candidate->GetFlag() != PoolFlag::POWERUP || candidate->CanSpawn());
        if (admitted) break;
    }
    // A pool that hands out nothing does not stall the course: spawning goes on next frame.
    isSpawning = false;
    if (!candidate) return nullptr;
    return pool.ActivateObject(objXPos, floorSurfaceY, ceilingSurfaceY, candidate->GetName(), candidate);
}

// The same search at a fixed point, but without the CanSpawn test, so only the world requirement
// can refuse a draw.
Poolable* PoolManager::GetPoolable(Pool<Poolable>& pool, eng::Vec2 position) {
    isSpawning = true;
    Poolable* candidate = nullptr;
    const int world = CurrentWorld();
    for (int attempt = 1; attempt <= kMaxCandidates; ++attempt) {
        candidate = pool.SpawnFromPool(position);
        if (!candidate) break;
        EnqueueMostRecentPoolable(candidate);
        LogCandidate(attempt, *candidate);
        if (attempt == kMaxCandidates || world >= candidate->GetMinWorldReq()) break;
    }
    isSpawning = false;
    if (!candidate) return nullptr;
    return pool.ActivateObject(position, candidate->GetName(), candidate);
}

Poolable* PoolManager::GetPoolable(Pool<Poolable>& pool, eng::Vec2 position, std::string_view name) {
    isSpawning = true;
    Poolable* candidate = nullptr;
    const int world = CurrentWorld();
    for (int attempt = 1; attempt <= kMaxCandidates; ++attempt) {
        candidate = pool.SpawnFromPool(position, name);
        if (!candidate) break;
        EnqueueMostRecentPoolable(candidate);
        LogCandidate(attempt, *candidate);
        if (attempt == kMaxCandidates || world >= candidate->GetMinWorldReq()) break;
    }
    isSpawning = false;
    if (!candidate) return nullptr;
    return pool.ActivateObject(position, name, candidate);
}

// Runs for refused draws too; since the accepted one is drawn last, mostRecentObj ends up on it.
Poolable* PoolManager::EnqueueMostRecentPoolable(Poolable* poolable) {
    mostRecentObj = poolable;
    activeObjects.push(poolable);
    return poolable;
}

void PoolManager::FinishBossSequence() {
    isBossSequence = false;
    GenerateFromPool(PoolFlag::BOSSREWARD, GetNextXPos(0));
    // GetPoolable clears the flag itself, but with no reward pool it is not reached, and the flag
    // set by ExecuteBossFormatDestructionSequence would stay on.
    isSpawning = false;
}

void PoolManager::ExecuteBossFormatDestructionSequence() {
    isSpawning = true;
    DeactivateAllOnScreen();
}

// Removes at most one piece per call and looks only at the oldest, so later pieces wait behind it.
// A piece whose right edge equals the view's left edge stays.
void PoolManager::DeactivateOffscreenObject() {
    if (activeObjects.empty()) return;
    eng::Camera* cam = scene_ ? eng::Camera::Main(*scene_) : nullptr;
    if (!cam) return;
    if (activeObjects.front()->GetBaseRightX() < CameraHelper::GetCameraLeftX(cam)) DeactivateQueueHead();
}

void PoolManager::DeactivateAllOnScreen() {
    while (!activeObjects.empty()) DeactivateQueueHead();
}

void PoolManager::DeactivateQueueHead() {
    if (activeObjects.empty()) return;
    // Popped first, so the queue no longer holds the piece when its Deactivate runs.
    activeObjects.pop()->Deactivate();
}

void PoolManager::ResetStates() {
    isSpawning = false;
    isBossSequence = false;
    DeactivateAllOnScreen();
}

bool PoolManager::GetIsValidSpawn() {
    eng::Camera* cam = scene_ ? eng::Camera::Main(*scene_) : nullptr;
    if (!cam) return false;
    // Before any piece has been placed there is nothing to wait for.
    if (!mostRecentObj) return true;
    // The far right includes the piece's gap: centre 10, half width 2 and gap 5 mean the view's
    // right edge must pass 17.
    return CameraHelper::GetCameraRightX(cam) > mostRecentObj->GetFarRightX();
}

// With the view's right edge at 40, an offset of 3 gives 43. With no camera the offset itself is
// returned as the position.
float PoolManager::GetNextXPos(float offset) {
    eng::Camera* cam = scene_ ? eng::Camera::Main(*scene_) : nullptr;
    if (!cam) {
        eng::Log::Error("ERROR: No main camera to place course pieces by.");
        return offset;
    }
    return CameraHelper::GetCameraRightX(cam) + offset;
}

}  // namespace game
