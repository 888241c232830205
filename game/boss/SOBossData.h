#pragma once
#include <cstdint>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace game {

// What the boss publishes to the parts that attack, move and sound for it: its size, the anchors the
// shots leave from, the attack animation to play next and whether it is running, the sound it wants,
// and whether the visible boss is shown. Nothing here is saved.
class SOBossData : public eng::DataAsset {
public:
    enum class BossSampleType : int32_t { Death = 0, laugh = 1, Roar = 2 };
    enum class AnimationType : int32_t { Throw = 0, Beam = 1, Idle = 2 };

    BossSampleType currentBossSample = BossSampleType::Death;

    void OnEnable() override;
    void OnDisable() override { isActive = false; }

    bool IsActive() const { return isActive; }
    void SetIsActive(bool state) { isActive = state; }
    bool AnimationComplete() const { return animationComplete; }
    void SetAnimationComplete(bool state) { animationComplete = state; }
    AnimationType GetTargetAnimation() const { return targetAnimation; }
    void SetTargetAnimation(AnimationType type) { targetAnimation = type; }
    // The radius of the boss's circle collider (not its diameter).
    float GetBossHeight() const { return bossHeight; }
    void SetBossHeight(float height) { bossHeight = height; }
    eng::Vec2 GetBossHandPosition() const { return handPosition; }
    eng::Vec2 GetBossChestPosition() const { return chestPosition; }
    void SetBossHandPosition(eng::Vec2 p) { handPosition = p; }
    void SetBossChestPosition(eng::Vec2 p) { chestPosition = p; }

private:
    float bossHeight = 0;
    eng::Vec2 handPosition;
    eng::Vec2 chestPosition;
    AnimationType targetAnimation = AnimationType::Throw;
    bool animationComplete = false;
    bool isActive = false;
};

ENG_ENUM(SOBossData::BossSampleType, {"Death", 0}, {"laugh", 1}, {"Roar", 2})
ENG_ENUM(SOBossData::AnimationType, {"Throw", 0}, {"Beam", 1}, {"Idle", 2})

}  // namespace game
