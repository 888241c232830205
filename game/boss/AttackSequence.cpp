/*
 * Plays one boss attack as a list of shots. Run lets Update work, and each CanFire releases the
 * shot at currentProjectile and moves the index on; SetTargetAnimation uses the same index to
 * prepare the boss for the coming shot. After the last shot a timed wait sets isComplete, and
 * ResetSequence returns to shot 0 for another round. Positions and animation state pass through
 * the shared BossData, requests to other objects through named events.
 */
#include "game/boss/AttackSequence.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"
#include "game/boss/BossProjectile.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/spawning/SpawningManager.h"

namespace game {

void AttackSequence::Awake() {
    isComplete = false;
    shots.clear();
    for (eng::Template* t : Projectiles) {
        Shot s;
        eng::GameObject* proto = t ? t->prototype() : nullptr;
        auto* shot = proto ? proto->GetComponent<BossProjectile>() : nullptr;
        if (!shot) {
            eng::Log::Error("ERROR: AttackSequence on " + gameObject()->name() + ": " +
                            (t ? t->name() : std::string("an empty entry")) +
                            " is not a boss projectile; its turn releases nothing.");
        } else {
            s.name = proto->name();
            s.style = shot->GetAnimationStyle();
        }
        // An unusable entry is stored too, with the Idle style and no name, so that shots keeps
        // the order and length of Projectiles and the turn passes without a release.
        shots.push_back(std::move(s));
    }
}

void AttackSequence::Raise(const char* eventName) {
    if (GameEventManager) GameEventManager->RaiseGameEvent(eventName);
}

bool AttackSequence::InRange(int index, const char* what) const {
    // An index equal to the size is already outside: after both shots of a list of two, index 2 is
    // refused.
    if (index >= 0 && index < static_cast<int>(shots.size())) return true;
    char line[128];
    std::snprintf(line, sizeof line, "AttackSequence : no shot %d to %s; the list holds %zu", index, what,
                  shots.size());
    eng::Log::Info(line);
    return false;
}

void AttackSequence::Update() {
    if (run) RunSequence();
}

void AttackSequence::RunSequence() {
    const int count = static_cast<int>(shots.size());
    // The flag is used up here, so several CanFire calls before one Update release a single shot.
    if (canFire) {
        SpawnProjectile();
        isComplete = false;
        canFire = false;
        // Advances even when nothing could be released; otherwise one unusable entry would hold up
        // the sequence.
        currentProjectile += 1;
    }
    // A list of one shot has no further animation to ask for.
    if (count >= 2 && BossData && BossData->AnimationComplete()) {
        eng::Log::Info("AttackSequence : Continuing Sequence");
        Raise(EventConstants::BOSS_ATTACK_ANIMATION_EVENT_NAME);
        Raise(EventConstants::BOSS_ATTACK_SEQUENCE_EVENT_NAME);
    }
    // With two shots the index reaches 2 after the second release and the wait begins. An empty
    // list gets here on its first run, as 0 >= 0.
    if (currentProjectile >= count && !completionWaitActive) {
        WaitToComplete(kCompletionWait);
        // Stops Update from entering again and starting another wait once this one has ended.
        run = false;
    }
}

void AttackSequence::ResetSequence() {
    // Unlike ForceStop, which keeps the index so that Run carries on, this starts over at shot 0.
    canFire = false;
    isComplete = false;
    run = false;
    currentProjectile = 0;
}

void AttackSequence::SetTargetAnimation() {
    if (!BossData || !InRange(currentProjectile, "aim")) return;
    const auto style = shots[static_cast<size_t>(currentProjectile)].style;
    // An Idle shot leaves the boss's earlier target animation in place.
    if (style != SOBossData::AnimationType::Idle) BossData->SetTargetAnimation(style);
}

void AttackSequence::SpawnProjectile() {
    // A fire after the last shot (Run and CanFire again before a reset) has nothing to release.
    if (!InRange(currentProjectile, "release")) return;
    const Shot& shot = shots[static_cast<size_t>(currentProjectile)];
    eng::Vec2 at;
    switch (shot.style) {
        case SOBossData::AnimationType::Beam:
            at = GetBossChestPosition();
            break;
        case SOBossData::AnimationType::Throw:
            at = GetBossHandPosition();
            break;
        default:
            return;
    }
    if (!SpawnManager) {
        eng::Log::Error("ERROR: AttackSequence on " + gameObject()->name() + " has no spawning manager.");
        return;
    }
    Poolable* p = SpawnManager->SpawnBossProjectile(at, shot.name);
    // The cast yields null both for a failed spawn and for a pooled object that is not a
    // Projectile, so neither is moved.
    if (auto* projectile = dynamic_cast<Projectile*>(p)) projectile->MoveHorizontally();
}

eng::Vec2 AttackSequence::GetBossHandPosition() {
    // Raised before the read so that a listener can store the current position first;
    // Boss::UpdateHandPosition is the method that writes it.
    Raise(EventConstants::BOSS_GET_HAND_EVENT_NAME);
    return BossData ? BossData->GetBossHandPosition() : eng::Vec2{};
}

eng::Vec2 AttackSequence::GetBossChestPosition() {
    Raise(EventConstants::BOSS_GET_HAND_EVENT_NAME);
    return BossData ? BossData->GetBossChestPosition() : eng::Vec2{};
}

void AttackSequence::WaitToComplete(float waitTime) {
    sequence = StartSequence(Completion(waitTime));
}

eng::Sequence AttackSequence::Completion(float waitTime) {
    // Set before the suspension, because RunSequence tests it to avoid a second wait.
    completionWaitActive = true;
    co_await eng::WaitSeconds{waitTime};
    isComplete = true;
    completionWaitActive = false;
    sequence = {};
}

ENG_REFLECT {
    eng::Reflect<AttackSequence>("AttackSequence")
        .Field("Projectiles", &AttackSequence::Projectiles)
        .Field("SpawnManager", &AttackSequence::SpawnManager)
        .Field("BossData", &AttackSequence::BossData)
        .Field("GameEventManager", &AttackSequence::GameEventManager)
        .Op("Run", &AttackSequence::Run)
        .Op("RunSequence", &AttackSequence::RunSequence)
        .Op("CanFire", &AttackSequence::CanFire)
        .Op("ForceStop", &AttackSequence::ForceStop)
        .Op("IsComplete", eng::Overload<bool>(&AttackSequence::IsComplete))
        .Op("ResetSequence", &AttackSequence::ResetSequence)
        .Op("SetTargetAnimation", &AttackSequence::SetTargetAnimation)
        .Op("SpawnProjectile", &AttackSequence::SpawnProjectile);
}

}  // namespace game
