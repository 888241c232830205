/*
 * Turns a request from the interface or a scene object into one raise of PlaySFXEvent; each entry
 * point only finds the layer and ends in the overload taking an int.
 */
#include "game/audio/AudioSFXEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UiService.h"
#include "game/core/GameEvent.h"

namespace game {

void AudioSFXEvents::PlayUIAudioEvent() {
    eng::GameObject* selected = nullptr;
    if (auto* ui = scene() ? scene()->FindService<eng::UiService>() : nullptr) selected = ui->selected();
    // Without a scene, an interface service or a selected element, this component's own layer is
    // used.
    PlayUIAudioEvent(selected ? selected->layer() : gameObject()->layer());
}

void AudioSFXEvents::PlayUIAudioEvent(int layer) {
    if (PlaySFXEvent) PlaySFXEvent->Raise(layer);
}

void AudioSFXEvents::PlayGameSFX(eng::GameObject* obj) {
    if (obj) PlayUIAudioEvent(obj->layer());
}

// Both overloads share one name, and eng::Overload picks each, since the address of an overloaded
// method alone is ambiguous.
ENG_REFLECT {
    eng::Reflect<AudioSFXEvents>("AudioSFXEvents")
        .Field("PlaySFXEvent", &AudioSFXEvents::PlaySFXEvent)
        .Op("PlayUIAudioEvent", eng::Overload<>(&AudioSFXEvents::PlayUIAudioEvent))
        .Op("PlayUIAudioEvent", eng::Overload<int>(&AudioSFXEvents::PlayUIAudioEvent))
        .Op("PlayGameSFX", &AudioSFXEvents::PlayGameSFX);
}

}  // namespace game
