/*
 * Gives the engine its small value types for vectors, colours and boxes, with the scalar and
 * vector helpers that work on them. Everything is passed and returned by value except the velocity
 * that SmoothDamp updates for its caller. The vector helpers build on the scalar ones or repeat
 * their formula for each axis.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact, with no tolerance: results that differ in the last bit compare unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can stand where a Vec3 is wanted and lands on z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned box in world units.
struct Bounds {
    Vec2 center;
    Vec2 extents;  // half size
    Vec2 Min() const { return center - extents; }
    Vec2 Max() const { return center + extents; }
    Vec2 Size() const { return extents * 2.0f; }
    // Grows the box just enough to hold p. Center (0,0) with extents (1,1) and p (3,0) give lo
    // (-1,-1) and hi (3,1), so center (1,0) and extents (2,1). Both corners are worked out before
    // center changes, as Min and Max depend on it. A default box is the point at the origin, which
    // therefore stays inside.
    void Encapsulate(Vec2 p) {
        Vec2 lo{std::min(Min().x, p.x), std::min(Min().y, p.y)};
        Vec2 hi{std::max(Max().x, p.x), std::max(Max().y, p.y)};
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi) {
    // A NaN fails both comparisons and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself ends the approach exactly: from 0 to 10 in steps of 3 the values are
    // 3, 6, 9, 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

// Critically damped spring towards target (Game Programming Gems 4, 1.10).
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division for omega away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    // The caller keeps velocity between calls, one variable for each smoothed value, as the motion
    // continues from it.
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.3683, against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Do not overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        // Reached when out lies past the target on the side away from current: from 0 towards 10,
        // an out of 10.2 makes both tests true.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    // Each axis is smoothed and stopped at its target on its own, so one may arrive before the
    // others.
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}
// Round half to even, as banker's rounding.
inline int RoundToInt(float v) {
    // nearbyint follows the current rounding mode, which is to nearest even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace math

}  // namespace eng
