#pragma once
#include <vector>

namespace eng {

// A configured curve: keys of (time, value), evaluated piecewise linearly and clamped at the ends.
struct Curve {
    struct Key {
        float time = 0, value = 0;
    };
    std::vector<Key> keys;

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (t > b.time) continue;
            float span = b.time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * u;
        }
        return keys.back().value;
    }
};

}  // namespace eng
