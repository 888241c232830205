/*
 * Animates an image's fill with a tween and registers its fields with reflection, on top of
 * Graphic.
 */
#include "engine/ui/Image.h"

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace eng {

TweenHandle Image::TweenFill(float to, float duration) {
    fillTween_.Kill();
    // The target is clamped, so 1.5 ends at 1, and each written value is clamped as well, which
    // keeps an overshooting ease within 0 to 1.
    fillTween_ = Tween::To(
        gameObject(), [this] { return fillAmount; }, [this](float v) { fillAmount = math::Clamp01(v); },
        math::Clamp01(to), duration);
    return fillTween_;
}

ENG_REFLECT {
    Reflect<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin, NumberRange::Between(0, 3))
        .Field("fillAmount", &Image::fillAmount, NumberRange::Between(0, 1))
        .Field("fillClockwise", &Image::fillClockwise)
        .Op("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
