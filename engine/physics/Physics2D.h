#pragma once
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace eng {

class Scene;
class Collider2D;

// Queries and settings of a scene's physics world.
class Physics2D {
public:
    // First hit along the ray within `distance`, among colliders whose object layer is in `mask`
    // (triggers included, as the course's probes expect).
    [[nodiscard]] static RaycastHit2D Raycast(Scene& scene, Vec2 origin, Vec2 direction, float distance,
                                              LayerMask mask);
    // Colliders overlapping the circle, up to `maxResults`; returns how many were written.
    [[nodiscard]] static int OverlapCircle(Scene& scene, Vec2 center, float radius, LayerMask mask,
                                           Collider2D** results, int maxResults);
    static void SetLayerCollision(Scene& scene, int layerA, int layerB, bool collide);
    static bool GetLayerCollision(Scene& scene, int layerA, int layerB);
    static void SetGravity(Scene& scene, Vec2 gravity);
    static Vec2 gravity(Scene& scene);
};

}  // namespace eng
