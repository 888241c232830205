#pragma once
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class GameEvent;

// Lets buttons and scene objects ask for a sound effect: raises the sound-effect channel with a layer.
class AudioSFXEvents : public eng::Component {
public:
    GameEvent* PlaySFXEvent = nullptr;

    // With the layer of the interface element the player last pressed (this object's when none).
    void PlayUIAudioEvent();
    void PlayUIAudioEvent(int layer);
    void PlayGameSFX(eng::GameObject* obj);
};

}  // namespace game
