#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class ScrollRect;

// An interface element's rectangle, laid out inside its parent's. The anchors are fractions of the
// parent's rectangle (min = max: a point; apart: the element stretches with the parent), the pivot a
// fraction of the element's own rectangle. The anchored position is the pivot's offset from the anchors'
// reference point, in canvas units, and is the object's local position (x, y), so the engine's tweens
// move it; the local scale (x, y) scales the element and its children about the pivot.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // the size beyond the anchors' span, canvas units
    // Drawn and taking touches over the whole screen whatever its anchors and the safe area: a backdrop
    // that dims the picture reaches under a notch too. Its children lay out in its own rectangle.
    bool coverScreen = false;

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Where the last layout put it: in the parent's canvas units (unscaled), and on the screen in pixels
    // from the bottom left (scales applied).
    const UiRect& rect() const { return rect_; }
    const UiRect& screenRect() const { return screenRect_; }
    // Alpha of the canvas groups above and on it; whether they let it be pressed and take touches.
    float groupAlpha() const { return groupAlpha_; }
    bool groupInteractable() const { return groupInteractable_; }
    bool groupBlocksRaycasts() const { return groupBlocks_; }
    Canvas* canvas() const { return canvas_; }
    // True when the last layout reached it (it is under an enabled canvas and active).
    bool laidOut() const { return laidOut_; }

    // Layout bookkeeping (the interface service writes these).
    struct Map {
        Vec2 origin;       // pixels
        Vec2 scale{1, 1};  // pixels per canvas unit
        Vec2 Apply(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    };
    // Lays this element out inside `parent` (units) under `map`; returns the map of its children.
    Map Layout(const UiRect& parent, const Map& map);
    void SetLayoutState(Canvas* canvas, float alpha, bool interactable, bool blocks) {
        canvas_ = canvas;
        groupAlpha_ = alpha;
        groupInteractable_ = interactable;
        groupBlocks_ = blocks;
        laidOut_ = true;
    }
    void ClearLayoutState() { laidOut_ = false; }
    void SetScreenRect(const UiRect& r) { screenRect_ = r; }

    // The interface parts beside it on its object (null where there is none), which the layout reads
    // every frame. An object's components are only ever added, so they are looked up again only when
    // its count of components changed.
    struct Parts {
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        Button* button = nullptr;
        ScrollRect* scroll = nullptr;
    };
    const Parts& parts() {
        if (partsFound_ != gameObject()->componentCount()) FindParts();
        return parts_;
    }

private:
    // What the last layout was made from, compared bit for bit: an element that did not change (most of
    // them, most frames) is not laid out again.
    struct LayoutInput {
        UiRect parent;
        Map map;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
        uint32_t version = 0;  // of the transform: its local position and scale
    };
    void FindParts();
    LayoutInput lastInput_;
    Map lastChild_;
    UiRect lastScreen_;
    bool laidOutBefore_ = false;
    Parts parts_;
    size_t partsFound_ = 0;  // the object's count of components when `parts_` was found (0: never)
    UiRect rect_, screenRect_;
    float groupAlpha_ = 1;
    bool groupInteractable_ = true, groupBlocks_ = true, laidOut_ = false;
    Canvas* canvas_ = nullptr;
};

}  // namespace eng
