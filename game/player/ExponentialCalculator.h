#pragma once

namespace game {

// (a * b) to the power x, divided by a divider; x grows while a control is held.
class ExponentialCalculator {
public:
    ExponentialCalculator() = default;
    ExponentialCalculator(float startX, float base, float factor, float divider)
        : x(startX), a(base), b(factor), exponetialDivider(divider), initialX(startX) {}

    float ExponetialForce() const;
    void IncrementX(float amount) { x += amount; }
    void ResetX() { x = initialX; }
    float X() const { return x; }

private:
    float x = 0;
    float a = 1;
    float b = 1;
    float exponetialDivider = 1;
    float initialX = 0;
};

}  // namespace game
