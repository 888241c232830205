#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"

namespace game {

class EventManager;
class ScreenFader;

// The world portal: the character entering it fades the screen to white and back, announcing between the
// two fades that it went through and that the music changes.
class PortalTrigger : public eng::Component {
public:
    // Configured. Without a fader the scene's own is found before the first frame, so the portal's file
    // need not know where the screens live.
    eng::Ref<ScreenFader> FaderScript;
    EventManager* EventManager_ = nullptr;

    void Start() override;
    void OnTriggerEnter2D(const eng::Contact2D& other) override;

private:
    eng::Sequence Fade();
};

}  // namespace game
