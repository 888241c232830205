/*
 * Connects a component to its channels: enabling registers it with Event and each non-null entry
 * of events, and a raise on one of them invokes Response.
 */
#include "game/core/GameEventListener.h"

#include "engine/data/Reflect.h"
#include "game/core/GameEvent.h"

namespace game {

void GameEventListener::OnEnable() {
    if (Event) Event->RegisterListener(this);
    for (GameEvent* e : events)
        if (e) e->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    // Mirrors OnEnable entry by entry: a channel listed twice was registered twice, and each call
    // removes one registration.
    if (Event) Event->UnregisterListener(this);
    for (GameEvent* e : events)
        if (e) e->UnregisterListener(this);
    caller = -1;
}

void GameEventListener::OnEventRaised() {
    Response.Invoke();
}

ENG_REFLECT {
    eng::Reflect<GameEventListener>("GameEventListener")
        .Field("Event", &GameEventListener::Event)
        .Field("Response", &GameEventListener::Response)
        .Field("events", &GameEventListener::events)
        .Op("OnEventRaised", &GameEventListener::OnEventRaised)
        .Op("SetCaller", &GameEventListener::SetCaller);
}

}  // namespace game
