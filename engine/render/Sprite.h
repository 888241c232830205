#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace eng {

// The drawn shape of a generated sprite.
enum class SpriteShape { Rect = 0, Circle = 1, RoundedRect = 2, Triangle = 3, Diamond = 4, Ring = 5 };
ENG_ENUM(SpriteShape, {"Rect", 0}, {"Circle", 1}, {"RoundedRect", 2}, {"Triangle", 3}, {"Diamond", 4},
         {"Ring", 5})

// A picture: a PNG file under assets/, or a shape generated at load. Shared by name.
// Generated shapes fill their size: Circle and Ring are ellipses in the box, Triangle points up,
// Diamond touches the middle of each side; RoundedRect's corners are a quarter of the shorter half-side.
class Sprite : public DataAsset {
public:
    std::string file;  // relative to assets/; empty: generated from shape
    SpriteShape shape = SpriteShape::Rect;
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0.0f;    // fraction of the smaller side
    Vec2 size{1, 1};              // world units at scale 1
    float pixelsPerUnit = 64.0f;  // texture resolution of generated sprites
};

}  // namespace eng
