#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class AnalyticsManager;

// The settings' switch for sharing play data: shows the stored answer (its mark crosses out a no) and
// gives or takes back consent when pressed.
class ConsentSwitch : public eng::Component {
public:
    // Configured.
    eng::Ref<AnalyticsManager> analyticsManager;
    eng::Ref<eng::GameObject> mark;  // shown while there is no consent

    void OnEnable() override { Refresh(); }
    void Toggle();
    void Refresh();
};

}  // namespace game
