#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the program tells the game about this session: the few choices the game acts on, already checked.
struct GameSettings {
    uint32_t seed = 0;
    bool autoplay = false;   // the autopilot plays, starting and restarting runs by tapping
    bool autostart = false;  // the first run starts at the first frame, without waiting on the title
    std::string dataDir;     // where the save and the game's other files live
    std::optional<int64_t> grantCoins;
    std::optional<int> startWorld;  // the first run's world, as if entered through that many portals
    bool headless = false;          // nothing is drawn: the game keeps time by its own clock
    bool playerAtHand = false;      // a window on the title, driven by a player (no autopilot, no script)

    // The analytics question: answered by a developer's flag, or left to the player.
    enum class Consent { Unset, Accept, Decline };
    Consent consent = Consent::Unset;
    // The collector's address and key from the environment, over those in settings.json.
    std::optional<std::string> analyticsUrl, analyticsKey;
    // The privacy terms shipped with the game, when settings.json names no other address.
    std::string privacyUrl;
    // Opens an address in the system's browser; empty: the address is only logged.
    std::function<bool(const std::string& url)> openUrl;
    std::vector<std::string> buy;  // shop items (asset names) to press once each, after the granted coins
};

}  // namespace game
