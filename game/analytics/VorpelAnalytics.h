#pragma once
#include "engine/core/Component.h"

namespace game {

// Starts the analytics client as soon as it is created, when the stored answer gives permission; a
// second start (the analytics manager's) changes nothing.
class VorpelAnalytics : public eng::Component {
public:
    void Awake() override;
};

}  // namespace game
