#pragma once

namespace game {

// Moves one float linearly towards a target over a fixed time of game time, one call per frame or step.
class Lerper {
public:
    // The first call of a lerp fixes its start value and duration; later calls only change the target.
    float LerpFloat(float startFloat, float targetFloat, float lerpTime);
    void ResetFloatLerper() { islearpingFloat = false; }
    bool IsLerping() const { return islearpingFloat; }

private:
    bool islearpingFloat = false;
    double lerpFloatStartTime = 0;
    float lerpFloatTime = 0;
    float startFloat = 0;
    float currentFloat = 0;
};

}  // namespace game
