/*
 * Carries what a ray met; it tests false while no collider is set.
 */
#pragma once
#include "engine/core/Math.h"

namespace eng {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace eng
