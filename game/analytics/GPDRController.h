#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class CanvasGroup;
}

namespace game {

class AnalyticsManager;
class EventManager;
class MainMenu;
class RunStarter;
class SaveDataManager;

// How this session answers the consent question when it comes: the player taps, or a developer's flag
// answers for them, or (a headless run) nobody is there to ask and the question waits for a later session.
enum class ConsentAnswer { Ask, Accept, Decline, Skip };

// The consent prompt, shown the first time the game runs: accept, no thanks, or view the terms. While it
// shows, it takes every touch and no run starts.
class GPDRController : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<AnalyticsManager> analyticsManager;
    EventManager* eventManager = nullptr;
    eng::Ref<RunStarter> runStarter;  // held while the prompt shows
    eng::Ref<MainMenu> title;         // the title's start, held too (its keys start a run past the prompt)

    // Set by the program before the first frame: a window asks the player.
    ConsentAnswer answer = ConsentAnswer::Skip;  // until told a player is there to ask
    std::string privacyUrl;
    // Opens an address in the system's browser; unset, the address is only logged.
    std::function<bool(const std::string&)> openUrl;

    void Start() override;
    void GDPRAccept();
    // Declining stores the question as answered with no permission: nothing is ever recorded or sent.
    void GDPRDecline();
    void GDPRViewTerms();
    void LayoutSwitch(bool on);

    bool IsShowing() const { return showing; }
    // The address the terms button last asked for (empty if none).
    const std::string& LastOpened() const { return lastOpened; }

private:
    void Answer(bool permission);
    eng::Sequence ReleaseStarter();

    SaveDataManager* saveDataManager = nullptr;
    bool showing = false;
    std::string lastOpened;
};

}  // namespace game
