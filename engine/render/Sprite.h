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

// A picture: a region of a texture atlas built from the SVG art, a PNG file under assets/, or a shape
// generated at load. Shared by name. A sprite with a region draws the region; where the atlas or the
// region is missing, or the art is switched off, it falls back to its file or shape.
// Generated shapes fill their size: Circle and Ring are ellipses in the box, Triangle points up,
// Diamond touches the middle of each side; RoundedRect's corners are a quarter of the shorter half-side.
class Sprite : public DataAsset {
public:
    std::string atlas;       // atlas name (a folder under assets/art/)
    std::string region;      // region of that atlas (an SVG file's name without ".svg")
    Vec2 pivot{0.5f, 0.5f};  // the point at the object's position, as a fraction of the size from bottom left
    std::string file;        // relative to assets/; empty: generated from shape
    SpriteShape shape = SpriteShape::Rect;
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0.0f;    // fraction of the smaller side
    Vec2 size{1, 1};              // world units at scale 1
    float pixelsPerUnit = 64.0f;  // texture resolution of generated sprites; the 1x density of art
    // The margins a sliced interface image keeps at their own size (left and bottom, right and top, in
    // pixels of the picture at 1x, size x pixelsPerUnit), stretching only what lies between: a button's
    // round corners and outline stay as drawn at any button size.
    Vec2 borderMin{0, 0};
    Vec2 borderMax{0, 0};
    bool hasRegion() const { return !atlas.empty() && !region.empty(); }
    bool hasBorder() const {
        return borderMin.x > 0 || borderMin.y > 0 || borderMax.x > 0 || borderMax.y > 0;
    }
};

}  // namespace eng
