#pragma once
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider2D;
class Scene;

// A yes-or-no ray cast asked again and again from a moving origin, such as a character's ground check.
// It remembers the collider its last full cast hit and where that collider stood, both as its transform
// places it and as Box2D holds it. While both are exactly as remembered (and the collider is still
// enabled, on a layer in the mask), the world's sync would leave it where it is, so a ray that meets
// that one shape has the full cast's answer: yes. Everything else (a miss, a moved, resized, disabled or
// destroyed collider) casts in full.
class RayProbe {
public:
    // Whether Physics2D::Raycast with these arguments would hit anything.
    bool Hits(Scene& scene, Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    void Forget() { last_.Reset(); }
    // What the last answer came from: a full cast or the remembered collider alone.
    bool lastWasFullCast() const { return lastFull_; }

private:
    // Bit patterns of the collider's transform place and of its Box2D body pose and shape.
    static constexpr int kPlaceWords = 32;
    struct Place {
        float words[kPlaceWords] = {};
        bool operator==(const Place& o) const;
    };
    static Place PlaceOf(const Collider2D& c);
    bool StillHits(Scene& scene, Vec2 origin, Vec2 end, LayerMask mask) const;

    Ref<Collider2D> last_;
    Place place_;
    bool lastFull_ = true;
};

}  // namespace eng
