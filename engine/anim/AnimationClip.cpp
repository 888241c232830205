/*
 * Turns a clip's frame list into sprites and answers timing for clips with their own durations.
 * The inline FrameAt and FrameSprite in the header do the common work and call in here for
 * per-frame durations and for sprites not made yet. The sprites belong to the clip, so a pointer
 * handed out is valid only until MakeFrames runs again.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace eng {

AnimationClip::AnimationClip() = default;
// Defined here, where Sprite is a complete type, as the unique_ptr members need.
AnimationClip::~AnimationClip() = default;

double AnimationClip::DurationsLength() const {
    double sum = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        sum += i < durations.size() ? std::max(0.0f, durations[i]) : 0.0;
    return sum;
}

int AnimationClip::DurationsFrameAt(double t) const {
    const int n = frameCount();
    double end = 0;
    for (int i = 0; i < n; ++i) {
        end +=
            i < static_cast<int>(durations.size()) ? std::max(0.0f, durations[static_cast<size_t>(i)]) : 0.0;
        // With durations 0.25 and 0.5, t = 0.25 gives frame 1: a frame's end belongs to the next
        // one. A frame of no length is never picked here.
        if (t < end) return i;
    }
    return n - 1;
}

void AnimationClip::MakeFrames() const {
    frameSprites_.clear();
    for (size_t i = 0; i < frames.size(); ++i) {
        auto s = std::make_unique<Sprite>();
        s->SetName(name() + "#" + std::to_string(i));
        if (fallback) {
            s->file = fallback->file;
            s->shape = fallback->shape;
            s->fill = fallback->fill;
            s->outline = fallback->outline;
            s->outlineWidth = fallback->outlineWidth;
        }
        s->atlas = atlas;
        s->region = frames[i];
        s->pivot = pivot;
        s->size = size;
        s->pixelsPerUnit = pixelsPerUnit;
        frameSprites_.push_back(std::move(s));
    }
}

void AnimationClip::OnEnable() {
    MakeFrames();
}

Sprite* AnimationClip::MadeFrameSprite(int i) const {
    // Only a changed frame count triggers this; edits to other fields show after the next
    // OnEnable.
    if (frameSprites_.size() != frames.size()) MakeFrames();
    // A clip with no frames gives the fallback, which may be null.
    if (frameSprites_.empty()) return fallback;
    if (i < 0) i = 0;
    if (i >= frameCount()) i = frameCount() - 1;
    return frameSprites_[static_cast<size_t>(i)].get();
}

ENG_REFLECT {
    Reflect<AnimationClip>("AnimationClip")
        .Field("atlas", &AnimationClip::atlas)
        .Field("frames", &AnimationClip::frames)
        .Field("frameRate", &AnimationClip::frameRate, NumberRange::Positive())
        .Field("durations", &AnimationClip::durations, NumberRange::Duration())
        .Field("loop", &AnimationClip::loop)
        .Field("size", &AnimationClip::size)
        .Field("pivot", &AnimationClip::pivot)
        .Field("pixelsPerUnit", &AnimationClip::pixelsPerUnit, NumberRange::Positive())
        .Field("fallback", &AnimationClip::fallback);
}

}  // namespace eng
