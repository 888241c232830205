/*
 * Keeps a boss waypoint within the floor and ceiling markers and starts its attack on request.
 * Start corrects the height first, then caches the position that GetPosition returns, then settles
 * whether this is an attack point. RunAttackSequence relies on that last decision.
 */
#include "game/boss/WayPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/boss/AttackSequence.h"
#include "game/boss/SOBossData.h"

namespace game {

void WayPoint::Start() {
    YPosCheck(gameObject());
    // Read after YPosCheck so the cache holds the corrected height; later calls to YPosCheck or
    // ResetWaypoint do not refresh it.
    position = transform().position();
    if (RandomizeAttackPoint) AttackWaypoint = RandomizeAttackWaypoint();
}

bool WayPoint::RandomizeAttackWaypoint() {
    return AttackProbability < eng::Random::Range(0.0f, 1.0f);
}

void WayPoint::YPosCheck(eng::GameObject* object) {
    if (!object || !Floor || !Ceiling) {
        eng::Log::Error("ERROR: WayPoint " + gameObject()->name() + " needs its floor and ceiling markers.");
        return;
    }
    // Without BossData the margin is zero, so an outlying point lands exactly on the marker.
    const float h = BossData ? BossData->GetBossHeight() : 0.0f;
    const float y = object->transform().position().y;
    const float ceilingY = Ceiling->transform().position().y;
    const float floorY = Floor->transform().position().y;
    float newY = y;
    // With the ceiling at 5 and h at 2, a y of 5 or more becomes 4.
    if (y >= ceilingY)
        newY = ceilingY - h * 0.5f;
    else if (y <= floorY)
        newY = floorY + h * 0.5f;
    else
        return;
    // Only the height comes from the object passed in; x stays this waypoint's own.
    const float x = transform().position().x;
    ResetWaypoint({x, newY});
}

void WayPoint::ResetWaypoint(eng::Vec2 target) {
    transform().SetPosition({target.x, target.y, 0});
}

void WayPoint::RunAttackSequence() {
    if (!AttackWaypoint) {
        eng::Log::Info("WayPoint : Wapoint is not assigned as an attack point");
        return;
    }
    eng::Log::Info("WayPoint : Requesting attack Sequence");
    // An attack point with no sequence assigned logs the request and does nothing more.
    if (AttackSequence* a = WpAttackSequence) a->RunSequence();
}

ENG_REFLECT {
    eng::Reflect<WayPoint>("WayPoint")
        .Field("time", &WayPoint::time, eng::NumberRange::Duration())
        .Field("RandomizeAttackPoint", &WayPoint::RandomizeAttackPoint)
        .Field("AttackWaypoint", &WayPoint::AttackWaypoint)
        .Field("AttackProbability", &WayPoint::AttackProbability, eng::NumberRange::Between(0, 1))
        .Field("WpAttackSequence", &WayPoint::WpAttackSequence)
        .Field("Floor", &WayPoint::Floor)
        .Field("Ceiling", &WayPoint::Ceiling)
        .Field("BossData", &WayPoint::BossData)
        .Op("RunAttackSequence", &WayPoint::RunAttackSequence);
}

}  // namespace game
