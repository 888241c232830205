#pragma once
#include "engine/data/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Sprite;

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
ENG_ENUM(ImageType, {"Simple", 0}, {"Filled", 1}, {"Sliced", 2})
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
ENG_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})

// A sprite stretched over the element's rectangle, or a plain colour when it has none. Filled images show
// fillAmount (0 to 1) of it: from the left or right (Horizontal, fillOrigin 0 = left), from the bottom
// or top (Vertical, 0 = bottom), or as a sweep round the centre (Radial360, fillOrigin 0 bottom, 1 right,
// 2 top, 3 left; clockwise or not). Sliced images keep their sprite's border at its own size (one
// picture pixel at 1x per canvas unit) and stretch the middle; a sprite without a border stretches whole.
class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    void SetFillAmount(float f) { fillAmount = math::Clamp01(f); }
    void SetSprite(Sprite* s) { sprite = s; }
    // Moves fillAmount to `to` over `duration` seconds of game time, replacing a fill tween still running.
    TweenHandle TweenFill(float to, float duration);

private:
    TweenHandle fillTween_;
};

}  // namespace eng
