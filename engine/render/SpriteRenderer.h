#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Sprite;

// Draws a sprite at its object's transform. Order: sorting layer, then order in layer, then depth (z).
class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false;
    Vec2 size{0, 0};  // drawn size in world units at scale 1; 0: the sprite's own size

    Vec2 DrawnSize() const;  // world units, scale applied
    Bounds bounds() const;   // world bounds of the drawn quad
};

}  // namespace eng
