/*
 * Changes a circle's radius and its live shape together; writing the field alone leaves the
 * fixture unchanged until a sync.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/data/Reflect.h"

namespace eng {

void CircleCollider2D::SetRadius(float r) {
    radius = r;
    Refresh();
}

ENG_REFLECT {
    Reflect<CircleCollider2D, Collider2D>("CircleCollider2D")
        .Field("radius", &CircleCollider2D::radius, NumberRange::Positive())
        .Op("SetRadius", &CircleCollider2D::SetRadius);
}

}  // namespace eng
