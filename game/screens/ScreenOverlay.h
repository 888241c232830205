#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class EventManager;

// The base of every screen. A screen is shown by activating its object; the screens are siblings, and a
// screen decides by their tags which of them stay visible beside it.
class ScreenOverlay : public eng::Component {
public:
    // Configured.
    EventManager* GameEventManager = nullptr;

    // True when `screenTag` is this screen's own tag; screens that show others beside them widen it.
    virtual bool ShouldBeEnabled(std::string_view screenTag) const;
    // Activates each sibling (this screen included) that ShouldBeEnabled accepts and deactivates the rest.
    virtual void DisableAllOtherScreens();

    void EnableScreen();
    // Deactivates this screen's own object, whatever object is passed.
    void DisableScreen(eng::GameObject* screen);

protected:
    void Raise(const char* eventName);
    void RaiseWithLayer(const char* eventName, int layer);
};

}  // namespace game
