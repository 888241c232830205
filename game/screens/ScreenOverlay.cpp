/*
 * Shows and hides screens by switching their objects on and off, and passes a screen's events to
 * the configured event manager. DisableAllOtherScreens asks the virtual ShouldBeEnabled about each
 * sibling's tag, so a derived screen changes which ones stay by overriding that single method.
 */
#include "game/screens/ScreenOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventManager.h"

namespace game {

bool ScreenOverlay::ShouldBeEnabled(std::string_view screenTag) const {
    return screenTag == gameObject()->tag();
}

// This screen is in the loop too: an override of ShouldBeEnabled must accept its own tag, or the
// screen switches itself off. Without a parent nothing changes.
void ScreenOverlay::DisableAllOtherScreens() {
    eng::GameObject* parent = gameObject()->parent();
    if (!parent) return;
    // By index: a screen shown here may add objects under the parent when it wakes.
    for (size_t i = 0; i < parent->childCount(); ++i) {
        eng::GameObject* child = parent->child(i);
        child->SetActive(ShouldBeEnabled(child->tag()));
    }
}

void ScreenOverlay::EnableScreen() {
    gameObject()->SetActive(true);
}

void ScreenOverlay::DisableScreen(eng::GameObject* /*screen*/) {
    gameObject()->SetActive(false);
}

void ScreenOverlay::Raise(const char* eventName) {
    // A missing manager is logged and the event is dropped; the caller carries on as if it had
    // been raised.
    if (!GameEventManager) {
        eng::Log::Error(std::string("ERROR: ") + TypeName() + " has no GameEventManager to raise " +
                        eventName);
        return;
    }
    GameEventManager->RaiseGameEvent(eventName);
}

void ScreenOverlay::RaiseWithLayer(const char* eventName, int layer) {
    if (!GameEventManager) {
        eng::Log::Error(std::string("ERROR: ") + TypeName() + " has no GameEventManager to raise " +
                        eventName);
        return;
    }
    GameEventManager->RaiseGameEvent(eventName, layer);
}

ENG_REFLECT {
    eng::Reflect<ScreenOverlay>("ScreenOverlay")
        .Field("GameEventManager", &ScreenOverlay::GameEventManager)
        .Op("EnableScreen", &ScreenOverlay::EnableScreen)
        .Op("DisableScreen", &ScreenOverlay::DisableScreen)
        .Op("DisableAllOtherScreens", &ScreenOverlay::DisableAllOtherScreens);
}

}  // namespace game
