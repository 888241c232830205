/*
 * Forwards each call to the scene's PhysicsWorld and keeps no state of its own. Both queries sync
 * changed transforms first, so they see moves made since the last step.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// The direction need not be unit length; one of near zero length, or a distance not above 0, finds
// nothing.
RaycastHit2D Physics2D::Raycast(Scene& scene, Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return scene.Service<PhysicsWorld>().Raycast(origin, direction, distance, mask);
}

// Null results, a maxResults of 0 or a negative radius return 0 with nothing written.
int Physics2D::OverlapCircle(Scene& scene, Vec2 center, float radius, LayerMask mask, Collider2D** results,
                             int maxResults) {
    return scene.Service<PhysicsWorld>().OverlapCircle(center, radius, mask, results, maxResults);
}

// Sets the pair both ways and refilters existing contacts; a layer outside 0-31 is logged and
// changes nothing.
void Physics2D::SetLayerCollision(Scene& scene, int layerA, int layerB, bool collide) {
    scene.Service<PhysicsWorld>().SetLayerCollision(layerA, layerB, collide);
}

bool Physics2D::GetLayerCollision(Scene& scene, int layerA, int layerB) {
    return scene.Service<PhysicsWorld>().GetLayerCollision(layerA, layerB);
}

void Physics2D::SetGravity(Scene& scene, Vec2 gravity) {
    scene.Service<PhysicsWorld>().SetGravity(gravity);
}

Vec2 Physics2D::gravity(Scene& scene) {
    return scene.Service<PhysicsWorld>().gravity();
}

ENG_REFLECT {
    Reflect<PhysicsMaterial2D>("PhysicsMaterial2D")
        .Field("friction", &PhysicsMaterial2D::friction, NumberRange::NonNegative())
        .Field("bounciness", &PhysicsMaterial2D::bounciness, NumberRange::Between(0, 1));
}

}  // namespace eng
