#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"

namespace eng {

class Sprite;

// A frame animation in data: its frames are regions of one atlas, shown at a frame rate or for their own
// durations, once or looping. Every animated thing plays clips of this one kind.
//
//   {"type": "AnimationClip", "name": "RunnerRun", "atlas": "actors", "frames": ["run_0", "run_1"],
//    "frameRate": 12, "loop": true, "size": [1.4, 1.4], "pivot": [0.5, 0.5], "fallback": "@PlayerRunner"}
//
// `durations` (seconds, one per frame) replaces the frame rate when given. `fallback` is the sprite
// drawn for every frame where the art is missing or switched off.
class AnimationClip : public DataAsset {
public:
    std::string atlas;
    std::vector<std::string> frames;
    float frameRate = 12.0f;
    std::vector<float> durations;
    bool loop = true;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 64.0f;
    Sprite* fallback = nullptr;

    AnimationClip();
    ~AnimationClip() override;

    int frameCount() const { return static_cast<int>(frames.size()); }
    // Seconds for one pass over the frames. Asked every frame by every player: inline.
    double length() const {
        if (frames.empty()) return 0;
        if (!durations.empty()) return DurationsLength();
        return frameRate > 0 ? static_cast<double>(frames.size()) / frameRate : 0;
    }
    // The frame shown `t` seconds after the start: looping clips wrap, others hold the last frame.
    int FrameAt(double t) const {
        const int n = frameCount();
        if (n <= 1) return 0;
        const double len = length();
        if (!(len > 0) || !std::isfinite(t) || t <= 0) return 0;
        if (t >= len) {
            if (!loop) return n - 1;
            t = std::fmod(t, len);
        }
        if (durations.empty()) return std::min(n - 1, static_cast<int>(t * frameRate));
        return DurationsFrameAt(t);
    }
    bool IsFinished(double t) const { return !loop && t >= length(); }
    // The sprite of frame i (made from the clip's fields the first time it is asked for).
    Sprite* FrameSprite(int i) const {
        if (frameSprites_.size() != frames.size() || frameSprites_.empty()) return MadeFrameSprite(i);
        if (i < 0) i = 0;
        if (i >= frameCount()) i = frameCount() - 1;
        return frameSprites_[static_cast<size_t>(i)].get();
    }

    void OnEnable() override;

private:
    double DurationsLength() const;
    int DurationsFrameAt(double t) const;  // t within one pass
    Sprite* MadeFrameSprite(int i) const;
    void MakeFrames() const;
    mutable std::vector<std::unique_ptr<Sprite>> frameSprites_;
};

}  // namespace eng
