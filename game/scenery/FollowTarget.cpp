#include "game/scenery/FollowTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace game {

// Snapped at once so an object switched on mid-run does not show a frame at its old place.
void FollowTarget::OnEnable() {
    Snap();
}

void FollowTarget::LateUpdate() {
    Snap();
}

bool FollowTarget::Snap() {
    if (!target) {
        if (!warned_) eng::Log::Error("ERROR: FollowTarget on " + gameObject()->name() + " has no target");
        warned_ = true;
        return false;
    }
    eng::Vec3 to = target->transform().position();
    float z = transform().position().z;
    transform().SetPosition({to.x + offset.x, to.y + offset.y, z});
    return true;
}

ENG_REFLECT {
    eng::Reflect<FollowTarget>("FollowTarget")
        .Field("target", &FollowTarget::target)
        .Field("offset", &FollowTarget::offset)
        .Op("Snap", &FollowTarget::Snap);
}

}  // namespace game
