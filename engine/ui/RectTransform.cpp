/*
 * Works out where an interface element sits: anchors, pivot, size and the object's own transform
 * become a rectangle in canvas units and one in screen pixels. Setters and transform changes do no
 * arithmetic; they queue the element with the service that last reached it. That service's pass
 * calls Layout with the parent's rectangle and map, and the map Layout leaves behind is what the
 * children are laid out under. Getters run a pending pass before they answer, so a read right
 * after a write sees the new place.
 */
#include "engine/ui/RectTransform.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiService.h"

namespace eng {

namespace {

// Bits, not ==: storing the same NaN again marks nothing, while 0 and -0 count as a change.
bool SameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

RectTransform::~RectTransform() {
    if (gameObject() && transform().listener() == this) transform().SetListener(nullptr);
}

void RectTransform::OnEnable() {
    transform().SetListener(this);
    placedUnder_ = gameObject()->parent();
    UiService::TreeChanged(*this);
}

void RectTransform::OnDisable() {
    UiService::TreeChanged(*this);
}

void RectTransform::OnTransformChanged() {
    // Under another parent it is somewhere else in the draw order, into the interface or out of it.
    if (const GameObject* up = gameObject()->parent(); up != placedUnder_) {
        placedUnder_ = up;
        if (ui_)
            ui_->MarkStructureDirty();
        else
            UiService::TreeChanged(*this);
        return;
    }
    MarkDirty();
}

void RectTransform::MarkDirty() {
    // Without a service there is no queue to join; the pass that first reaches the element lays it
    // out anyway. dirty_ keeps it from being queued twice.
    if (!ui_ || dirty_) return;
    dirty_ = true;
    ui_->NoteDirty(*this);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (SameBits(v, anchorMin_)) return;
    anchorMin_ = v;
    MarkDirty();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (SameBits(v, anchorMax_)) return;
    anchorMax_ = v;
    MarkDirty();
}

void RectTransform::SetPivot(Vec2 v) {
    if (SameBits(v, pivot_)) return;
    pivot_ = v;
    MarkDirty();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (SameBits(v, sizeDelta_)) return;
    sizeDelta_ = v;
    MarkDirty();
}

void RectTransform::SetCoverScreen(bool on) {
    if (on == coverScreen_) return;
    coverScreen_ = on;
    MarkDirty();
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

// Sets no mark itself: the transform reports the move to its listener, and OnTransformChanged
// marks the element. The depth z is kept.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, l.z});
}

// Inside a running pass Layout returns at once, so a read from there gets the values worked out so
// far.
void RectTransform::Refresh() const {
    UiService* ui = ui_;
    // One the layout has not reached yet may be reached by the pending pass (it was just enabled).
    if (!ui) ui = UiService::Of(*this);
    if (ui && ui->NeedsLayout()) ui->Layout();
}

const UiRect& RectTransform::rect() const {
    Refresh();
    return rect_;
}

const UiRect& RectTransform::screenRect() const {
    Refresh();
    return screenRect_;
}

// An element the layout does not reach has no entry in the service's list, so it answers as if no
// group were above it.
float RectTransform::groupAlpha() const {
    Refresh();
    return ui_ ? ui_->elements_[element_].groupAlpha : 1.0f;
}

bool RectTransform::groupInteractable() const {
    Refresh();
    return ui_ ? ui_->elements_[element_].interactable : true;
}

bool RectTransform::groupBlocksRaycasts() const {
    Refresh();
    return ui_ ? ui_->elements_[element_].blocks : true;
}

Canvas* RectTransform::canvas() const {
    Refresh();
    return ui_ ? ui_->elements_[element_].canvas : nullptr;
}

bool RectTransform::laidOut() const {
    Refresh();
    return ui_ != nullptr;
}

bool RectTransform::Layout(const UiRect& parent, const Map& map) {
    static_assert(sizeof(LayoutInput) == 17 * sizeof(float), "no padding for memcmp to read");
    LayoutInput in;
    in.parent = parent;
    in.map = map;
    in.anchorMin = anchorMin_;
    in.anchorMax = anchorMax_;
    in.pivot = pivot_;
    in.sizeDelta = sizeDelta_;
    in.version = transform().version();
    if (laidOutBefore_ && SameBytes(in, lastInput_)) {
        screenRect_ = lastScreen_;  // the layout may have put a full-screen rectangle there since
        return false;
    }
    // A parent of 200 by 100 at 0,0, anchors 0,0 to 1,1, a size delta of -20,-10, a centred pivot
    // and no offset give a size of 180 by 90, the pivot at 100,50 and the rectangle 10,5,180,90.
    const Vec2 amin{parent.x + anchorMin_.x * parent.w, parent.y + anchorMin_.y * parent.h};
    const Vec2 amax{parent.x + anchorMax_.x * parent.w, parent.y + anchorMax_.y * parent.h};
    const Vec2 size{amax.x - amin.x + sizeDelta_.x, amax.y - amin.y + sizeDelta_.y};
    const Vec2 at = anchoredPosition();
    const Vec2 pivotAt{amin.x + (amax.x - amin.x) * pivot_.x + at.x,
                       amin.y + (amax.y - amin.y) * pivot_.y + at.y};
    const UiRect rect{pivotAt.x - pivot_.x * size.x, pivotAt.y - pivot_.y * size.y, size.x, size.y};

    // The children's map scales about the pivot: p -> pivot + s (p - pivot), then the parent's map.
    const Vec3 s3 = transform().localScale();
    const Vec2 s{s3.x, s3.y};
    Map child;
    child.scale = {map.scale.x * s.x, map.scale.y * s.y};
    // With a parent scale of 2, s = 0.5 and the pivot at 100, the origin moves by 2 * (100 - 50) =
    // 100 and the scale becomes 1: the pivot still lands on pixel 200.
    child.origin = {map.origin.x + map.scale.x * (pivotAt.x - s.x * pivotAt.x),
                    map.origin.y + map.scale.y * (pivotAt.y - s.y * pivotAt.y)};
    const Vec2 a = child.Apply({rect.x, rect.y});
    const Vec2 b = child.Apply({rect.x + rect.w, rect.y + rect.h});
    // A negative scale swaps the two corners; the smaller corner and absolute lengths keep width
    // and height from going below zero.
    const UiRect screen{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // Compared with lastScreen_ and not screenRect_, which the service may have overwritten with
    // the full screen.
    const bool changed = !laidOutBefore_ || !SameBytes(rect, rect_) || !SameBytes(screen, lastScreen_) ||
                         !SameBytes(child, lastChild_);
    rect_ = rect;
    screenRect_ = screen;
    lastInput_ = in;
    lastChild_ = child;
    lastScreen_ = screen;
    laidOutBefore_ = true;
    return changed;
}

void RectTransform::FindParts() {
    const GameObject& o = *gameObject();
    partsFound_ = o.componentCount();
    parts_ = {o.GetComponent<CanvasGroup>(), o.GetComponent<Graphic>(), o.GetComponent<Button>(),
              o.GetComponent<ScrollRect>()};
}

// Loading writes the fields before the element is ever laid out, so no mark is needed.
struct RectTransformFields {
    static void Register() {
        Reflect<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin_)
            .Field("anchorMax", &RectTransform::anchorMax_)
            .Field("pivot", &RectTransform::pivot_)
            .Field("sizeDelta", &RectTransform::sizeDelta_)
            .Field("coverScreen", &RectTransform::coverScreen_)
            .Op("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
    }
};

ENG_REFLECT {
    RectTransformFields::Register();
}

}  // namespace eng
