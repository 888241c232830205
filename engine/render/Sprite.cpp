/*
 * Registers the sprite's data fields by name with the reflection layer, giving four of them number
 * ranges. The outline width is bounded to 0 through 1, because it is a share of the smaller side.
 */
#include "engine/render/Sprite.h"

#include "engine/data/Reflect.h"

namespace eng {

ENG_REFLECT {
    Reflect<Sprite>("Sprite")
        .Field("atlas", &Sprite::atlas)
        .Field("region", &Sprite::region)
        .Field("pivot", &Sprite::pivot)
        .Field("file", &Sprite::file)
        .Field("shape", &Sprite::shape)
        .Field("fill", &Sprite::fill)
        .Field("outline", &Sprite::outline)
        .Field("outlineWidth", &Sprite::outlineWidth, NumberRange::Between(0, 1))
        .Field("size", &Sprite::size)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit, NumberRange::Positive())
        .Field("borderMin", &Sprite::borderMin, NumberRange::NonNegative())
        .Field("borderMax", &Sprite::borderMax, NumberRange::NonNegative());
}

}  // namespace eng
