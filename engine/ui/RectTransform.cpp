#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace eng {

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, l.z});
}

RectTransform::Map RectTransform::Layout(const UiRect& parent, const Map& map) {
    static_assert(sizeof(LayoutInput) == 17 * sizeof(float), "no padding for memcmp to read");
    LayoutInput in;
    in.parent = parent;
    in.map = map;
    in.anchorMin = anchorMin;
    in.anchorMax = anchorMax;
    in.pivot = pivot;
    in.sizeDelta = sizeDelta;
    in.version = transform().version();
    if (laidOutBefore_ && std::memcmp(&in, &lastInput_, sizeof in) == 0) {
        screenRect_ = lastScreen_;  // the layout may have put a full-screen rectangle there since
        return lastChild_;
    }
    const Vec2 amin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const Vec2 amax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    const Vec2 size{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    const Vec2 at = anchoredPosition();
    const Vec2 pivotAt{amin.x + (amax.x - amin.x) * pivot.x + at.x,
                       amin.y + (amax.y - amin.y) * pivot.y + at.y};
    rect_ = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};

    // The children's map scales about the pivot: p -> pivot + s (p - pivot), then the parent's map.
    const Vec3 s3 = transform().localScale();
    const Vec2 s{s3.x, s3.y};
    Map child;
    child.scale = {map.scale.x * s.x, map.scale.y * s.y};
    child.origin = {map.origin.x + map.scale.x * (pivotAt.x - s.x * pivotAt.x),
                    map.origin.y + map.scale.y * (pivotAt.y - s.y * pivotAt.y)};
    const Vec2 a = child.Apply({rect_.x, rect_.y});
    const Vec2 b = child.Apply({rect_.x + rect_.w, rect_.y + rect_.h});
    screenRect_ = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    lastInput_ = in;
    lastChild_ = child;
    lastScreen_ = screenRect_;
    laidOutBefore_ = true;
    return child;
}

void RectTransform::FindParts() {
    const GameObject& o = *gameObject();
    partsFound_ = o.componentCount();
    parts_ = {o.GetComponent<CanvasGroup>(), o.GetComponent<Graphic>(), o.GetComponent<Button>(),
              o.GetComponent<ScrollRect>()};
}

ENG_REFLECT {
    Reflect<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("coverScreen", &RectTransform::coverScreen)
        .Op("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
}

}  // namespace eng
