#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class GameStats;
class PersistentStats;
class GameEvent;
class EventManager;
class PlayerHorizontalMovement;

// Measures the run on the character: distance from where the run began, the best distance, the boss's
// arrival, and the portal placed a set distance after a boss's defeat.
class DistanceTracker : public eng::Component {
public:
    // Configured.
    float DistFromBossDeathToPortal = 40;
    eng::Ref<eng::GameObject> portalObject;
    GameStats* Stats = nullptr;
    PersistentStats* PStats = nullptr;
    GameEvent* OnBossSpawnedEvent = nullptr;
    EventManager* gameEventManager = nullptr;

    float DistanceTraveled = 0;

    void Start() override;
    void Update() override;
    void UpdateDistance();
    void UpdateBestDistance();
    void BossDistanceCheck();
    void TrySpawnBossPortal();
    void RecordBossDeath();
    void ResetBossPortal();
    void UpdateBossStuff();
    // A new run begins while the character still stands where the last one ended: no boss is due
    // until the distance has come back below the boss distance.
    void HoldBossCheck() { bossCheckHeld = true; }

    float TimeSinceMark() const { return timeToNext100; }

private:
    // Raises through the channel found at start-up; by name (which reports a missing one) otherwise.
    void Raise(GameEvent* channel, const char* eventName);

    eng::Vec3 portalStartPos;
    PlayerHorizontalMovement* playerMovement = nullptr;
    float targetDist = 0;
    bool bossKilled = false;
    bool bossCheckHeld = false;
    float timeToNext100 = 0;
    float startPos = 0;
    eng::Transform* objectToTrack = nullptr;
    // Raised every frame, so looked up once.
    GameEvent* distanceUpdateEvent = nullptr;
    GameEvent* bestDistanceUpdateEvent = nullptr;
};

}  // namespace game
