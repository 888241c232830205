#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider2D;
class ProgrammaticInputSource;
class RigidBody2D;
class Scene;
}  // namespace eng

namespace game {

class RunStarter;

// Steers the character by holding one half of the screen or the other, as a player would. It sees the
// course ahead only through physics queries: it gathers the hazards in front, lays a grid of heights
// (lanes) by distances ahead (columns) over them, where a column is as far as the character runs while
// it can climb one lane, and where things that fly at it are met where they will be by then. It then
// follows the path through free cells that goes furthest, keeping to mid-height when it can, and holds up
// or down to reach it, easing off by its vertical speed so it does not overshoot. It plans again when it
// sees a hazard it did not plan for (or one that started to fly) and otherwise every few frames, and
// probes the floor and the ceiling only every so often; between plans it follows the planned path from
// the column it has reached.
// While the run starter waits for a press (the title, or after a death) it taps, lifting and touching again.
class Autopilot : public eng::Component {
public:
    static constexpr int kMaxLanes = 32;
    static constexpr int kMaxColumns = 48;
    static constexpr int kMaxHazards = 64;
    static constexpr int kMaxPrizes = 16;

    // Configured.
    eng::LayerMask hazardLayers{(1u << 15) | (1u << 18) | (1u << 19)};  // course hazards, fire balls, beams
    eng::LayerMask surfaceLayers{(1u << 10) | (1u << 14)};              // the floor and the ceiling
    eng::LayerMask prizeLayers{1u << 17};  // boss coins: worth a detour, they charge the attack
    float prizeBonus = 60.0f;              // what a cell holding a prize adds to a path through it
    float lookAhead = 32.0f;               // world units of course planned ahead
    int laneCount = 17;
    float clearanceMargin = 0.2f;   // extra room kept around the character's body
    float surfaceMargin = 0.2f;     // room kept from the floor and the ceiling
    float climbSpeed = 6.0f;        // vertical speed the plan counts on
    float maxVerticalSpeed = 9.0f;  // the speed asked for when far from the chosen height
    float positionGain = 6.0f;      // vertical speed asked for per unit of distance
    float speedDeadband = 0.6f;     // no input while the vertical speed is this close to the wanted one
    float centreBias = 0.3f;        // preference for mid-height, which keeps both ways open
    float safetyBonus = 3.0f;       // per lane of room kept on both sides, up to three
    int steerColumns = 2;           // how far along the planned path the steering aims
    float fallbackFloorY = -5.0f;   // when a probe finds no surface (the shipped course's)
    float fallbackCeilingY = 6.85f;
    int replanFrames = 3;    // a plan is kept at most this many frames while nothing new comes into view
    int surfaceFrames = 15;  // frames the floor and ceiling found are trusted before probing again

    // Adds an autopilot to the scene's character (the object named "Player"), once.
    static Autopilot* Attach(eng::Scene& scene);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    float GetTargetY() const { return targetY; }
    // The last plan: whether the cell at (column, lane) was free, bottom lane first.
    bool IsCellFree(int column, int lane) const {
        return column >= 0 && column < columns && lane >= 0 && lane < laneCount &&
               free[static_cast<size_t>(column)][static_cast<size_t>(lane)];
    }

private:
    struct Hazard {
        eng::Bounds bounds;
        float vx = 0;
    };
    void FindSurfaces(eng::Vec2 at);
    int GatherHazards(eng::Vec2 pos, float span, float range);
    int GatherPrizes(eng::Vec2 pos, float span, float range);
    bool SeesSomethingNew(eng::Vec2 pos);
    void Plan(eng::Vec2 pos, eng::Vec2 vel, const eng::Bounds& b);
    void FollowPlan(eng::Vec2 pos);
    void MarkBlocked(eng::Vec2 pos, float lo, float laneStep, float colStep, float forward, float padX,
                     float padY, int count);
    void MarkPrizes(eng::Vec2 pos, float lo, float laneStep, float colStep, int count);
    void Steer(float y, float vy);

    eng::ProgrammaticInputSource* source = nullptr;
    eng::Ref<RunStarter> starter;
    eng::RigidBody2D* body = nullptr;
    eng::Collider2D* collider = nullptr;
    std::array<eng::Collider2D*, kMaxHazards> found{};
    std::array<Hazard, kMaxHazards> hazards{};
    std::array<eng::Collider2D*, kMaxPrizes> prizeFound{};
    std::array<eng::Vec2, kMaxPrizes> prizes{};
    // What the last plan was made from: the hazards it saw and the circle it looked in.
    std::array<eng::Collider2D*, kMaxHazards> planned{};
    int plannedCount = 0;
    eng::Vec2 lookOffset{};
    float lookRadius = 0;
    int framesSincePlan = 0;
    bool planValid = false;
    float planX = 0;  // where the character was, and the grid's measures, when the plan was made
    float planLo = 0;
    float planLaneStep = 1;
    float planColStep = 1;
    float floorY = 0;
    float ceilingY = 0;
    int framesSinceProbe = 0;
    bool surfacesKnown = false;
    std::array<std::array<bool, kMaxLanes>, kMaxColumns> free{};
    std::array<std::array<float, kMaxLanes>, kMaxColumns> bonus{};  // what prizes add to each cell
    // Lane i at index i + 1, with a zero on either side, and a zero column past the last: the best of the
    // three cells ahead then needs no bounds checks.
    std::array<std::array<float, kMaxLanes + 2>, kMaxColumns + 1> score{};
    int columns = 0;
    float targetY = 0;
    bool tapped = false;  // the last frame tapped to start or restart
};

}  // namespace game
