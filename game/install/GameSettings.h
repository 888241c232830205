#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// What the program tells the game about this session: the few choices the game acts on, already checked.
struct GameSettings {
    uint32_t seed = 0;
    bool autoplay = false;   // the autopilot plays, starting and restarting runs by tapping
    bool autostart = false;  // the first run starts at the first frame, without waiting on the title
    std::string dataDir;     // where the save and the game's other files live
    std::optional<int64_t> grantCoins;
    std::optional<int> startWorld;  // the first run's world, as if entered through that many portals
};

}  // namespace game
