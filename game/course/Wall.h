#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/data/FieldCodec.h"
#include "game/course/Obstacle.h"
#include "game/spawning/ProbabilityCurve.h"
#include "game/spawning/ProbabilityShareManager.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
}  // namespace eng

namespace game {

// An obstacle whose height follows a configured curve, turned to a drawn angle at each placement;
// one that may spin is drawn to spin now and then, standing in its taller orientation.
class Wall : public Obstacle {
public:
    struct RotationShare {
        float angle = -180.0f;  // degrees
        int32_t numShares = 1;
        static void Describe(eng::StructFields<RotationShare>& f) {
            f.Field("angle", &RotationShare::angle)
                .Field("numShares", &RotationShare::numShares, eng::NumberRange::NonNegative());
        }
    };

    static constexpr float MAX_OUTLINE_WIDTH = 0.0075f;

    // Configured.
    eng::Curve YPosAnimationCurve;
    bool UseRotationShares = false;
    bool AllowRotation = false;
    int32_t InitialRotatingShares = 1;
    int32_t InitialNoRotatingShares = 10;
    float MinRotationSpeedMultiplier = 1.0f;
    float MaxRotationSpeedMultiplier = 2.0f;
    bool canRotate = false;
    std::vector<RotationShare> RotationShares;

    void Awake() override;
    void LateUpdate() override { Rotate(); }

    void RotationSetup();
    void ConfigureSpawnPosition(float xPos, float minY, float maxY) override;
    using Poolable::ConfigureSpawnPosition;
    void SetRotation() override;
    void SetRotationSpeedMultiplier();
    void SetMaxHeightRotation();
    void Rotate();
    float DetermineYPos(float minY, float maxY) override;
    float GetBaseRightX() override;
    float GetFarRightX() override;
    void Damage() override { Obstacle::Damage(); }
    void AnimateIdle() override;

    float GetRotationSpeedMultiplier() const { return rotationSpeedMultiplier; }
    float GetOutlineWidth() const { return outlineWidth; }
    float GetLoopRange() const { return loopRange; }

private:
    ProbabilityCurve yPosProbCurve;
    eng::SpriteRenderer* rend = nullptr;
    eng::Collider2D* collider = nullptr;  // on this object, found when first needed
    float outlineWidth = 0;
    float loopRange = 35.0f;
    float rotationSpeedMultiplier = 1.0f;
    ProbabilityShareManager<bool> rotationChanceManager;
    ProbabilityShareManager<float> angleProbabilities;
};

}  // namespace game
