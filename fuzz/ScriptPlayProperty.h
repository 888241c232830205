#pragma once
// The property the input-script fuzzer checks, shared with the plain test that runs it in every build:
// any text either loads or is refused with one line that shows every byte it quotes; a script that loads
// is in frame order and plays its first frames keeping every touch and the mouse on the screen and no
// more fingers down than the input tracks.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "engine/input/ScriptInputSource.h"

namespace scriptfuzz {

enum class Outcome { Rejected, Plays, Broken };

// Frames of a loaded script that are played.
inline constexpr int kPlayedFrames = 96;

// One line of printable ASCII: what a message that names a script's fault must be.
inline bool IsOneShownLine(std::string_view line) {
    if (line.empty()) return false;
    for (char ch : line)
        if (ch < 0x20 || ch > 0x7E) return false;
    return true;
}

// `why` tells what broke when the outcome is Broken.
inline Outcome CheckScript(std::string_view text, std::string* why = nullptr) {
    auto broken = [&](const std::string& what) {
        if (why) *why = what;
        return Outcome::Broken;
    };
    std::string error;
    std::unique_ptr<eng::ScriptInputSource> script = eng::ScriptInputSource::Parse(text, "fuzz.txt", error);
    if (!script) {
        if (!IsOneShownLine(error) || !error.starts_with("fuzz.txt:"))
            return broken("a refusal is not one shown line naming the script: '" + error + "'");
        return Outcome::Rejected;
    }
    const auto& events = script->events();
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].frame < events[i - 1].frame) return broken("the events are not in frame order");

    // Presses find their element two times in three, so both the touch and the failed press play.
    constexpr int kWidth = 640, kHeight = 360;
    eng::Screen::SetSize(kWidth, kHeight);
    int asked = 0;
    script->SetLocator([&asked](std::string_view, eng::Vec2& centre, std::string& reason) {
        if (++asked % 3 == 0) {
            reason = "the element is not visible at this frame";
            return false;
        }
        centre = {kWidth * 0.5f, kHeight * 0.5f};
        return true;
    });
    eng::Input::State state;
    eng::InputFrame frame(state);
    auto onScreen = [](eng::Vec2 p) { return p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight; };
    for (int f = 0; f < kPlayedFrames && !script->finished(); ++f) {
        frame.Begin();
        script->Poll(frame);
        if (state.touchCount < 0 || state.touchCount > eng::Input::kMaxTouches)
            return broken("a frame has " + std::to_string(state.touchCount) + " touches");
        for (int t = 0; t < state.touchCount; ++t)
            if (!onScreen(state.touches[static_cast<size_t>(t)].position))
                return broken("a touch left the screen at frame " + std::to_string(f));
        if (!onScreen(state.mousePosition))
            return broken("the mouse left the screen at frame " + std::to_string(f));
        if (!script->failure().empty() && !IsOneShownLine(script->failure()))
            return broken("a failed press is not one shown line: '" + script->failure() + "'");
    }
    return Outcome::Plays;
}

}  // namespace scriptfuzz
