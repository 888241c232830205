#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class ScrollRect;
class UiService;

// An interface element's rectangle, laid out inside its parent's. The anchors are fractions of the
// parent's rectangle (min = max: a point; apart: the element stretches with the parent), the pivot a
// fraction of the element's own rectangle. The anchored position is the pivot's offset from the anchors'
// reference point, in canvas units, and is the object's local position (x, y), so the engine's tweens
// move it; the local scale (x, y) scales the element and its children about the pivot.
//
// The layout runs only where something changed: the setters below and any change of the transform mark
// the element, and the interface lays out the marked elements and what hangs from them. Reading a
// rectangle while marks are pending lays out first, so game code always reads a fresh one.
class RectTransform : public Component, private TransformListener {
public:
    ~RectTransform() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }  // the size beyond the anchors' span, canvas units
    // Drawn and taking touches over the whole screen whatever its anchors and the safe area: a backdrop
    // that dims the picture reaches under a notch too. Its children lay out in its own rectangle.
    bool coverScreen() const { return coverScreen_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetCoverScreen(bool on);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Where the layout puts it: in the parent's canvas units (unscaled), and on the screen in pixels
    // from the bottom left (scales applied).
    const UiRect& rect() const;
    const UiRect& screenRect() const;
    // Alpha of the canvas groups above and on it; whether they let it be pressed and take touches.
    float groupAlpha() const;
    bool groupInteractable() const;
    bool groupBlocksRaycasts() const;
    Canvas* canvas() const;
    // True when the layout reaches it (it is under an enabled canvas and active).
    bool laidOut() const;

    void OnEnable() override;
    void OnDisable() override;

    // Layout bookkeeping (the interface service drives these).
    struct Map {
        Vec2 origin;       // pixels
        Vec2 scale{1, 1};  // pixels per canvas unit
        Vec2 Apply(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    };
    // Lays this element out inside `parent` (units) under `map`; false when its rectangles and its
    // children's map came out as they were, so nothing under it needs laying out again.
    bool Layout(const UiRect& parent, const Map& map);
    const Map& childMap() const { return lastChild_; }

    // The interface parts beside it on its object (null where there is none). An object's components are
    // only ever added, so they are looked up again only when its count of components changed.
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
    friend class UiService;
    friend struct RectTransformFields;
    // What the last layout was made from, compared bit for bit: a mark whose change came to nothing
    // lays nothing out under it.
    struct LayoutInput {
        UiRect parent;
        Map map;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
        uint32_t version = 0;  // of the transform: its local position and scale
    };
    void OnTransformChanged() override;
    void MarkDirty();
    void Refresh() const;  // lays out first when the interface has marks pending
    void FindParts();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    bool coverScreen_ = false;

    LayoutInput lastInput_;
    Map lastChild_;
    UiRect lastScreen_;
    bool laidOutBefore_ = false;
    Parts parts_;
    size_t partsFound_ = 0;  // the object's count of components when `parts_` was found (0: never)
    UiRect rect_, screenRect_;

    // Where the interface keeps it: the service whose last pass reached it (null: none did) and its place
    // in that service's elements; the parent it was last seen under; `dirty_` while it waits to be laid
    // out.
    UiService* ui_ = nullptr;
    size_t element_ = 0;
    const GameObject* placedUnder_ = nullptr;
    bool dirty_ = false;
};

}  // namespace eng
