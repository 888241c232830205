/*
 * Changes a box's full size, then rebuilds its live shape and its body's centre of mass and
 * inertia.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/data/Reflect.h"

namespace eng {

void BoxCollider2D::SetSize(Vec2 s) {
    size = s;
    Refresh();
}

ENG_REFLECT {
    Reflect<BoxCollider2D, Collider2D>("BoxCollider2D")
        .Field("size", &BoxCollider2D::size, NumberRange::Positive())
        .Op("SetSize", &BoxCollider2D::SetSize);
}

}  // namespace eng
