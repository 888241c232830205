#pragma once
#include "engine/core/Component.h"

namespace game {

// No fields and no behaviour; scenes place it on camera objects.
class CameraMove : public eng::Component {};

}  // namespace game
