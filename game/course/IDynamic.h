#pragma once

namespace game {

// A course piece that moves by itself once placed.
class IDynamic {
public:
    virtual ~IDynamic() = default;
    virtual void MoveVertically() = 0;
    virtual void MoveHorizontally() = 0;
};

}  // namespace game
