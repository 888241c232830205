#pragma once
// Placement of a collider's local shape by a scale, a rotation and a position. Shared by the world
// bounds (from the transform) and the Box2D shapes (in the body's frame), so both agree.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng::shape {

// Box2D dislikes degenerate shapes; a zero-sized collider becomes a tiny one.
constexpr float kMinHalfSize = 0.001f;

inline Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * math::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Placed {
    Vec2 center;
    Vec2 half;  // box half size
    float radius = 0;
    float degrees = 0;
};

inline Placed Place(Bounds local, Vec2 scale, float degrees, Vec2 position) {
    Placed p;
    p.center = position + Rotate({local.center.x * scale.x, local.center.y * scale.y}, degrees);
    p.half = {std::max(std::fabs(local.extents.x * scale.x), kMinHalfSize),
              std::max(std::fabs(local.extents.y * scale.y), kMinHalfSize)};
    p.radius =
        std::max(std::fabs(local.extents.x) * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinHalfSize);
    p.degrees = degrees;
    return p;
}

// World AABB of a placed box or circle.
inline Bounds AabbOf(const Placed& p, bool circle) {
    if (circle) return {p.center, {p.radius, p.radius}};
    float r = p.degrees * math::kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    return {p.center, {c * p.half.x + s * p.half.y, s * p.half.x + c * p.half.y}};
}

}  // namespace eng::shape
