/*
 * Forwards sound requests to the scene's audio service and does nothing when the component has no
 * scene. Posts and switch changes are followed at once by RenderAudio; parameters, states and
 * fades are not. Pause, stop and resume share ActOn, which looks the event's name up in the loaded
 * bank, so LoadBank has to come first.
 */
#include "game/audio/AudioMaster.h"

#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"

namespace game {

namespace {
int FadeMs(float seconds) {
    // Written as a negation so that NaN, like zero and negative times, gives 0.
    if (!(seconds > 0)) return 0;
    // The cap comes before the multiplication, which keeps huge or infinite values within int:
    // 0.25 s gives 250 ms, 600 s and more give 600000 ms.
    return seconds >= 600 ? 600000 : static_cast<int>(std::lround(seconds * 1000.0f));
}
}  // namespace

eng::AudioService* AudioMaster::Audio() const {
    return scene() ? &scene()->Service<eng::AudioService>() : nullptr;
}

void AudioMaster::LoadBank(std::string_view bankName) {
    // Without a service bankID keeps its earlier value.
    if (auto* audio = Audio()) bankID = audio->LoadBank(bankName);
}

void AudioMaster::AudioRendering() {
    if (auto* audio = Audio()) audio->RenderAudio();
}

void AudioMaster::SetRTPCValue(std::string_view rTpcName, float value) {
    if (auto* audio = Audio()) audio->SetParameter(rTpcName, value);
}

void AudioMaster::PostEvent(std::string_view eventName, eng::GameObject* gameObject) {
    if (auto* audio = Audio()) {
        audio->PostEvent(eventName, gameObject);
        audio->RenderAudio();
    }
}

void AudioMaster::PostEvent(uint32_t eventID, eng::GameObject* gameObject) {
    if (auto* audio = Audio()) {
        audio->PostEvent(eventID, gameObject);
        audio->RenderAudio();
    }
}

void AudioMaster::ChangeSwitch(std::string_view switchGroup, std::string_view switchName,
                               eng::GameObject* gameObject) {
    if (auto* audio = Audio()) {
        audio->SetSwitch(switchGroup, switchName, gameObject);
        audio->RenderAudio();
    }
}

void AudioMaster::ChangeSwitch(uint32_t switchGroup, uint32_t switchID, eng::GameObject* gameObject) {
    if (auto* audio = Audio()) {
        audio->SetSwitch(switchGroup, switchID, gameObject);
        audio->RenderAudio();
    }
}

void AudioMaster::ChangeState(std::string_view stateContainerName, std::string_view stateName) {
    if (auto* audio = Audio()) audio->SetState(stateContainerName, stateName);
}

void AudioMaster::ActOn(std::string_view eventName, eng::AudioAction action, float seconds) {
    auto* audio = Audio();
    const auto* bank = audio ? audio->bank() : nullptr;
    // The index stays -1 without a service, without a bank or for an unknown name, and the call
    // then does nothing.
    int e = bank ? bank->FindEvent(eventName) : -1;
    // The action is aimed at this component's own object, so it reaches an event posted on that
    // object; AudioManager posts its music with gameObject() for this reason.
    if (e >= 0)
        audio->ExecuteActionOnEvent(bank->events[e].id, action, FadeMs(seconds), eng::FadeCurve::Sine,
                                    gameObject());
}

void AudioMaster::PauseMX(std::string_view eventName, float fadeOut) {
    ActOn(eventName, eng::AudioAction::Pause, fadeOut);
}
void AudioMaster::StopMX(std::string_view eventName, float fadeOut) {
    ActOn(eventName, eng::AudioAction::Stop, fadeOut);
}
void AudioMaster::Resume(std::string_view eventName, float fadeIn) {
    ActOn(eventName, eng::AudioAction::Resume, fadeIn);
}

ENG_REFLECT {
    eng::Reflect<AudioMaster>("AudioMaster")
        .Op("LoadBank", &AudioMaster::LoadBank)
        .Op("AudioRendering", &AudioMaster::AudioRendering)
        .Op("SetRTPCValue", &AudioMaster::SetRTPCValue)
        .Op("ChangeState", &AudioMaster::ChangeState)
        .Op("PauseMX", &AudioMaster::PauseMX)
        .Op("StopMX", &AudioMaster::StopMX)
        .Op("Resume", &AudioMaster::Resume);
}

}  // namespace game
