#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

enum class SoundSwitch { Music = 0, Sfx = 1 };
ENG_ENUM(SoundSwitch, {"Music", 0}, {"Sfx", 1})

// Shows a sound switch's crossed-out mark while that sound is off, as the audio manager has it: the
// switches are kept between sessions, so the mark must not start from "on". Clicks flip the mark
// (ToggleImage) and the sound together; this puts them back in step whenever the switch is shown.
class SoundSwitchMark : public eng::Component {
public:
    SoundSwitch sound = SoundSwitch::Sfx;
    eng::Ref<eng::GameObject> mark;

    void OnEnable() override;
};

}  // namespace game
