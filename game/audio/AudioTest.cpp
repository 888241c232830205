/*
 * Polls four keys in each Update and raises the event tied to each one held.
 */
#include "game/audio/AudioTest.h"

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/core/GameEvent.h"

namespace game {

void AudioTest::Update() {
    using eng::Input;
    using eng::Key;
    // The four tests are independent: keys held together raise in the order play, pause, resume,
    // stop, and an event left null is skipped.
    if (Input::GetKey(Key::C) && musicPlay) musicPlay->Raise();
    if (Input::GetKey(Key::V) && musicPause) musicPause->Raise();
    if (Input::GetKey(Key::B) && musicResume) musicResume->Raise();
    if (Input::GetKey(Key::N) && musicStop) musicStop->Raise();
}

ENG_REFLECT {
    eng::Reflect<AudioTest>("AudioTest")
        .Field("musicPlay", &AudioTest::musicPlay)
        .Field("musicPause", &AudioTest::musicPause)
        .Field("musicResume", &AudioTest::musicResume)
        .Field("musicStop", &AudioTest::musicStop);
}

}  // namespace game
