#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Scene;

// An orthographic (or, unsupported for drawing, perspective) camera. It sits at a low z (-10) and sees
// everything in front of it; among sprites of equal layer and order, higher z is farther and drawn first.
class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view height in world units
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
    int depth = 0;  // cameras draw in rising depth

    // Width over height of the screen.
    float aspect() const;
    // World point to screen pixels (origin at the bottom left, y up), and back.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // The camera of the object tagged "MainCamera" (the first active one), or null.
    static Camera* Main(Scene& scene);

    // Enabled cameras are listed with the scene, so Main costs a short walk, not a tree search.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
