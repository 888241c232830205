/*
 * Builds the weighted draws for a wall's angle and spin at Awake, then uses them at each
 * placement, which turns the wall before handing over to the base placement. The spin decision
 * made there is what Rotate acts on every LateUpdate. The right edge is measured from the
 * collider, so it follows that turning.
 */
#include "game/course/Wall.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void Wall::Awake() {
    yPosProbCurve = ProbabilityCurve(&YPosAnimationCurve);
    RotationSetup();
    rend = gameObject()->GetComponentInChildren<eng::SpriteRenderer>(true);
    // Each wall draws its own pace, so outlines pulse out of step: one full pulse lasts 0.015 *
    // loopRange seconds, 0.525 at 35 and 1.5 at 100.
    loopRange = eng::Random::Range(35.0f, 100.0f);
}

// Starts from empty tables, so running it again does not count shares twice. The spin table is
// filled only under AllowRotation; turning that on later needs another call here.
void Wall::RotationSetup() {
    angleProbabilities = ProbabilityShareManager<float>();
    for (const RotationShare& share : RotationShares)
        angleProbabilities.AddToShareMap(share.numShares, share.angle);
    if (AllowRotation) {
        rotationChanceManager = ProbabilityShareManager<bool>();
        rotationChanceManager.AddToShareMap(InitialRotatingShares, true);
        rotationChanceManager.AddToShareMap(InitialNoRotatingShares, false);
    }
}

void Wall::ConfigureSpawnPosition(float xPos, float minY, float maxY) {
    SetRotation();
    Poolable::ConfigureSpawnPosition(xPos, minY, maxY);
}

void Wall::SetRotation() {
    // Relative turns: successive uses of one copy add up.
    if (UseRotationShares)
        TurnBy(angleProbabilities.GetFromShareMap());
    else
        Obstacle::SetRotation();
    if (!AllowRotation) return;
    canRotate = rotationChanceManager.GetFromShareMap();
    rotationSpeedMultiplier = eng::Random::Range(MinRotationSpeedMultiplier, MaxRotationSpeedMultiplier);
    // A spinning wall drops the angle just drawn: the standing pose sets the rotation outright
    // instead of adding to it.
    if (canRotate) SetMaxHeightRotation();
}

void Wall::SetRotationSpeedMultiplier() {
    rotationSpeedMultiplier = eng::Random::Range(MinRotationSpeedMultiplier, MaxRotationSpeedMultiplier);
}

// Tries 90 degrees and goes back to 0 if the wall then lies wider than tall, as with bounds of 4
// by 1. The object is switched on for the measuring and left inactive, so whoever places it must
// activate it afterwards.
void Wall::SetMaxHeightRotation() {
    transform().SetLocalRotation(90.0f);
    if (!collider) collider = gameObject()->GetComponent<eng::Collider2D>();
    if (!collider) return;
    gameObject()->SetActive(true);
    eng::Vec2 size = collider->bounds().Size();
    gameObject()->SetActive(false);
    if (size.x > size.y) transform().SetLocalRotation(0.0f);
}

void Wall::Rotate() {
    if (!AllowRotation || !canRotate) return;
    TurnBy(eng::Time::deltaTime() * 90.0f * rotationSpeedMultiplier);
}

// Keeps half the wall's height clear at both ends: from -5 to 5 with halfHeight 1, the curve is
// asked for a value in a span of 8, counted from -4.
float Wall::DetermineYPos(float minY, float maxY) {
    return minY + halfHeight + yPosProbCurve.GenerateRandomVal(maxY - minY - 2.0f * halfHeight);
}

float Wall::GetBaseRightX() {
    // The bounds follow the wall as it turns and spins. Asked each frame the wall is the newest piece.
    if (!collider) collider = gameObject()->GetComponent<eng::Collider2D>();
    float extent = collider ? collider->bounds().extents.x : halfWidth;
    return transform().position().x + extent;
}

float Wall::GetFarRightX() {
    return GetBaseRightX() + variableGap;
}

void Wall::AnimateIdle() {
    if (!rend) return;
    // Triangle wave of t / loopRange between 0 and the widest outline.
    float phase = static_cast<float>(std::fmod(eng::Time::time() / loopRange, 2.0 * MAX_OUTLINE_WIDTH));
    // Past the peak the phase folds back: 0.010 gives a width of 0.005.
    outlineWidth = phase <= MAX_OUTLINE_WIDTH ? phase : 2.0f * MAX_OUTLINE_WIDTH - phase;
    rend->SetMaterialFloat("_Width", outlineWidth);
}

ENG_REFLECT {
    eng::Reflect<Wall, Obstacle>("Wall")
        .Field("YPosAnimationCurve", &Wall::YPosAnimationCurve)
        .Field("UseRotationShares", &Wall::UseRotationShares)
        .Field("AllowRotation", &Wall::AllowRotation)
        .Field("InitialRotatingShares", &Wall::InitialRotatingShares)
        .Field("InitialNoRotatingShares", &Wall::InitialNoRotatingShares)
        .Field("MinRotationSpeedMultiplier", &Wall::MinRotationSpeedMultiplier)
        .Field("MaxRotationSpeedMultiplier", &Wall::MaxRotationSpeedMultiplier)
        .Field("canRotate", &Wall::canRotate)
        .Field("RotationShares", &Wall::RotationShares)
        .Op("RotationSetup", &Wall::RotationSetup)
        .Op("SetRotationSpeedMultiplier", &Wall::SetRotationSpeedMultiplier)
        .Op("SetMaxHeightRotation", &Wall::SetMaxHeightRotation)
        .Op("Rotate", &Wall::Rotate);
}

}  // namespace game
