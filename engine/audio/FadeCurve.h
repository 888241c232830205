#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

// The shape of a volume fade over its time, from 0 (start) to 1 (end).
enum class FadeCurve : uint8_t { Linear, Sine, Log, Exp, SCurve };

// 0..1 along the curve at `t` in 0..1 (clamped).
float ApplyFadeCurve(FadeCurve curve, float t);
const char* FadeCurveName(FadeCurve curve);
// By its lower-case name ("linear", "sine", "log", "exp", "scurve"); false for any other.
bool ParseFadeCurve(std::string_view name, FadeCurve& out);

}  // namespace eng
