#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boss/SOBossData.h"

namespace eng {
class Template;
}

namespace game {

class EventManager;
class SpawningManager;

// One attack of the boss: its shots in order, each released when the scene says fire (the release
// moment of the boss's animation), then a completion wait before the movement may go on.
class AttackSequence : public eng::Component {
public:
    static constexpr float kCompletionWait = 3.0f;

    // Configured.
    std::vector<eng::Template*> Projectiles;
    eng::Ref<SpawningManager> SpawnManager;
    SOBossData* BossData = nullptr;
    EventManager* GameEventManager = nullptr;

    void Awake() override;
    void Update() override;

    void Run() { run = true; }
    void RunSequence();
    void CanFire() { canFire = true; }
    void ForceStop() { run = false; }
    bool IsComplete() const { return isComplete; }
    void IsComplete(bool b) { isComplete = b; }
    void ResetSequence();
    void SetTargetAnimation();
    void SpawnProjectile();
    eng::Vec2 GetBossHandPosition();
    eng::Vec2 GetBossChestPosition();
    void WaitToComplete(float waitTime);

    int GetCurrentProjectile() const { return currentProjectile; }
    bool IsRunning() const { return run; }
    bool CompletionWaitActive() const { return completionWaitActive; }

private:
    eng::Sequence Completion(float waitTime);
    void Raise(const char* eventName);
    // The shot at `index`, or null (with one log line) past the end of the list.
    bool InRange(int index, const char* what) const;

    struct Shot {
        std::string name;
        SOBossData::AnimationType style = SOBossData::AnimationType::Idle;
    };
    std::vector<Shot> shots;
    int currentProjectile = 0;
    eng::SequenceHandle sequence;
    bool isComplete = false;
    bool completionWaitActive = false;
    bool canFire = false;
    bool run = false;
};

}  // namespace game
