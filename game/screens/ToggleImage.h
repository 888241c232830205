#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

// Flips one object on and off (a sound switch's crossed-out mark).
class ToggleImage : public eng::Component {
public:
    eng::Ref<eng::GameObject> ImageToToggle;

    void ImageToggler();
};

}  // namespace game
