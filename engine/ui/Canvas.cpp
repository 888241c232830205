/*
 * Holds a canvas's settings and turns a screen size into its scale. Enabling and disabling add it
 * to and remove it from the scene's interface service, and the setters report a tree change so
 * that the layout picks up the new value.
 */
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
    // Looks the service up and accepts that there may be none, in which case nothing needs
    // removing.
    if (scene())
        if (auto* ui = scene()->FindService<UiService>()) ui->RemoveCanvas(this);
}

// Blends the two ratios in log space, so halfway is their geometric mean. With a 1920 x 1080
// reference, a 2400 x 1080 screen has ratios 1.25 and 1; a match of 0.5 gives about 1.118. Sizes
// of zero or less have no usable logarithm and give 1.
float Canvas::ScaleFactor(int w, int h) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || w <= 0 || h <= 0) return 1;
    const float m = math::Clamp01(matchWidthOrHeight_);
    const float lw = std::log2(static_cast<float>(w) / referenceResolution_.x);
    const float lh = std::log2(static_cast<float>(h) / referenceResolution_.y);
    return std::exp2(lw + (lh - lw) * m);
}

RectTransform* Canvas::ownRect() {
    const GameObject& o = *gameObject();
    // A null result is remembered too, so a canvas without a rectangle is not searched again until
    // a component is added.
    if (ownRectFound_ != o.componentCount()) {
        ownRectFound_ = o.componentCount();
        ownRect_ = o.GetComponent<RectTransform>();
    }
    return ownRect_;
}

// The setters call this even when the value is unchanged.
void Canvas::Changed() {
    UiService::TreeChanged(*this);
}

void Canvas::SetReferenceResolution(Vec2 r) {
    referenceResolution_ = r;
    Changed();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = m;
    Changed();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    Changed();
}

void Canvas::SetUseSafeArea(bool on) {
    useSafeArea_ = on;
    Changed();
}

struct CanvasFields {
    static void Register() {
        Reflect<Canvas>("Canvas")
            .Field("referenceResolution", &Canvas::referenceResolution_, NumberRange::Positive())
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_, NumberRange::Between(0, 1))
            .Field("sortingOrder", &Canvas::sortingOrder_)
            .Field("useSafeArea", &Canvas::useSafeArea_);
    }
};

ENG_REFLECT {
    CanvasFields::Register();
}

}  // namespace eng
