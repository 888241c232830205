#include "game/screens/SoundSwitchMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "game/audio/AudioManager.h"

namespace game {

void SoundSwitchMark::OnEnable() {
    eng::GameObject* m = mark;
    AudioManager* audio = scene() ? scene()->FindObjectOfType<AudioManager>() : nullptr;
    if (!m || !audio) return;  // without the audio manager the mark keeps what the clicks made of it
    const bool on = sound == SoundSwitch::Music ? audio->IsMusicOn() : audio->IsSfxOn();
    m->SetActive(!on);
}

ENG_REFLECT {
    eng::Reflect<SoundSwitchMark>("SoundSwitchMark")
        .Field("sound", &SoundSwitchMark::sound)
        .Field("mark", &SoundSwitchMark::mark);
}

}  // namespace game
