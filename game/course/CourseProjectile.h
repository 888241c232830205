#pragma once
#include "game/course/Projectile.h"

namespace game {

// A projectile of the normal course: shows itself, plays its effect and sound, and launches.
class CourseProjectile : public Projectile {
public:
    void Fire() override;
    void TriggerAudio() override;
};

}  // namespace game
