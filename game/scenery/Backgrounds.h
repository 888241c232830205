#pragma once
#include <vector>

namespace eng {
class Sprite;
template <class S>
class StructFields;
}  // namespace eng

namespace game {

// One parallax layer of a background set.
struct Backgrounds {
    float LayerSpeed = 0.0f;  // 1 = moves with the camera, 0 = fixed in the world
    float YPosition = 0.0f;
    std::vector<eng::Sprite*> LayerSprites;

    static void Describe(eng::StructFields<Backgrounds>& f);
};

}  // namespace game
