#pragma once
#include "game/boss/SOBossData.h"
#include "game/course/Projectile.h"

namespace game {

// A shot of the boss: made with the boss flag so that being placed does not launch it; the attack
// sequence fires it from the hand (a throw) or the chest (a beam).
class BossProjectile : public Projectile {
public:
    // Configured.
    SOBossData* BossData = nullptr;
    SOBossData::AnimationType AnimationStyle = SOBossData::AnimationType::Throw;

    void Fire() override;
    void TriggerAudio() override;
    void Damage() override;
    void OnRepool() override {}
    SOBossData::AnimationType GetAnimationStyle() const { return AnimationStyle; }

protected:
    BossProjectile() = default;
};

}  // namespace game
