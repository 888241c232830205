#pragma once

namespace eng {

// A component that wants to hear of a press the moment it begins on its object (or on a child that is
// not a button), before the press lifts: a tap-anywhere area acts on the touch-down, not on the release.
class PressBeganHandler {
public:
    virtual void OnPressBegan() = 0;

protected:
    ~PressBeganHandler() = default;
};

}  // namespace eng
