/*
 * Reports a graphic's enabling and disabling as tree changes and runs its cross-fade, a tween that
 * writes fadeAlpha and leaves the colour alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiService.h"

namespace eng {

void Graphic::OnEnable() {
    UiService::TreeChanged(*this);
}

void Graphic::OnDisable() {
    UiService::TreeChanged(*this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Comes first even for an instant change, or a running fade would go on overwriting the value
    // set below.
    fade_.Kill();
    if (duration <= 0 || !gameObject()) {
        fadeAlpha = alpha;
        return;
    }
    fade_ =
        Tween::To(
            gameObject(), [this] { return fadeAlpha; }, [this](float v) { fadeAlpha = v; }, alpha, duration)
            .SetEase(Ease::Linear)
            .SetRealTime(ignoreTimeScale);
}

ENG_REFLECT {
    Reflect<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Op("CrossFadeAlpha", &Graphic::CrossFadeAlpha)
        .Op("SetAlpha", &Graphic::SetAlpha);
}

}  // namespace eng
