#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Component.h"

namespace eng {
class AudioService;
class GameObject;
}  // namespace eng

namespace game {

// The game's few calls into the audio middleware, each a thin wrapper. Results are not read: a sound
// that cannot play is the middleware's to report, never a reason to stop the game.
class AudioMaster : public eng::Component {
public:
    uint32_t bankID = 0;

    void LoadBank(std::string_view bankName);
    void AudioRendering();
    void SetRTPCValue(std::string_view rTpcName, float value);
    void PostEvent(std::string_view eventName, eng::GameObject* gameObject);
    void PostEvent(uint32_t eventID, eng::GameObject* gameObject);
    void ChangeSwitch(std::string_view switchGroup, std::string_view switchName, eng::GameObject* gameObject);
    void ChangeSwitch(uint32_t switchGroup, uint32_t switchID, eng::GameObject* gameObject);
    void ChangeState(std::string_view stateContainerName, std::string_view stateName);
    // Pause, stop and resume the event on this object, fading over the seconds given, on a sine curve.
    void PauseMX(std::string_view eventName, float fadeOut);
    void StopMX(std::string_view eventName, float fadeOut);
    void Resume(std::string_view eventName, float fadeIn);

protected:
    // The scene's middleware, or null outside a scene.
    eng::AudioService* Audio() const;

private:
    void ActOn(std::string_view eventName, eng::AudioAction action, float seconds);
};

}  // namespace game
