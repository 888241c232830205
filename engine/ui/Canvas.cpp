#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace eng {

void Canvas::OnEnable() {
    if (scene()) scene()->Service<UiService>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (scene())
        if (auto* ui = scene()->FindService<UiService>()) ui->RemoveCanvas(this);
}

float Canvas::ScaleFactor(int w, int h) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    const float m = math::Clamp01(matchWidthOrHeight);
    const float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

RectTransform* Canvas::ownRect() {
    const GameObject& o = *gameObject();
    if (ownRectFound_ != o.componentCount()) {
        ownRectFound_ = o.componentCount();
        ownRect_ = o.GetComponent<RectTransform>();
    }
    return ownRect_;
}

ENG_REFLECT {
    Reflect<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution, NumberRange::Positive())
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, NumberRange::Between(0, 1))
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("useSafeArea", &Canvas::useSafeArea);
}

}  // namespace eng
