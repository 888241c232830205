#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAsset.h"

namespace game {

class GameEvent;

// ASCII case-insensitive hashing and comparison, usable with string_view keys without copying.
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept;
};
struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// Knows every channel by name, so code can raise an event with nothing but its name.
class EventManager : public eng::DataAsset {
public:
    std::vector<GameEvent*> gameEvents;  // Add every GameEvent to this list!

    void RaiseGameEvent(std::string_view eventName);
    void RaiseGameEvent(std::string_view eventName, int layer);
    GameEvent* GetGameEvent(std::string_view eventName) const;
    void PopulateGameEventMap();

    void OnEnable() override;

private:
    // Keyed by the lower-cased channel name.
    std::unordered_map<std::string, GameEvent*, CaseInsensitiveHash, CaseInsensitiveEqual> eventMap;
};

}  // namespace game
