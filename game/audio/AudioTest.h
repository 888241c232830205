#pragma once
#include "engine/core/Component.h"

namespace game {

class GameEvent;

// A developer's keys for the music: while C, V, B or N is held, raises play, pause, resume or stop.
class AudioTest : public eng::Component {
public:
    GameEvent* musicPlay = nullptr;
    GameEvent* musicPause = nullptr;
    GameEvent* musicResume = nullptr;
    GameEvent* musicStop = nullptr;

    void Update() override;
};

}  // namespace game
