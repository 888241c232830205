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
    eng::Vec2 centre{pos.x + range, pos.y};
    float radius = std::sqrt(range * range + span * span);
    int n = eng::Physics2D::OverlapCircle(*scene(), centre, radius, hazardLayers, found.data(), kMaxHazards);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = found[static_cast<size_t>(i)];
        Hazard& h = hazards[static_cast<size_t>(kept)];
        h.bounds = c->bounds();
        if (h.bounds.Max().x < pos.x - 2.0f) continue;  // behind us
        eng::RigidBody2D* rb = c->attachedRigidbody();
        h.vx = rb ? std::min(rb->velocity().x, 0.0f) : 0.0f;
        ++kept;
    }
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

void Autopilot::FindSurfaces(eng::Vec2 at, float& floorY, float& ceilingY) const {
    floorY = fallbackFloorY;
    ceilingY = fallbackCeilingY;
    // A floor sunk below its place (a collapse) is no floor: plan above where it belongs, not down into
    // the void after it.
    if (auto down = eng::Physics2D::Raycast(*scene(), at, {0, -1}, 50.0f, surfaceLayers))
        floorY = std::max(down.point.y, fallbackFloorY);
    if (auto up = eng::Physics2D::Raycast(*scene(), at, {0, 1}, 50.0f, surfaceLayers)) ceilingY = up.point.y;
}

void Autopilot::Update() {
    if (!source) return;
    if (RunStarter* s = starter; s && s->WaitsForPress()) {
        // A new touch every other frame: a tap, whatever the hold was.
        source->SetHold(source->hold() == Hold::None ? Hold::Left : Hold::None);
        return;
    }
    eng::Vec2 pos = transform().position().xy();
    eng::Vec2 vel = body ? body->velocity() : eng::Vec2{};
    eng::Bounds b = collider ? collider->bounds() : eng::Bounds{pos, {0.5f, 0.5f}};

    float floorY, ceilingY;
    FindSurfaces(pos, floorY, ceilingY);
    const float lo = floorY + b.extents.y + surfaceMargin;
    const float hi = ceilingY - b.extents.y - surfaceMargin;
    const int n = std::clamp(laneCount, 3, kMaxLanes);
    if (hi <= lo) {
        targetY = pos.y;
        Steer(pos.y, vel.y);
        return;
    }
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
    for (int c = 0; c < columns; ++c) {
        const float x = pos.x + static_cast<float>(c) * colStep;
        const float t = (x - pos.x) / forward;
        auto& row = free[static_cast<size_t>(c)];
        for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = true;
        for (int k = 0; k < count; ++k) {
            const Hazard& h = hazards[static_cast<size_t>(k)];
            eng::Vec2 min = h.bounds.Min(), max = h.bounds.Max();
            float shift = h.vx * t;  // where a flying hazard will be when we get there
            if (x < min.x + shift - padX || x > max.x + shift + padX) continue;
            int i0 = std::max(0, static_cast<int>(std::ceil((min.y - padY - lo) / laneStep)));
            int i1 = std::min(n - 1, static_cast<int>(std::floor((max.y + padY - lo) / laneStep)));
            for (int i = i0; i <= i1; ++i) row[static_cast<size_t>(i)] = false;
        }
    }

    // The best path from each cell: every free cell on it counts, mid-height a little more.
    auto centrality = [&](int i) {
        return -centreBias * std::fabs(lo + laneStep * static_cast<float>(i) - mid);
    };
    for (int c = columns - 1; c >= 0; --c) {
        for (int i = 0; i < n; ++i) {
            float& s = score[static_cast<size_t>(c)][static_cast<size_t>(i)];
            if (!free[static_cast<size_t>(c)][static_cast<size_t>(i)]) {
                s = 0;
                continue;
            }
            float next = 0;
            if (c + 1 < columns)
                for (int j = std::max(0, i - 1); j <= std::min(n - 1, i + 1); ++j)
                    next = std::max(next, score[static_cast<size_t>(c + 1)][static_cast<size_t>(j)]);
            // Room above and below in this column: a path that keeps away from hazards moves early.
            int room = 0;
            while (room < 3 && i - room - 1 >= 0 &&
                   free[static_cast<size_t>(c)][static_cast<size_t>(i - room - 1)] && i + room + 1 < n &&
                   free[static_cast<size_t>(c)][static_cast<size_t>(i + room + 1)])
                ++room;
            s = 1000.0f + centrality(i) + safetyBonus * static_cast<float>(room) + next;
            // A prize in this cell: the path through it is worth more, the nearer the better.
            const float cx = pos.x + static_cast<float>(c) * colStep;
            const float cy = lo + laneStep * static_cast<float>(i);
            for (int k = 0; k < prizeCount; ++k) {
                const eng::Vec2 at = prizes[static_cast<size_t>(k)];
                if (std::fabs(at.x - cx) <= 0.5f * colStep && std::fabs(at.y - cy) <= 0.5f * laneStep + 0.3f)
                    s += prizeBonus / (1.0f + 0.1f * static_cast<float>(c));
            }
        }
    }

    // Follow the best path a few columns ahead and steer for that height.
    int lane = std::clamp(static_cast<int>(std::lround((pos.y - lo) / laneStep)), 0, n - 1);
    // Boxed in where we are (a beam lit across the whole course): make for the nearest lane that is free
    // just ahead, whichever way it lies, rather than waiting among blocked neighbours.
    auto blockedNear = [&](int j) {
        for (int c = 0; c <= std::min(1, columns - 1); ++c)
            if (!free[static_cast<size_t>(c)][static_cast<size_t>(j)]) return true;
        return false;
    };
    if (columns > 1 && blockedNear(lane) && blockedNear(std::max(0, lane - 1)) &&
        blockedNear(std::min(n - 1, lane + 1))) {
        int best = -1;
        float bestScore = 0;
        for (int j = 0; j < n; ++j) {
            if (blockedNear(j)) continue;
            const float sc =
                score[1][static_cast<size_t>(j)] - 50.0f * static_cast<float>(std::abs(j - lane));
            if (best < 0 || sc > bestScore) {
                best = j;
                bestScore = sc;
            }
        }
        if (best >= 0) {
            targetY = lo + laneStep * static_cast<float>(best);
            Steer(pos.y, vel.y);
            return;
        }
    }
    for (int c = 1; c <= std::min(steerColumns, columns - 1); ++c) {
        int bestLane = lane;
        float best = -1;
        for (int j = std::max(0, lane - 1); j <= std::min(n - 1, lane + 1); ++j) {
            float s = score[static_cast<size_t>(c)][static_cast<size_t>(j)] + (j == lane ? 0.01f : 0.0f);
            if (s > best) {
                best = s;
                bestLane = j;
            }
        }
        lane = bestLane;
    }
    targetY = lo + laneStep * static_cast<float>(lane);
    Steer(pos.y, vel.y);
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
        .Field("fallbackCeilingY", &Autopilot::fallbackCeilingY);
}

}  // namespace game
