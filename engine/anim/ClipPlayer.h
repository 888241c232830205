#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class AnimationClip;
class ParticleService;
class SpriteRenderer;

// Plays an animation clip on a sprite renderer: each frame it shows the clip's frame at the time played
// so far. Time runs with the game's time scale (a paused game holds the frame) times `speed`. Showing
// a frame only points the renderer at a sprite the clip made ahead, so playing allocates nothing. Where
// nothing draws (the scene's ParticleService says so), a frame only moves the time on: the renderer is
// pointed at the frame when a clip is started, switched to or its time set.
class ClipPlayer : public Component {
public:
    // Configured.
    AnimationClip* clip = nullptr;
    Ref<SpriteRenderer> target;  // empty: the renderer on this object
    float speed = 1.0f;
    bool randomStart = false;  // start part way in, by position (so a row of coins does not spin as one)

    // Switches to `next`; the same clip keeps its time unless `restart`.
    void Play(AnimationClip* next, bool restart = false);
    void SetTime(double t);
    double time() const { return time_; }
    int frame() const;
    bool finished() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool Drawn() const;
    void Show();
    double time_ = 0;
    const ParticleService* drawn_ = nullptr;  // whether anything looks at the frames
};

}  // namespace eng
