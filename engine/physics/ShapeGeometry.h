#pragma once
// Placement of a collider's local shape by a scale, a rotation and a position. Shared by the world
// bounds (from the transform) and the Box2D shapes (in the body's frame), so both agree.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng::shape {

// Box2D dislikes degenerate shapes; a zero-sized collider becomes a tiny one.
constexpr float kMinHalfSize = 0.001f;
// Box2D works in float and asserts on what is not finite: nothing larger than these reaches it.
constexpr float kMaxHalfSize = 1.0e7f;
constexpr float kMaxCoordinate = 1.0e9f;

// False for infinities and NaN too.
inline bool Usable(float v, float limit = kMaxCoordinate) {
    return std::fabs(v) <= limit;
}
inline bool Usable(Vec2 v, float limit = kMaxCoordinate) {
    return Usable(v.x, limit) && Usable(v.y, limit);
}
// A half size Box2D can take: NaN becomes the smallest.
inline float Extent(float v) {
    v = std::fabs(v);
    return v >= kMinHalfSize ? (v <= kMaxHalfSize ? v : kMaxHalfSize) : kMinHalfSize;
}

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
    if (!Usable(degrees)) degrees = 0;
    p.center = position + Rotate({local.center.x * scale.x, local.center.y * scale.y}, degrees);
    if (!Usable(p.center)) p.center = {};  // a shape thrown out of reach stays on its body
    p.half = {Extent(local.extents.x * scale.x), Extent(local.extents.y * scale.y)};
    p.radius = Extent(std::fabs(local.extents.x) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    p.degrees = degrees;
    return p;
}

// World AABB of a placed box or circle.
inline Bounds AabbOf(const Placed& p, bool circle) {
    if (circle) return {p.center, {p.radius, p.radius}};
    // Unturned, the box is its own bounds: what a cosine of 1 and a sine of 0 give, without computing them.
    if (p.degrees == 0) return {p.center, p.half};
    float r = p.degrees * math::kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    return {p.center, {c * p.half.x + s * p.half.y, s * p.half.x + c * p.half.y}};
}

}  // namespace eng::shape
