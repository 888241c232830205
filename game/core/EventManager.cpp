/*
 * Turns a list of GameEvent assets into a map from name to channel, so that an event can be raised
 * by its name alone. OnEnable builds the map; after a change to gameEvents, PopulateGameEventMap
 * must run again before lookups see it. Names match without regard to ASCII case, through the hash
 * and equality defined here.
 */
#include "game/core/EventManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameEvent.h"

namespace game {

namespace {
// Only A to Z change, for example 'A' (65) to 'a' (97); other bytes pass through, whatever the
// locale.
constexpr unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
}  // namespace

// Must fold case exactly as CaseInsensitiveEqual does, since keys that compare equal have to hash
// alike.
size_t CaseInsensitiveHash::operator()(std::string_view s) const noexcept {
    // FNV-1a over the lower-cased bytes.
    size_t h = 14695981039346656037ull;
    for (char c : s) {
        // The unsigned cast stops a negative char from being sign-extended into the upper bits of
        // the hash.
        h ^= Lower(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

void EventManager::OnEnable() {
    PopulateGameEventMap();
}

void EventManager::PopulateGameEventMap() {
    eventMap = {};
    eventMap.reserve(gameEvents.size());
    for (size_t i = 0; i < gameEvents.size(); ++i) {
        GameEvent* e = gameEvents[i];
        if (!e) {
            eng::Log::Error("ERROR: Empty entry in the game event list of " + name() + " at index " +
                            std::to_string(i));
            continue;
        }
        std::string key = e->name();
        for (char& c : key) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
        auto [it, added] = eventMap.try_emplace(std::move(key), e);
        // The first entry keeps the name. The same asset listed twice is accepted silently, as
        // both pointers are equal.
        if (!added && it->second != e)
            eng::Log::Error("ERROR: Game events " + it->second->name() + " and " + e->name() +
                            " differ only in case; keeping " + it->second->name());
    }
}

// Returns null for an unknown name; the string_view is looked up without building a string.
GameEvent* EventManager::GetGameEvent(std::string_view eventName) const {
    auto it = eventMap.find(eventName);
    return it == eventMap.end() ? nullptr : it->second;
}

void EventManager::RaiseGameEvent(std::string_view eventName) {
    GameEvent* e = GetGameEvent(eventName);
    if (!e) {
        eng::Log::Info("ERROR: Invalid game event name: " + std::string(eventName));
        return;
    }
    // Listeners run inside this call, before it returns.
    e->Raise();
}

void EventManager::RaiseGameEvent(std::string_view eventName, int layer) {
    GameEvent* e = GetGameEvent(eventName);
    if (!e) {
        eng::Log::Info("ERROR: Invalid game event name: " + std::string(eventName));
        return;
    }
    e->Raise(layer);
}

ENG_REFLECT {
    eng::Reflect<EventManager>("EventManager")
        .Field("gameEvents", &EventManager::gameEvents)
        .Op("RaiseGameEvent", eng::Overload<std::string_view>(&EventManager::RaiseGameEvent))
        .Op("RaiseGameEvent", eng::Overload<std::string_view, int>(&EventManager::RaiseGameEvent))
        .Op("PopulateGameEventMap", &EventManager::PopulateGameEventMap)
        .Op("GetGameEvent", &EventManager::GetGameEvent);
}

}  // namespace game
