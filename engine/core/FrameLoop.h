#pragma once

namespace eng {

class Scene;

// One frame of the game, in the documented order:
// input; fixed physics steps (per-step hooks, world step, contacts); first-frame hooks; per-frame hooks;
// sequences and delayed calls; tweens; after-update hooks; drawing; end-of-frame sequences; destruction.
class FrameLoop {
public:
    explicit FrameLoop(Scene& scene) : scene_(scene) {}
    // Advances the clocks by `realDelta` seconds (clamped) and runs one frame. Returns the physics steps run.
    int Tick(double realDelta);
    Scene& scene() { return scene_; }

private:
    Scene& scene_;
};

}  // namespace eng
