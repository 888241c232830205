#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "engine/physics/Physics.h"
#include "game/player/RunStarter.h"

namespace game {

using Hold = eng::ProgrammaticInputSource::Hold;

Autopilot* Autopilot::Attach(eng::Scene& scene) {
    eng::GameObject* player = scene.FindByName("Player");
    if (!player) {
        eng::Log::Error("ERROR: AUTOPILOT : no object named Player to steer.");
        return nullptr;
    }
    if (auto* existing = player->GetComponent<Autopilot>()) return existing;
    return player->AddComponent<Autopilot>();
}

void Autopilot::Start() {
    source = &eng::ProgrammaticInputSource::Install(*scene());
    starter = scene()->FindObjectOfType<RunStarter>();
    body = gameObject()->GetComponent<eng::RigidBody2D>();
    collider = gameObject()->GetComponent<eng::Collider2D>();
    laneCount = std::clamp(laneCount, 3, kMaxLanes);
    targetY = transform().position().y;
}

void Autopilot::OnDisable() {
    if (source) source->SetHold(Hold::None);
}

int Autopilot::GatherHazards(eng::Vec2 pos, float span, float range) {
    // Projectiles close faster than the course scrolls, so look twice as far for them.
    lookOffset = {range, 0};
    lookRadius = std::sqrt(range * range + span * span);
    int n = eng::Physics2D::OverlapCircle(*scene(), pos + lookOffset, lookRadius, hazardLayers, found.data(),
                                          kMaxHazards);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = found[static_cast<size_t>(i)];
        Hazard& h = hazards[static_cast<size_t>(kept)];
        h.bounds = c->bounds();
        if (h.bounds.Max().x < pos.x - 2.0f) continue;  // behind us
        eng::RigidBody2D* rb = c->attachedRigidbody();
        h.vx = rb ? std::min(rb->velocity().x, 0.0f) : 0.0f;
        planned[static_cast<size_t>(kept)] = c;
        ++kept;
    }
    plannedCount = kept;
    return kept;
}

int Autopilot::GatherPrizes(eng::Vec2 pos, float span, float range) {
    eng::Vec2 centre{pos.x + range * 0.5f, pos.y};
    float radius = std::sqrt(range * range * 0.25f + span * span);
    int n =
        eng::Physics2D::OverlapCircle(*scene(), centre, radius, prizeLayers, prizeFound.data(), kMaxPrizes);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = prizeFound[static_cast<size_t>(i)];
        if (!c->enabled()) continue;  // collected, shrinking away
        const eng::Vec2 at = c->bounds().center;
        if (at.x < pos.x) continue;
        prizes[static_cast<size_t>(kept++)] = at;
    }
    return kept;
}

bool Autopilot::SeesSomethingNew(eng::Vec2 pos) {
    int n = eng::Physics2D::OverlapCircle(*scene(), pos + lookOffset, lookRadius, hazardLayers, found.data(),
                                          kMaxHazards);
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = found[static_cast<size_t>(i)];
        int k = 0;
        while (k < plannedCount && planned[static_cast<size_t>(k)] != c) ++k;
        if (k == plannedCount) {
            if (c->bounds().Max().x < pos.x - 2.0f) continue;  // behind us: never planned for
            return true;
        }
        // A hazard that started (or stopped) flying is somewhere else than planned.
        eng::RigidBody2D* rb = c->attachedRigidbody();
        float vx = rb ? std::min(rb->velocity().x, 0.0f) : 0.0f;
        if (std::fabs(vx - hazards[static_cast<size_t>(k)].vx) > 0.5f) return true;
    }
    return false;
}

void Autopilot::FindSurfaces(eng::Vec2 at) {
    floorY = fallbackFloorY;
    ceilingY = fallbackCeilingY;
    // A floor sunk below its place (a collapse) is no floor: plan above where it belongs, not down into
    // the void after it.
    if (auto down = eng::Physics2D::Raycast(*scene(), at, {0, -1}, 50.0f, surfaceLayers))
        floorY = std::max(down.point.y, fallbackFloorY);
    if (auto up = eng::Physics2D::Raycast(*scene(), at, {0, 1}, 50.0f, surfaceLayers)) ceilingY = up.point.y;
    surfacesKnown = true;
    framesSinceProbe = 0;
}

