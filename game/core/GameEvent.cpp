#include "game/core/GameEvent.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "game/core/GameEventListener.h"

namespace game {

GameEvent::GameEvent() {
    // Room for the usual listeners up front, so registering during a run does not allocate.
    listeners.reserve(8);
}

void GameEvent::Raise() {
    // From the end: a listener that unregisters itself does not shift the ones still to run.
    for (size_t i = listeners.size(); i-- > 0;) {
        if (i >= listeners.size()) continue;  // a response removed several entries
        listeners[i]->OnEventRaised();
    }
}

void GameEvent::Raise(int newCaller) {
    caller = newCaller;
    for (size_t i = listeners.size(); i-- > 0;) {
        if (i >= listeners.size()) continue;
        listeners[i]->OnEventRaised();
        if (i < listeners.size()) listeners[i]->SetCaller(caller);
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    listeners.push_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

void GameEvent::OnDisable() {
    caller = -1;
}

ENG_REFLECT {
    eng::Reflect<GameEvent>("GameEvent")
        .Field("caller", &GameEvent::caller)
        .Op("Raise", eng::Overload<>(&GameEvent::Raise))
        .Op("Raise", eng::Overload<int>(&GameEvent::Raise));
}

}  // namespace game
