#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class RectTransform;

// A viewport over a taller content rectangle that scrolls up and down: dragged by a finger or the mouse,
// flung on release, turned by the mouse wheel. The interface draws and presses the viewport's children only
// inside the viewport. The content hangs from the viewport's top (anchors and pivot at the top); its
// anchored y is the scroll offset, from 0 (top shown) to the content's height less the viewport's.
// A press that moves further than `dragThreshold` becomes a drag and clicks nothing.
class ScrollRect : public Component {
public:
    // Configured.
    Ref<RectTransform> content;
    float wheelStep = 80;             // canvas units per wheel step
    float decelerationRate = 0.135f;  // the share of a fling's speed left after one second
    float dragThreshold = 14;         // pixels

    void OnEnable() override;  // a scroll view clips what hangs from it: part of the interface's tree
    void OnDisable() override;
    void Update() override;  // the fling, in real time: a menu over a stopped game still scrolls

    float offset() const;
    float maxOffset() const;
    void SetOffset(float y);  // kept within 0..maxOffset
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    bool pressed() const { return pressed_; }

    // From the interface: a press began on the viewport at `pixelY`, moved to `pixelY`, lifted.
    void BeginPress(float pixelY);
    // True once the press has become a drag.
    bool MovePress(float pixelY);
    void EndPress();
    void Wheel(float steps);

private:
    float PixelsPerUnit() const;

    float pressY_ = 0, startOffset_ = 0, lastY_ = 0;
    double lastTime_ = 0;  // real time of the last sample
    float velocity_ = 0;   // canvas units per second, positive scrolling down the content
    bool pressed_ = false, dragging_ = false;
};

}  // namespace eng