void Autopilot::Update() {
    if (!source) return;
    if (RunStarter* s = starter; s && s->WaitsForPress()) {
        // A new touch every other frame: a tap, whatever the hold was.
        source->SetHold(source->hold() == Hold::None ? Hold::Left : Hold::None);
        planValid = false;  // the next run starts from a new course
        surfacesKnown = false;
        tapped = true;
        return;
    }
    if (tapped) {
        // The tap that started the run lifts first: a press that began on the title is the title's
        // until it lifts, so holding it on would steer nothing.
        tapped = false;
        source->SetHold(Hold::None);
        return;
    }
    eng::Vec2 pos = transform().position().xy();
    eng::Vec2 vel = body ? body->velocity() : eng::Vec2{};
    if (!surfacesKnown || ++framesSinceProbe >= surfaceFrames) {
        FindSurfaces(pos);
        planValid = false;
    }
    if (!planValid || ++framesSincePlan >= replanFrames || SeesSomethingNew(pos)) {
        eng::Bounds b = collider ? collider->bounds() : eng::Bounds{pos, {0.5f, 0.5f}};
        Plan(pos, vel, b);
    } else {
        FollowPlan(pos);
    }
    Steer(pos.y, vel.y);
}

void Autopilot::Plan(eng::Vec2 pos, eng::Vec2 vel, const eng::Bounds& b) {
    framesSincePlan = 0;
    const float lo = floorY + b.extents.y + surfaceMargin;
    const float hi = ceilingY - b.extents.y - surfaceMargin;
    const int n = std::clamp(laneCount, 3, kMaxLanes);
    if (hi <= lo) {
        targetY = pos.y;
        planValid = false;  // no room to plan in: hold the height, and look again next frame
        return;
    }
    planValid = true;
    const float laneStep = (hi - lo) / static_cast<float>(n - 1);
    const float mid = 0.5f * (lo + hi);
    const float forward = std::max(vel.x, 1.0f);
    // A column is as far as the character runs while climbing one lane.
    const float colStep = std::max(laneStep * forward / std::max(climbSpeed, 0.5f), 0.3f);
    columns = std::clamp(static_cast<int>(lookAhead / colStep) + 1, 2, kMaxColumns);
    const int count = GatherHazards(pos, 0.5f * (hi - lo) + 3.0f, static_cast<float>(columns) * colStep);
    const int prizeCount = GatherPrizes(pos, 0.5f * (hi - lo) + 1.0f, static_cast<float>(columns) * colStep);
    const float padX = b.extents.x + clearanceMargin + 0.5f * colStep;
    const float padY = b.extents.y + clearanceMargin;
    MarkBlocked(pos, lo, laneStep, colStep, forward, padX, padY, count);
    MarkPrizes(pos, lo, laneStep, colStep, prizeCount);

    // The best path from each cell: every free cell on it counts, mid-height a little more, and so does
    // room above and below in its column (up to three lanes each way), so a path that keeps away from
    // hazards moves early. A cell holding a prize adds what MarkPrizes gave it.
    std::array<float, kMaxLanes> base{};
    for (int i = 0; i < n; ++i)
        base[static_cast<size_t>(i)] =
            1000.0f - centreBias * std::fabs(lo + laneStep * static_cast<float>(i) - mid);
    std::array<int, kMaxLanes + 1> freeBelow{};  // free cells in a row ending just below lane i
    score[static_cast<size_t>(columns)].fill(0);
    for (int c = columns - 1; c >= 0; --c) {
        const auto& row = free[static_cast<size_t>(c)];
        const auto& ahead = score[static_cast<size_t>(c + 1)];
        auto& out = score[static_cast<size_t>(c)];
        out[0] = 0;
        out[static_cast<size_t>(n + 1)] = 0;
        for (int i = 0; i < n; ++i)
            freeBelow[static_cast<size_t>(i + 1)] =
                row[static_cast<size_t>(i)] ? freeBelow[static_cast<size_t>(i)] + 1 : 0;
        int freeAbove = 0;  // free cells in a row starting just above lane i
        for (int i = n - 1; i >= 0; --i) {
            const auto k = static_cast<size_t>(i);
            if (!row[k]) {
                out[k + 1] = 0;
                freeAbove = 0;
                continue;
            }
            const float next = std::max(std::max(ahead[k], ahead[k + 1]), ahead[k + 2]);
            const int room = std::min({3, freeBelow[k], freeAbove});
            out[k + 1] =
                base[k] + safetyBonus * static_cast<float>(room) + next + bonus[static_cast<size_t>(c)][k];
            ++freeAbove;
        }
    }

    planX = pos.x;
    planLo = lo;
    planLaneStep = laneStep;
    planColStep = colStep;
    FollowPlan(pos);
}

