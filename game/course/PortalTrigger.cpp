/*
 * Turns the player's entry into a timed sequence: a sound request at once, a fade, the portal and
 * music events, then the fade back. The event manager is required, while a missing fader only
 * removes the visual part.
 */
#include "game/course/PortalTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/screens/ScreenFader.h"

namespace game {

void PortalTrigger::Start() {
    // A configured fader is kept; the scene is searched only when none is set.
    if (!FaderScript && scene()) FaderScript = scene()->FindObjectOfType<ScreenFader>(true);
    if (!FaderScript) eng::Log::Error("ERROR: PortalTrigger found no ScreenFader; the portal will not fade.");
}

void PortalTrigger::OnTriggerEnter2D(const eng::Contact2D& other) {
    if (!other.otherObject || !other.otherObject->CompareTag("Player")) return;
    // Checked before the sequence starts, because Fade uses the manager without testing it.
    if (!EventManager_) {
        eng::Log::Error("ERROR: PortalTrigger has no EventManager.");
        return;
    }
    EventManager_->RaiseGameEvent(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    StartSequence(Fade());
}

eng::Sequence PortalTrigger::Fade() {
    if (FaderScript) {
        FaderScript->SetColor(1);
        FaderScript->ToggleFade();
    }
    // The wait runs with or without a fader, so the events come after the same delay.
    co_await eng::WaitSeconds{ScreenFader::FadeDuration};
    EventManager_->RaiseGameEvent(EventConstants::PORTAL_ENTER_EVENT_NAME);
    EventManager_->RaiseGameEvent(EventConstants::MUSIC_CHANGE_EVENT_NAME);
    if (FaderScript) FaderScript->ToggleFade();
    co_await eng::WaitSeconds{ScreenFader::FadeDuration};
}

ENG_REFLECT {
    eng::Reflect<PortalTrigger>("PortalTrigger")
        .Field("FaderScript", &PortalTrigger::FaderScript)
        .Field("EventManager", &PortalTrigger::EventManager_);
}

}  // namespace game
