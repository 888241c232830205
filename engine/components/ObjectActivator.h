#pragma once
#include "engine/core/Component.h"

namespace eng {

// Lets scene data switch objects on and off: responses call "SetActive" on this component.
class ObjectActivator : public Component {
public:
    void SetActive(bool active);
    void Activate() { SetActive(true); }
    void Deactivate() { SetActive(false); }
};

}  // namespace eng
