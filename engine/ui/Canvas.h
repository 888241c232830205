#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;

// The root of an interface: its children are laid out in canvas units scaled from a reference resolution
// and drawn above the world in screen space. Canvases draw in ascending sortingOrder (ties: the order they
// were enabled). The scale matches the screen's width (matchWidthOrHeight 0), its height (1) or a blend
// between, so 1920 x 1080 units fill a 16:9 screen and a taller or squarer screen gains room on one axis.
// With useSafeArea the children stay inside the screen less the platform's safe-area insets (a notch,
// rounded corners); a full-screen fade turns it off.
class Canvas : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    int sortingOrder() const { return sortingOrder_; }
    bool useSafeArea() const { return useSafeArea_; }
    // Each lays the canvas out again at the next layout.
    void SetReferenceResolution(Vec2 r);
    void SetMatchWidthOrHeight(float m);
    void SetSortingOrder(int order);
    void SetUseSafeArea(bool on);

    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit for a screen of w x h pixels.
    float ScaleFactor(int w, int h) const;
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }

    // The rectangle on the canvas's own object, or null. Looked up again only when the object's count of
    // components changed (they are only ever added), since the layout asks every frame.
    RectTransform* ownRect();

private:
    friend struct CanvasFields;
    void Changed();

    Vec2 referenceResolution_{1920, 1080};
    float matchWidthOrHeight_ = 0.5f;
    int sortingOrder_ = 0;
    bool useSafeArea_ = true;
    float scaleFactor_ = 1;
    RectTransform* ownRect_ = nullptr;
    size_t ownRectFound_ = 0;  // the object's count of components when `ownRect_` was found (0: never)
};

}  // namespace eng
