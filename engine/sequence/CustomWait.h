#pragma once

namespace eng {

// A wait object the frame loop polls once per frame: the wait goes on while KeepWaiting() is true.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};

}  // namespace eng
