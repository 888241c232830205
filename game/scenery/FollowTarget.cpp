#include "game/scenery/FollowTarget.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace game {

namespace {
bool SameBits(eng::Vec3 a, eng::Vec3 b) {
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
}  // namespace

// Snapped at once so an object switched on mid-run does not show a frame at its old place.
void FollowTarget::OnEnable() {
    Snap();
}

void FollowTarget::LateUpdate() {
    MoveOnto(true);
}

bool FollowTarget::Snap() {
    return MoveOnto(false);
}

bool FollowTarget::MoveOnto(bool withSlack) {
    if (!target) {
        if (!warned_) eng::Log::Error("ERROR: FollowTarget on " + gameObject()->name() + " has no target");
        warned_ = true;
        return false;
    }
    const eng::Vec3 to = target->transform().position();
    eng::Transform& t = transform();
    const eng::Vec3 at = t.position();
    const eng::Vec3 place{to.x + offset.x, to.y + offset.y, at.z};
    // Already there (the target stood still): nothing to set, and nothing below is marked as moved.
    if (SameBits(place, at)) return true;
    if (withSlack && std::fabs(place.x - at.x) <= slack.x && std::fabs(place.y - at.y) <= slack.y)
        return true;
    t.SetPosition(place);
    return true;
}

ENG_REFLECT {
    eng::Reflect<FollowTarget>("FollowTarget")
        .Field("target", &FollowTarget::target)
        .Field("offset", &FollowTarget::offset)
        .Field("slack", &FollowTarget::slack)
        .Op("Snap", &FollowTarget::Snap);
}

}  // namespace game