// Follows the best path a few columns on from the column the character has reached since the plan
// was made, and steers for that height.
void Autopilot::FollowPlan(eng::Vec2 pos) {
    const int n = std::clamp(laneCount, 3, kMaxLanes);
    const int from = std::clamp(static_cast<int>(std::lround((pos.x - planX) / planColStep)), 0, columns - 1);
    int lane = std::clamp(static_cast<int>(std::lround((pos.y - planLo) / planLaneStep)), 0, n - 1);
    // Boxed in where we are (a beam lit across the whole course): make for the nearest lane that is free
    // just ahead, whichever way it lies, rather than waiting among blocked neighbours.
    auto blockedNear = [&](int j) {
        for (int c = from; c <= std::min(from + 1, columns - 1); ++c)
            if (!free[static_cast<size_t>(c)][static_cast<size_t>(j)]) return true;
        return false;
    };
    if (from + 1 < columns && blockedNear(lane) && blockedNear(std::max(0, lane - 1)) &&
        blockedNear(std::min(n - 1, lane + 1))) {
        int best = -1;
        float bestScore = 0;
        for (int j = 0; j < n; ++j) {
            if (blockedNear(j)) continue;
            const float sc = score[static_cast<size_t>(from + 1)][static_cast<size_t>(j + 1)] -
                             50.0f * static_cast<float>(std::abs(j - lane));
            if (best < 0 || sc > bestScore) {
                best = j;
                bestScore = sc;
            }
        }
        if (best >= 0) {
            targetY = planLo + planLaneStep * static_cast<float>(best);
            return;
        }
    }
    for (int c = from + 1; c <= std::min(from + steerColumns, columns - 1); ++c) {
        int bestLane = lane;
        float best = -1;
        for (int j = std::max(0, lane - 1); j <= std::min(n - 1, lane + 1); ++j) {
            float s = score[static_cast<size_t>(c)][static_cast<size_t>(j + 1)] + (j == lane ? 0.01f : 0.0f);
            if (s > best) {
                best = s;
                bestLane = j;
            }
        }
        lane = bestLane;
    }
    targetY = planLo + planLaneStep * static_cast<float>(lane);
}

// Clears the grid, then closes the cells each hazard covers. Column c lies c * colStep ahead and is
// reached after c * colStep / forward seconds, by when a hazard flying at vx has moved vx times that: it
// covers column c while c * colStep * (1 - vx / forward) lies within its padded span.
void Autopilot::MarkBlocked(eng::Vec2 pos, float lo, float laneStep, float colStep, float forward, float padX,
                            float padY, int count) {
    const int n = std::clamp(laneCount, 3, kMaxLanes);
    for (int c = 0; c < columns; ++c) {
        auto& row = free[static_cast<size_t>(c)];
        for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = true;
    }
    for (int k = 0; k < count; ++k) {
        const Hazard& h = hazards[static_cast<size_t>(k)];
        const eng::Vec2 min = h.bounds.Min(), max = h.bounds.Max();
        const float closing = colStep * (1.0f - h.vx / forward);  // per column; vx <= 0
        const int c0 = std::max(0, static_cast<int>(std::ceil((min.x - padX - pos.x) / closing)));
        const int c1 = std::min(columns - 1, static_cast<int>(std::floor((max.x + padX - pos.x) / closing)));
        if (c0 > c1) continue;
        const int i0 = std::max(0, static_cast<int>(std::ceil((min.y - padY - lo) / laneStep)));
        const int i1 = std::min(n - 1, static_cast<int>(std::floor((max.y + padY - lo) / laneStep)));
        for (int c = c0; c <= c1; ++c)
            for (int i = i0; i <= i1; ++i) free[static_cast<size_t>(c)][static_cast<size_t>(i)] = false;
    }
}

