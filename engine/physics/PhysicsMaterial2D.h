#pragma once
#include "engine/core/DataAsset.h"

namespace eng {

// Friction material, shared by name.
class PhysicsMaterial2D : public DataAsset {
public:
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace eng
