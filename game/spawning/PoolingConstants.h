#pragma once
#include <array>

namespace game::PoolingConstants {

inline constexpr int DEFAULT_POOL_SIZE = 3;
// Degrees; the random turn of obstacles.
inline constexpr std::array<float, 8> DEFAULT_ROTATION_ANGLES = {-180, -135, -90, -45, 0, 45, 90, 135};

}  // namespace game::PoolingConstants