// Clears what prizes add to the grid, then gives each prize's cells their share: a path through a prize
// is worth more, the nearer the better. A prize lies in column c while it is within half a column of
// c * colStep ahead, and in lane i while within half a lane (and a little) of that lane's height.
void Autopilot::MarkPrizes(eng::Vec2 pos, float lo, float laneStep, float colStep, int count) {
    const int n = std::clamp(laneCount, 3, kMaxLanes);
    for (int c = 0; c < columns; ++c) {
        auto& row = bonus[static_cast<size_t>(c)];
        for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = 0;
    }
    const float reach = 0.5f * laneStep + 0.3f;
    for (int k = 0; k < count; ++k) {
        const eng::Vec2 at = prizes[static_cast<size_t>(k)];
        const float col = (at.x - pos.x) / colStep;
        const int c0 = std::max(0, static_cast<int>(std::ceil(col - 0.5f)));
        const int c1 = std::min(columns - 1, static_cast<int>(std::floor(col + 0.5f)));
        const int i0 = std::max(0, static_cast<int>(std::ceil((at.y - reach - lo) / laneStep)));
        const int i1 = std::min(n - 1, static_cast<int>(std::floor((at.y + reach - lo) / laneStep)));
        for (int c = c0; c <= c1; ++c)
            for (int i = i0; i <= i1; ++i)
                bonus[static_cast<size_t>(c)][static_cast<size_t>(i)] +=
                    prizeBonus / (1.0f + 0.1f * static_cast<float>(c));
    }
}

void Autopilot::Steer(float y, float vy) {
    float wanted = std::clamp((targetY - y) * positionGain, -maxVerticalSpeed, maxVerticalSpeed);
    if (vy < wanted - speedDeadband)
        source->SetHold(Hold::Left);  // the left half lifts
    else if (vy > wanted + speedDeadband)
        source->SetHold(Hold::Right);
    else
        source->SetHold(Hold::None);
}

ENG_REFLECT {
    eng::Reflect<Autopilot>("Autopilot")
        .Field("hazardLayers", &Autopilot::hazardLayers)
        .Field("surfaceLayers", &Autopilot::surfaceLayers)
        .Field("prizeLayers", &Autopilot::prizeLayers)
        .Field("prizeBonus", &Autopilot::prizeBonus)
        .Field("lookAhead", &Autopilot::lookAhead, eng::NumberRange::NonNegative())
        .Field("climbSpeed", &Autopilot::climbSpeed)
        .Field("steerColumns", &Autopilot::steerColumns, eng::NumberRange::Between(1, 48))
        .Field("laneCount", &Autopilot::laneCount, eng::NumberRange::Between(3, 32))
        .Field("clearanceMargin", &Autopilot::clearanceMargin)
        .Field("surfaceMargin", &Autopilot::surfaceMargin)
        .Field("centreBias", &Autopilot::centreBias)
        .Field("maxVerticalSpeed", &Autopilot::maxVerticalSpeed)
        .Field("positionGain", &Autopilot::positionGain)
        .Field("speedDeadband", &Autopilot::speedDeadband)
        .Field("fallbackFloorY", &Autopilot::fallbackFloorY)
        .Field("fallbackCeilingY", &Autopilot::fallbackCeilingY)
        .Field("replanFrames", &Autopilot::replanFrames)
        .Field("surfaceFrames", &Autopilot::surfaceFrames);
}

}  // namespace game
