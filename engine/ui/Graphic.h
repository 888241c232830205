#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

// What an element draws: the base of images and text labels. Drawn with color x tint (a button's state)
// x the cross-fade alpha x the alpha of the canvas groups above. With raycastTarget it takes the presses
// that land on it, so they reach neither what lies below nor the game.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    Color tint{1, 1, 1, 1};
    float fadeAlpha = 1;  // the cross-fade's own factor, apart from the colour

    // Moves the cross-fade alpha to `alpha` over `duration` seconds (real seconds when ignoreTimeScale).
    // A new fade replaces a running one; a duration of 0 sets it at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // Whether an element draws is part of the interface's tree; its colour is read as it stands.
    void OnEnable() override;
    void OnDisable() override;
    void SetAlpha(float a) { color.a = a; }
    void SetColor(Color c) { color = c; }

    // The colour drawn, without the canvas groups.
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * fadeAlpha};
    }

private:
    TweenHandle fade_;
};

}  // namespace eng
