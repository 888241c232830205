#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace eng {

// Replays touches, keys and mouse buttons from a text script, one event per line:
//
//   # a comment; blank lines are skipped
//   <frame> down <finger> <x> <y>      a finger goes down
//   <frame> move <finger> <x> <y>      a finger that is down moves
//   <frame> up <finger>                a finger lifts
//   <frame> key <name> down|up         up down left right w a s d space escape return p r c f1 back
//   <frame> mouse <button> down|up     0 primary, 1 secondary, 2 middle
//   <frame> mouse move <x> <y>
//   <frame> press <name or path>       a touch down at an interface element's centre, up the next frame
//
// Frames count from 0, the first frame the script is polled. Coordinates are pixels from the bottom
// left, or a percentage of the screen's width (x) or height (y) with a `%` suffix ("25%"); they are
// resolved against the screen size of the frame they play in and kept on the screen.
// A script is a regular file of at most kMaxScriptBytes; a leading UTF-8 byte-order mark is skipped.
// The script is checked whole before it plays: a bad token, or a finger that moves or lifts without
// being down, stops the load with "file:line:column: what was expected". A press finds its element
// through the locator when it plays; an element that cannot be pressed then stops the script, and
// failure() says which line asked for it.
class ScriptInputSource : public InputSource {
public:
    struct Coord {
        float value = 0;
        bool percent = false;
    };
    enum class Kind : uint8_t { Down, Move, Up, Key, MouseButton, MouseMove, Press };
    struct Event {
        int64_t frame = 0;
        Kind kind = Kind::Down;
        int id = 0;  // finger or mouse button
        Key key = Key::Space;
        bool down = false;
        Coord x, y;
        int line = 0;
        std::string target;  // a press's element
    };
    // Finds the element a press names: its centre in pixels from the bottom left, or false with the reason.
    using Locator = std::function<bool(std::string_view target, Vec2& centre, std::string& why)>;
    // Fingers of presses get ids from here up, apart from the script's own (at most 1000000).
    static constexpr int kPressFingerBase = 2'000'000;

    // Scripts larger than this are refused before they are read: 8 MiB holds some 600,000 events.
    static constexpr size_t kMaxScriptBytes = 8 * 1024 * 1024;

    // Null on a fault, with `error` set to one line naming the place.
    [[nodiscard]] static std::unique_ptr<ScriptInputSource> Parse(std::string_view text,
                                                                  std::string_view name, std::string& error);
    [[nodiscard]] static std::unique_ptr<ScriptInputSource> Load(const std::filesystem::path& file,
                                                                 std::string& error);

    void Poll(InputFrame& frame) override;
    void SetLocator(Locator locator) { locator_ = std::move(locator); }
    // Empty while the script plays well; otherwise one line naming the script's line, and nothing more
    // plays.
    const std::string& failure() const { return failure_; }

    const std::vector<Event>& events() const { return events_; }
    // True once every event has been played.
    bool finished() const { return next_ >= events_.size(); }
    int64_t framesPolled() const { return frame_; }

    // The key for a script name ("space", "F1"; any case), or false.
    static bool KeyFromName(std::string_view name, Key& key);

private:
    void Press(const Event& ev, InputFrame& frame);

    std::string name_;
    std::vector<Event> events_;  // in frame order
    std::vector<int> pressUps_;  // fingers of last frame's presses, lifted this frame
    std::string pressWhy_;       // why a press found nothing: made at load, so a press allocates nothing
    Locator locator_;
    std::string failure_;
    size_t next_ = 0;
    int64_t frame_ = 0;
};

}  // namespace eng
