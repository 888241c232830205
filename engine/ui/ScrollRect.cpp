/*
 * Turns a press, a wheel step or a leftover speed into the content's anchored y. A press runs
 * BeginPress, then MovePress per sample, then EndPress; each sample of a drag moves the content
 * and blends into a speed, and Update carries that speed on after the release until it dies down
 * or an end is reached. Each move goes through SetOffset, which keeps the offset in range.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace eng {

namespace {
constexpr float kStopSpeed = 1.0f;  // canvas units per second
}

void ScrollRect::OnEnable() {
    UiService::TreeChanged(*this);
}

void ScrollRect::OnDisable() {
    UiService::TreeChanged(*this);
}

// Falls back to 1 for a view with no height, and stays above zero so the divisions in MovePress
// hold.
float ScrollRect::PixelsPerUnit() const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!view || view->rect().h <= 0) return 1;
    return std::max(view->screenRect().h / view->rect().h, 1e-3f);
}

float ScrollRect::offset() const {
    RectTransform* c = content;
    return c ? c->anchoredPosition().y : 0;
}

float ScrollRect::maxOffset() const {
    RectTransform* c = content;
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!c || !view) return 0;
    return std::max(c->rect().h - view->rect().h, 0.0f);
}

void ScrollRect::SetOffset(float y) {
    RectTransform* c = content;
    if (!c) return;
    const Vec2 p = c->anchoredPosition();
    c->SetAnchoredPosition({p.x, std::clamp(y, 0.0f, maxOffset())});
}

void ScrollRect::BeginPress(float pixelY) {
    pressed_ = true;
    dragging_ = false;
    velocity_ = 0;
    pressY_ = lastY_ = pixelY;
    startOffset_ = offset();
    lastTime_ = Time::unscaledTime();
}

bool ScrollRect::MovePress(float pixelY) {
    if (!pressed_) return false;
    if (!dragging_ && std::fabs(pixelY - pressY_) < dragThreshold) return false;
    dragging_ = true;
    if (pixelY == lastY_) return true;  // no sample: a finger at rest keeps the time of its last move
    // Content follows the finger: up the screen scrolls further down the content.
    const float ppu = PixelsPerUnit();
    // Measured from the start of the press, so clamping at an end adds up no error: 40 pixels up
    // at 2 pixels per unit is 20 units past the start offset.
    SetOffset(startOffset_ + (pixelY - pressY_) / ppu);
    const double now = Time::unscaledTime();
    const float dt = static_cast<float>(now - lastTime_);
    if (dt > 0) {
        const float v = (pixelY - lastY_) / ppu / dt;
        velocity_ = velocity_ == 0 ? v : velocity_ * 0.5f + v * 0.5f;  // smooth the last few samples
    }
    lastY_ = pixelY;
    lastTime_ = now;
    return true;
}

void ScrollRect::EndPress() {
    // A finger held still before lifting does not fling.
    if (!dragging_ || Time::unscaledTime() - lastTime_ > 0.1f) velocity_ = 0;
    pressed_ = dragging_ = false;
}

void ScrollRect::Wheel(float steps) {
    velocity_ = 0;
    SetOffset(offset() - steps * wheelStep);
}

void ScrollRect::Update() {
    if (pressed_ || velocity_ == 0) return;
    const float dt = Time::unscaledDeltaTime();
    const float before = offset();
    // SetOffset clamps, so an offset that comes out unchanged tells of an end below.
    SetOffset(before + velocity_ * dt);
    // A power of the frame time, so the loss does not depend on the frame rate: at 0.135, half a
    // second leaves 0.135^0.5, about 37%.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // At an end, or slow enough to stop.
    if (std::fabs(velocity_) < kStopSpeed || offset() == before) velocity_ = 0;
}

ENG_REFLECT {
    Reflect<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("wheelStep", &ScrollRect::wheelStep)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("dragThreshold", &ScrollRect::dragThreshold);
}

}  // namespace eng
