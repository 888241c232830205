/*
 * Works out how large a sprite is drawn and the world box that encloses it. DrawnSize keeps the
 * sign of the scale, and bounds takes absolute values for the extents but uses the signs to mirror
 * the pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace eng {

Vec2 SpriteRenderer::DrawnSize() const {
    // One nonzero component is enough to replace the sprite's size as a whole, not axis by axis.
    Vec2 base = (size.x != 0 || size.y != 0) ? size : (sprite ? sprite->size : Vec2{});
    if (!gameObject()) return base;  // not attached yet: no transform to scale by
    const Vec3 s = transform().lossyScale();
    return {base.x * s.x, base.y * s.y};
}

Bounds SpriteRenderer::bounds() const {
    const Vec2 d = DrawnSize();
    if (!gameObject()) return {{}, {std::fabs(d.x) * 0.5f, std::fabs(d.y) * 0.5f}};
    const float hw = std::fabs(d.x) * 0.5f, hh = std::fabs(d.y) * 0.5f;
    const float a = transform().rotation() * math::kDeg2Rad;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    Vec2 center = transform().position().xy();
    if (sprite && (sprite->pivot.x != 0.5f || sprite->pivot.y != 0.5f)) {
        // The quad's middle lies off the position by the pivot: turn that offset with the object.
        const float px = flipX != (d.x < 0) ? 1 - sprite->pivot.x : sprite->pivot.x;
        const float py = d.y < 0 ? 1 - sprite->pivot.y : sprite->pivot.y;
        // Offset from the position to the middle: a pivot y of 0 with height 2 gives oy = 1, so
        // the middle lies one unit above before rotation.
        const float ox = (0.5f - px) * std::fabs(d.x), oy = (0.5f - py) * std::fabs(d.y);
        const float ca = std::cos(a), sa = std::sin(a);
        center = center + Vec2{ca * ox - sa * oy, sa * ox + ca * oy};
    }
    // Half extents of the box around the turned quad: a 2 by 1 quad at 90 degrees has c = 0 and s
    // = 1, giving 0.5 by 1.
    return {center, {c * hw + s * hh, s * hw + c * hh}};
}

ENG_REFLECT {
    Reflect<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("size", &SpriteRenderer::size)
        .Field("tiled", &SpriteRenderer::tiled)
        .Op("SetRendererEnabled", &SpriteRenderer::SetRendererEnabled);
}

}  // namespace eng
