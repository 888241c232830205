#pragma once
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
    // Seconds for one pass over the frames.
    double length() const;
    // The frame shown `t` seconds after the start: looping clips wrap, others hold the last frame.
    int FrameAt(double t) const;
    bool IsFinished(double t) const { return !loop && t >= length(); }
    // The sprite of frame i (made from the clip's fields the first time it is asked for).
    Sprite* FrameSprite(int i) const;

    void OnEnable() override;

private:
    void MakeFrames() const;
    mutable std::vector<std::unique_ptr<Sprite>> frameSprites_;
};

}  // namespace eng
