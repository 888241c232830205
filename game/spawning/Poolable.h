#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/spawning/PoolFlag.h"
#include "game/spawning/PoolingConstants.h"

namespace game {

class EventManager;
class GameStats;

// Base of every pooled course piece: knows its size, the free space it wants after itself, its share
// of its pool's draw and how many copies to keep. Copies are made once and reused, never destroyed.
class Poolable : public eng::Component {
public:
    // Configured.
    float MinVarDistPortion = 0;  // smallest free space after this piece, as a fraction of the view width
    float MaxVarDistPortion = 0;  // largest free space, same unit
    int32_t NumShares = 0;
    int32_t PoolSize = PoolingConstants::DEFAULT_POOL_SIZE;
    EventManager* GameEventManager = nullptr;
    int32_t minWorldReq = 0;
    GameStats* Stats = nullptr;
    PoolFlag Flag = PoolFlag::OBSTACLE;

    virtual bool CanSpawn() { return true; }
    virtual void SetVariableGap();
    virtual void SetInitialGapRange(float cameraWidth);
    virtual void UpdateGapRange(float minScale, float maxScale);
    virtual float GetHalfWidth() { return halfWidth; }
    virtual float GetHalfHeight() { return halfHeight; }
    virtual float DetermineYPos(float minY, float maxY);
    void OnEnable() override;
    virtual void OnRepool();
    virtual void Deactivate();
    virtual const std::string& GetName() const;
    virtual float GetFarRightX();
    virtual float GetBaseRightX();
    virtual float GetTopY();
    virtual float DetermineXPos(float xPos) { return xPos + halfWidth; }
    virtual void SetExtents();
    virtual void ConfigureSpawnPosition(float xPos, float minY, float maxY);
    virtual void ConfigureSpawnPosition(eng::Vec2 position);
    virtual GameStats* GetRunStats() { return Stats; }
    virtual int32_t GetNumShares() { return NumShares; }
    virtual int32_t GetPoolSize() { return PoolSize; }

    // Read access for the spawner and tests.
    float GetMinVarDist() const { return minVarDist; }
    float GetMaxVarDist() const { return maxVarDist; }
    float GetVariableGap() const { return variableGap; }
    eng::Vec2 GetStartPos() const { return startPos; }
    int32_t GetMinWorldReq() const { return minWorldReq; }
    PoolFlag GetFlag() const { return Flag; }

protected:
    Poolable() = default;
    // Raises an event through the configured manager; one log line when there is none.
    void Raise(const char* eventName);
    void Raise(const char* eventName, int layer);

    float minVarDist = 0;
    float maxVarDist = 0;
    float variableGap = 0;
    float halfHeight = 0;
    float halfWidth = 0;
    bool initialized = false;
    eng::Vec2 startPos;
};

}  // namespace game
