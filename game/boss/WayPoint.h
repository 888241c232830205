#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class AttackSequence;
class SOBossData;

// A height the boss moves to: how long the move takes, and whether (and with which attack) the boss
// attacks on arriving. Kept between the floor and the ceiling by half the boss's height.
class WayPoint : public eng::Component {
public:
    // Configured.
    float time = 1.0f;
    bool RandomizeAttackPoint = false;
    bool AttackWaypoint = false;
    float AttackProbability = 0.5f;  // "Random attack probability"
    eng::Ref<AttackSequence> WpAttackSequence;
    eng::Ref<eng::GameObject> Floor;
    eng::Ref<eng::GameObject> Ceiling;
    SOBossData* BossData = nullptr;

    void Start() override;

    eng::Vec3 GetPosition() const { return position; }
    float GetTime() const { return time; }
    AttackSequence* GetAttackSequence() const { return WpAttackSequence; }
    bool RandomizeAttackWaypoint();
    void YPosCheck(eng::GameObject* object);
    void ResetWaypoint(eng::Vec2 target);
    void RunAttackSequence();

private:
    eng::Vec3 position;
};

}  // namespace game
