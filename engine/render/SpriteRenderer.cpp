#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"

namespace eng {

Vec2 SpriteRenderer::DrawnSize() const {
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
    return {transform().position().xy(), {c * hw + s * hh, s * hw + c * hh}};
}

ENG_REFLECT {
    Reflect<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("size", &SpriteRenderer::size)
        .Op("SetRendererEnabled", &SpriteRenderer::SetRendererEnabled);
}

}  // namespace eng
