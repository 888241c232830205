/*
 * Describes a box to the base class by centre and half sides: size {1, 1} gives extents {0.5,
 * 0.5}.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    void SetSize(Vec2 s);

protected:
    Bounds LocalBounds() const override { return {offset, size * 0.5f}; }
};

}  // namespace eng
