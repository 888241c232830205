#pragma once

namespace eng {

class InputFrame;

// Where a frame's input comes from: the platform's events, a script, or code (the autopilot).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once at the start of each frame, after InputFrame::Begin: reports what happened since the
    // last call as events on `frame`.
    virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace eng
