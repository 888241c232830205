#include "engine/physics/RayProbe.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace eng {

namespace {
// Far below the full cast's own limit on a ray's length: longer rays always cast in full.
constexpr float kLongestShortcut = 1.0e4f;
}  // namespace

bool RayProbe::Place::operator==(const Place& o) const {
    return std::memcmp(words, o.words, sizeof words) == 0;
}

RayProbe::Place RayProbe::PlaceOf(const Collider2D& c) {
    Place p;
    int n = 0;
    auto put = [&](float v) {
        if (n < kPlaceWords) p.words[n++] = v;
    };
    const Transform& t = c.transform();
    const Vec3 position = t.position();
    const Vec3 scale = t.lossyScale();
    const Bounds bounds = c.bounds();
    for (float v : {position.x, position.y, t.rotation(), scale.x, scale.y, bounds.center.x, bounds.center.y,
                    bounds.extents.x, bounds.extents.y})
        put(v);
    const b2Fixture* f = c.fixture();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (float v : {xf.p.x, xf.p.y, xf.q.s, xf.q.c}) put(v);
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        for (float v : {circle->m_p.x, circle->m_p.y, circle->m_radius}) put(v);
    } else if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        put(static_cast<float>(polygon->m_count));
        for (int i = 0; i < polygon->m_count; ++i) {
            put(polygon->m_vertices[i].x);
            put(polygon->m_vertices[i].y);
        }
    } else {
        put(-1.0f);  // no other kind is made
    }
    return p;
}

// Both sides as remembered: the sync finds nothing to push for this collider, so the world's cast would
// test this very shape (its tree box holds it with a margin) and meet it, or something nearer first.
bool RayProbe::StillHits(Scene& scene, Vec2 origin, Vec2 end, LayerMask mask) const {
    const Collider2D* c = last_;
    if (!c || !c->isActiveAndEnabled() || c->scene() != &scene) return false;
    const b2Fixture* f = c->fixture();
    if (!f || !mask.Contains(c->gameObject()->layer())) return false;
    if (!(PlaceOf(*c) == place_)) return false;
    b2RayCastInput input;
    input.p1 = {origin.x, origin.y};
    input.p2 = {end.x, end.y};
    input.maxFraction = 1.0f;
    b2RayCastOutput output;
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
        if (f->RayCast(&output, input, child)) return true;
    return false;
}

bool RayProbe::Hits(Scene& scene, Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    const float len = direction.Magnitude();
    if (len > 1e-6f && distance > 0 && distance < kLongestShortcut) {
        // The end point as the full cast computes it.
        const Vec2 dir = direction / len;
        if (StillHits(scene, origin, origin + dir * distance, mask)) {
            lastFull_ = false;
            return true;
        }
    }
    lastFull_ = true;
    RaycastHit2D hit = Physics2D::Raycast(scene, origin, direction, distance, mask);
    last_ = hit.collider;
    if (hit.collider && hit.collider->fixture())
        place_ = PlaceOf(*hit.collider);
    else
        last_.Reset();
    return static_cast<bool>(hit);
}

}  // namespace eng
