/*
 * Runs the coin magnet: StartMagnitizim reads duration and radius from the power-up data and
 * starts a sequence that tweens the radius up, holds it and tweens it down. Update works from the
 * radius alone, so coins are searched for whenever it is above zero. Coins found are only flagged
 * here; moving them is left to Coin.
 */
#include "game/course/Magnetizer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/tween/EaseNames.h"
#include "game/course/Coin.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/progress/PersistentStats.h"

namespace game {

bool Magnetizer::IsRunning() const {
    return scene() && scene()->sequences().IsRunning(collectionRoutine);
}

void Magnetizer::StartMagnitizim() {
    if (!powerupData) {
        eng::Log::Error("ERROR: Magnetizer has no power-up data");
        return;
    }
    powerupTime = static_cast<float>(powerupData->GetMagnetizerDuration());
    maxRadiusOfCollection = static_cast<float>(powerupData->GetMagnetizerRadius());
    eng::Log::InfoFormat("MAGNETIZER : duration %f radius %f", static_cast<double>(powerupTime),
                         static_cast<double>(maxRadiusOfCollection));
    // A start during a running sequence launches no second one, so two routines never drive the
    // radius together. The running one keeps the duration it copied at its start.
    if (!IsRunning()) collectionRoutine = StartSequence(RadiusFluctuationRoutine());
}

eng::Sequence Magnetizer::RadiusFluctuationRoutine() {
    const float total = powerupTime;
    const float warm = warmUpPercentage * total;
    const float cool = coolDownPercentage * total;
    // A duration of 10 with both shares at 0.1 gives 1 second of growth, 8 of hold and 1 of
    // shrinking.
    powerUpStopWatch.emplace(total - warm - cool);
    magnetizimRadius = 0;
    // The tweens read and write the member through these, so Update sees the radius change from
    // frame to frame.
    auto get = [this] { return magnetizimRadius; };
    auto set = [this](float v) { magnetizimRadius = v; };
    eng::Tween::To(gameObject(), get, set, maxRadiusOfCollection, warm).SetEase(warmUpEase);
    co_await eng::WaitRealSeconds{warm};
    co_await eng::WaitFor{*powerUpStopWatch};
    eng::Tween::To(gameObject(), get, set, 0.0f, cool).SetEase(cooldDownEase);
    // The handle is emptied as the shrink begins, so IsRunning turns false while the tween still
    // lowers the radius and Update still collects.
    collectionRoutine = {};
}

void Magnetizer::Update() {
    if (magnetizimRadius > 0) CheckForCoin();
}

void Magnetizer::CheckForCoin() {
    eng::Scene* s = scene();
    if (!s) return;
    // Only the first n entries of hits_ belong to this search; MoveCoins must not read past them.
    int n = eng::Physics2D::OverlapCircle(*s, transform().position().xy(), magnetizimRadius,
                                          eng::LayerMask::Of(COIN_LAYER), hits_.data(), kMaxHits);
    MoveCoins(hits_.data(), n);
}

void Magnetizer::MoveCoins(eng::Collider2D** hits, int count) {
    for (int i = 0; i < count; ++i)
        if (hits[i]) TweenCoin(hits[i]);
}

void Magnetizer::TweenCoin(eng::Collider2D* hit) {
    eng::GameObject* o = hit->gameObject();
    Coin* coin = o->GetComponent<Coin>();
    // The collider may sit on a child of the coin's object.
    if (!coin) coin = o->GetComponentInParent<Coin>();
    // Flagging a coin again on later frames changes nothing.
    if (coin) coin->SetMagnet(true);
}

ENG_REFLECT {
    eng::Reflect<Magnetizer>("Magnetizer")
        .Field("persistentStats", &Magnetizer::persistentStats)
        .Field("powerupData", &Magnetizer::powerupData)
        .Field("warmUpPercentage", &Magnetizer::warmUpPercentage, eng::NumberRange::Between(0, 1))
        .Field("coolDownPercentage", &Magnetizer::coolDownPercentage, eng::NumberRange::Between(0, 1))
        .Field("warmUpEase", &Magnetizer::warmUpEase)
        .Field("cooldDownEase", &Magnetizer::cooldDownEase)
        .Field("coinTravelTimeToPlayer", &Magnetizer::coinTravelTimeToPlayer, eng::NumberRange::Duration())
        .Field("coinMovementEase", &Magnetizer::coinMovementEase)
        .Op("StartMagnitizim", &Magnetizer::StartMagnitizim)
        .Op("CheckForCoin", &Magnetizer::CheckForCoin);
}

}  // namespace game
