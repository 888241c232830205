/*
 * Declares the coin magnet, whose timed sequence changes one radius that both the coin search and
 * outside readers use. The settings shape that curve; its length and peak come from the power-up
 * data at each start.
 */
#pragma once
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/WaitForStopWatch.h"

namespace eng {
class Collider2D;
}

namespace game {

class PersistentStats;
class MagnetizerPowerupData;

// While it runs, a circle around this object grows, holds and shrinks; every coin inside is magnetised.
class Magnetizer : public eng::Component {
public:
    // Limits how many colliders one search can return, and sizes the buffer for them.
    static constexpr int kMaxHits = 70;
    static constexpr int COIN_LAYER = 8;

    // Configured.
    PersistentStats* persistentStats = nullptr;
    MagnetizerPowerupData* powerupData = nullptr;
    float warmUpPercentage = 0.1f;
    float coolDownPercentage = 0.1f;
    eng::Ease warmUpEase = eng::Ease::OutQuad;
    eng::Ease cooldDownEase = eng::Ease::InQuad;
    float coinTravelTimeToPlayer = 0.5f;
    eng::Ease coinMovementEase = eng::Ease::Default;

    void StartMagnitizim();
    void Update() override;
    void CheckForCoin();
    void MoveCoins(eng::Collider2D** hits, int count);
    void TweenCoin(eng::Collider2D* hit);

    // Follows the last duration read, so it is zero before the first start.
    float warmUpTime() const { return warmUpPercentage * powerupTime; }
    float cooldDownTime() const { return coolDownPercentage * powerupTime; }
    float GetRadius() const { return magnetizimRadius; }
    bool IsRunning() const;

private:
    eng::Sequence RadiusFluctuationRoutine();

    float maxRadiusOfCollection = 0;
    float powerupTime = 0;
    // Written by the tweens; above zero it makes Update search.
    float magnetizimRadius = 0;
    // Built at each start, when the hold time is known.
    std::optional<WaitForStopWatch> powerUpStopWatch;
    eng::SequenceHandle collectionRoutine;
    // Reused by each search, so none has to allocate.
    std::array<eng::Collider2D*, kMaxHits> hits_{};
};

}  // namespace game
