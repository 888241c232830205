#include "game/player/Lerper.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace game {

float Lerper::LerpFloat(float start, float targetFloat, float lerpTime) {
    const double now = eng::Time::time();
    if (!islearpingFloat) {
        islearpingFloat = true;
        lerpFloatStartTime = now;
        lerpFloatTime = lerpTime;
        startFloat = start;
        currentFloat = start;
    }
    // A lerp without duration is already over: 0/0 would poison the value with NaN.
    float t = lerpFloatTime > 0 ? static_cast<float>((now - lerpFloatStartTime) / lerpFloatTime) : 1.0f;
    // Ends exactly on the target: callers compare against it.
    float value = t >= 1.0f ? targetFloat : eng::math::Lerp(startFloat, targetFloat, t);
    currentFloat = value;
    if (t >= 1.0f) islearpingFloat = false;
    return value;
}

}  // namespace game
