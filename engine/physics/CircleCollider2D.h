/*
 * Describes a circle by a square of half side radius; IsCircle makes the world build a round
 * shape.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void SetRadius(float r);

protected:
    Bounds LocalBounds() const override { return {offset, {radius, radius}}; }
    bool IsCircle() const override { return true; }
};

}  // namespace eng
