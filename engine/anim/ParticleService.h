#pragma once

#include "engine/core/SceneService.h"

namespace eng {

class Scene;

// Whether anything will ever look at the scene's particles. Where nothing draws (a headless run without
// a picture), particle systems keep only the state the game can observe (playing, and when a burst
// ends) and skip moving and emitting particles; clip players keep their time but leave the frame shown.
// Set it before the scene's first frame: a system that has once found nothing drawing is not updated
// again.
class ParticleService : public SceneService {
public:
    explicit ParticleService(Scene&) {}

    bool simulating() const { return simulating_; }
    void SetSimulating(bool on) { simulating_ = on; }

private:
    bool simulating_ = true;
};

}  // namespace eng
