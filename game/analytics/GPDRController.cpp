/*
 * Runs the consent prompt from the first question to the stored answer. Start decides whether to
 * show it, to answer at once for the player or to leave the question open. Taps and preset answers
 * alike end in Answer, which tells the analytics manager, closes the prompt and asks for a save.
 * LayoutSwitch holds the two ways to start a run while the prompt shows, and ReleaseStarter frees
 * them a frame after it closes.
 */
#include "game/analytics/GPDRController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/menus/MainMenu.h"
#include "game/player/RunStarter.h"
#include "game/progress/SaveDataManager.h"

namespace game {

namespace {
// Only a web page or a page shipped with the game: an address from a settings file never starts a program.
bool IsWebAddress(const std::string& url) {
    // Compares the beginning exactly, so a scheme in capitals is refused.
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("file://", 0) == 0;
}
}  // namespace

void GPDRController::Start() {
    saveDataManager = gameObject()->scene()->FindObjectOfType<SaveDataManager>();
    if (!saveDataManager) {
        eng::Log::Error("ERROR : GPDRController - no SaveDataManager in the scene");
        // Closing also releases starters that were disabled, so a missing save manager does not
        // block play.
        LayoutSwitch(false);
        return;
    }
    if (saveDataManager->GetGDRPAsked()) {  // logs the flag
        LayoutSwitch(false);
        return;
    }
    switch (answer) {
        case ConsentAnswer::Accept:
            GDPRAccept();
            return;
        case ConsentAnswer::Decline:
            GDPRDecline();
            return;
        case ConsentAnswer::Skip:
            eng::Log::Info("GPDRController : nobody to ask in this session; the question waits");
            LayoutSwitch(false);
            return;
        case ConsentAnswer::Ask:
            break;
    }
    LayoutSwitch(true);
    if (eventManager) eventManager->RaiseGameEvent(EventConstants::GDPR_ACCEPTED_EVENT);
}

// The prompt closes and the event is raised even without an analytics manager, so the game can go
// on.
void GPDRController::Answer(bool permission) {
    if (analyticsManager) {
        analyticsManager->SetGDPRAsk(true);
        analyticsManager->SetGDPRPermission(permission);
    } else {
        eng::Log::Error("ERROR : GPDRController - analyticsManager is null");
    }
    LayoutSwitch(false);
    // Raised for a no as well as a yes, so a listener cannot take it as consent.
    if (eventManager) eventManager->RaiseGameEvent(EventConstants::GDPR_ACCEPTED_EVENT);
    // Comes after both flags are set, so the save asked for covers the whole answer.
    if (saveDataManager) saveDataManager->ShouldSave();
}

void GPDRController::GDPRAccept() {
    Answer(true);
}

void GPDRController::GDPRDecline() {
    Answer(false);
}

void GPDRController::GDPRViewTerms() {
    if (!IsWebAddress(privacyUrl)) {
        eng::Log::Error("GPDRController : the privacy terms' address is not a web page: \"" + privacyUrl +
                        "\"");
        return;
    }
    // Noted before the attempt, so it is set even if the browser fails to open.
    lastOpened = privacyUrl;
    if (!openUrl) {
        eng::Log::Info("GPDRController : the privacy terms are at " + privacyUrl);
    } else if (!openUrl(privacyUrl)) {
        eng::Log::Error("GPDRController : the browser did not open " + privacyUrl);
    }
}

// Disables the starters at once when turning on, but hands their release to a sequence when
// turning off.
void GPDRController::LayoutSwitch(bool on) {
    showing = on;
    if (cg) {
        cg->SetAlpha(on ? 1.0f : 0.0f);
        cg->SetInteractable(on);
        cg->SetBlocksRaycasts(on);
    }
    if (on) {
        if (runStarter) runStarter->SetEnabled(false);
        if (title) title->SetEnabled(false);
    } else if ((runStarter && !runStarter->enabled()) || (title && !title->enabled())) {
        // Started only if a configured starter is disabled, so closing a prompt that never showed
        // normally starts nothing.
        StartSequence(ReleaseStarter());
    }
}

// The tap that answered must not also start a run: the starter listens again from the next frame.
eng::Sequence GPDRController::ReleaseStarter() {
    co_await eng::NextFrame{};
    // The prompt may have opened again during the frame waited; the starters must then stay held.
    if (showing) co_return;
    if (runStarter) runStarter->SetEnabled(true);
    if (title) title->SetEnabled(true);
}

ENG_REFLECT {
    eng::Reflect<GPDRController>("GPDRController")
        .Field("cg", &GPDRController::cg)
        .Field("analyticsManager", &GPDRController::analyticsManager)
        .Field("eventManager", &GPDRController::eventManager)
        .Field("runStarter", &GPDRController::runStarter)
        .Field("title", &GPDRController::title)
        .Op("GDPRAccept", &GPDRController::GDPRAccept)
        .Op("GDPRDecline", &GPDRController::GDPRDecline)
        .Op("GDPRViewTerms", &GPDRController::GDPRViewTerms);
}

}  // namespace game
