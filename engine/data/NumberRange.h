#pragma once
// The numbers data may hold: finite, and within what the engine and the game can use. Every number read
// from data is checked against its field's range; a field narrows the default where it means less (a
// duration is never negative, a size or a rate never zero).
#include <cmath>
#include <cstdio>
#include <string>

namespace eng {

struct NumberRange {
    static constexpr double kLimit = 1.0e6;
    double min = -kLimit;
    double max = kLimit;
    bool aboveMin = false;  // min itself is excluded

    // Positions, sizes, angles, speeds, forces, drags, scales: |x| <= 1,000,000.
    static constexpr NumberRange Any() { return {}; }
    // Seconds, counts and other amounts that cannot be negative.
    static constexpr NumberRange NonNegative() { return {0, kLimit}; }
    static constexpr NumberRange Duration() { return NonNegative(); }
    // Where zero has no meaning: a size, a mass, pixels per unit.
    static constexpr NumberRange Positive() { return {0, kLimit, true}; }
    static constexpr NumberRange Between(double lo, double hi) { return {lo, hi}; }
    static constexpr NumberRange AtLeast(double lo) { return {lo, kLimit}; }

    bool Contains(double x) const { return std::isfinite(x) && (aboveMin ? x > min : x >= min) && x <= max; }
    // What a reader expects: "a number from 0 to 1000000", "a whole number above 0 up to 1000".
    std::string Describe(bool whole = false) const {
        return std::string(whole ? "a whole number " : "a number ") + (aboveMin ? "above " : "from ") +
               Text(min) + (aboveMin ? " up to " : " to ") + Text(max);
    }

private:
    static std::string Text(double x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", x);
        return buf;
    }
};

}  // namespace eng
