/*
 * Shapes a fade's progress into a level from 0 to 1, and maps each curve to and from its text
 * name. The names are stored in enumerator order, so the enum value doubles as the table index in
 * both directions.
 */
#include "engine/audio/FadeCurve.h"

#include <cmath>

namespace eng {

namespace {
constexpr const char* kNames[] = {"linear", "sine", "log", "exp", "scurve"};
constexpr float kHalfPi = 1.57079632679f;
}  // namespace

float ApplyFadeCurve(FadeCurve curve, float t) {
    // The negated test also sends NaN to 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (curve) {
        case FadeCurve::Linear:
            return t;
        case FadeCurve::Sine:
            return std::sin(t * kHalfPi);
        case FadeCurve::Log:
            return std::sqrt(t);
        case FadeCurve::Exp:
            return t * t;
        case FadeCurve::SCurve:
            return t * t * (3 - 2 * t);
    }
    return t;
}

const char* FadeCurveName(FadeCurve curve) {
    auto i = static_cast<size_t>(curve);
    return i < std::size(kNames) ? kNames[i] : "linear";
}

bool ParseFadeCurve(std::string_view name, FadeCurve& out) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) {
            out = static_cast<FadeCurve>(i);
            return true;
        }
    return false;
}

}  // namespace eng
