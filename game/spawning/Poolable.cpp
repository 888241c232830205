/*
 * Gives a pooled piece its size, position and trailing gap each time it is placed. Both forms of
 * ConfigureSpawnPosition activate the object, read the half sizes from its collider, draw a gap
 * and then move it; the right-edge methods use those values for spacing and removal.
 * SetInitialGapRange must come before placement, or the gap is drawn from 0 to 0.
 */
#include "game/spawning/Poolable.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"

namespace game {

void Poolable::SetVariableGap() {
    variableGap = eng::Random::Range(minVarDist, maxVarDist);
}

// At a view width of 20, portions 0.25 and 0.5 give a range of 5 to 10. Calling it again discards
// any scaling done by UpdateGapRange.
void Poolable::SetInitialGapRange(float cameraWidth) {
    minVarDist = MinVarDistPortion * cameraWidth;
    maxVarDist = MaxVarDistPortion * cameraWidth;
}

void Poolable::UpdateGapRange(float minScale, float maxScale) {
    // Written so that NaN fails the test too.
    if (!(minScale >= 0) || !(maxScale >= 0)) {
        eng::Log::Info("ERROR: Range updates must be non-negative!");
        return;
    }
    // Both results are tested before either bound is written, so a refused call changes nothing. A
    // range of 4 to 10 scaled by 2 and 0.5 would become 8 to 5 and is refused; equal bounds pass.
    if (!(minVarDist * minScale <= maxVarDist * maxScale)) {
        eng::Log::Info("ERROR: The minimum bound must be less than the maximum bound!");
        return;
    }
    minVarDist *= minScale;
    maxVarDist *= maxScale;
}

// Keeps the whole piece between the surfaces: with -4, 4 and half height 1, the centre lies from
// -3 to 3.
float Poolable::DetermineYPos(float minY, float maxY) {
    return eng::Random::Range(minY + halfHeight, maxY - halfHeight);
}

void Poolable::OnEnable() {
    startPos = transform().position().xy();
}

// Called after placement, it makes startPos the new position, which GetFarRightX needs for
// projectiles.
void Poolable::OnRepool() {
    startPos = transform().position().xy();
}

void Poolable::Deactivate() {
    gameObject()->SetActive(false);
}

const std::string& Poolable::GetName() const {
    return gameObject()->name();
}

float Poolable::GetFarRightX() {
    // Measured from the start because a projectile moves, and takes back the 50 added at
    // placement. Slot 30, half width 1 and gap 4: placed at 81, far right 81 - 50 + 1 + 4 = 36,
    // the same as for a still piece.
    if (Flag == PoolFlag::PROJECTILE) return startPos.x - 50.0f + halfWidth + variableGap;
    return transform().position().x + halfWidth + variableGap;
}

float Poolable::GetBaseRightX() {
    return transform().position().x + halfWidth;
}

float Poolable::GetTopY() {
    return transform().position().y + halfHeight;
}

// Without a collider the earlier half sizes remain in use.
void Poolable::SetExtents() {
    auto* collider = gameObject()->GetComponent<eng::Collider2D>();
    if (!collider) {
        eng::Log::Error("ERROR: Object " + GetName() + " has no 2D collider and cannot spawn properly.");
        return;
    }
    eng::Vec2 extents = collider->bounds().extents;
    halfHeight = extents.y;
    halfWidth = extents.x;
}

void Poolable::ConfigureSpawnPosition(float xPos, float minY, float maxY) {
    gameObject()->SetActive(true);
    // Must precede the position, since DetermineYPos and DetermineXPos use the half sizes.
    SetExtents();
    SetVariableGap();
    float y = DetermineYPos(minY, maxY);
    float x = DetermineXPos(xPos);
    if (Flag == PoolFlag::PROJECTILE) x += 50.0f;  // projectiles fly in from beyond their slot
    eng::Vec3 p = transform().position();
    transform().SetPosition({x, y, p.z});
}

// Takes the point as the centre: no half-width shift and no projectile offset.
void Poolable::ConfigureSpawnPosition(eng::Vec2 position) {
    gameObject()->SetActive(true);
    SetExtents();
    SetVariableGap();
    eng::Vec3 p = transform().position();
    transform().SetPosition({position.x, position.y, p.z});
}

void Poolable::Raise(const char* eventName) {
    if (!GameEventManager) {
        eng::Log::Error("ERROR: " + GetName() + " has no event manager to raise " + eventName + ".");
        return;
    }
    GameEventManager->RaiseGameEvent(eventName);
}

void Poolable::Raise(const char* eventName, int layer) {
    if (!GameEventManager) {
        eng::Log::Error("ERROR: " + GetName() + " has no event manager to raise " + eventName + ".");
        return;
    }
    GameEventManager->RaiseGameEvent(eventName, layer);
}

// ConfigureSpawnPosition is overloaded, so eng::Overload names the parameter types that select
// each version.
ENG_REFLECT {
    eng::Reflect<Poolable>("Poolable")
        .Field("MinVarDistPortion", &Poolable::MinVarDistPortion, eng::NumberRange::NonNegative())
        .Field("MaxVarDistPortion", &Poolable::MaxVarDistPortion, eng::NumberRange::NonNegative())
        .Field("NumShares", &Poolable::NumShares, eng::NumberRange::NonNegative())
        .Field("PoolSize", &Poolable::PoolSize, eng::NumberRange::Between(0, 1000))
        .Field("GameEventManager", &Poolable::GameEventManager)
        .Field("minWorldReq", &Poolable::minWorldReq)
        .Field("Stats", &Poolable::Stats)
        .Field("Flag", &Poolable::Flag)
        .Op("SetVariableGap", &Poolable::SetVariableGap)
        .Op("SetInitialGapRange", &Poolable::SetInitialGapRange)
        .Op("UpdateGapRange", &Poolable::UpdateGapRange)
        .Op("OnRepool", &Poolable::OnRepool)
        .Op("Deactivate", &Poolable::Deactivate)
        .Op("SetExtents", &Poolable::SetExtents)
        .Op("ConfigureSpawnPosition", eng::Overload<float, float, float>(&Poolable::ConfigureSpawnPosition))
        .Op("ConfigureSpawnPosition", eng::Overload<eng::Vec2>(&Poolable::ConfigureSpawnPosition));
}

}  // namespace game
