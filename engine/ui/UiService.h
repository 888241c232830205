#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneService.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class Scene;
class ScrollRect;
class Sprite;
class Text;

// The interface's server: lays out the enabled canvases for the screen's size, takes the presses that land
// on the interface (mouse or touch) before the game reads its input, clicks buttons, and draws the canvases
// over the world through the renderer. Layout happens before input and before drawing, headless too, but
// only where something changed: an element's rectangle fields or transform (marked by the element), the
// tree (an element or one of its parts enabled, disabled, added or re-parented), a canvas's settings, the
// screen's size or the safe area. A frame in which none of them changed and no pointer is down costs
// next to nothing. Drawing happens only where the renderer draws (a window, or a headless screenshot).
//
// A press that begins on an element that takes touches (a graphic with raycastTarget under canvas groups
// that block) belongs to the interface until it lifts: the game never sees that finger or button. It
// clicks the nearest button at or above that element when it ends on the same button while the button can
// be pressed. A press that begins on no button tells the nearest PressBeganHandler at or above it. A press
// inside a ScrollRect that moves far enough drags it instead and clicks nothing; the mouse wheel turns the
// ScrollRect under the pointer. Escape and the back key press the last BackKeyButton in draw order that
// can be pressed.
class UiService : public SceneService, public RenderOverlay {
public:
    struct Element {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;  // null for a plain container
        Button* button = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;  // the enabled group on the element itself
        int parent = -1;               // the element it hangs from, -1 at the top of a canvas
        size_t end = 0;                // one past the last element under it (they follow it in order)
        float groupAlpha = 1;          // the canvas groups' alpha
        bool interactable = true;
        bool blocks = true;
        bool onScreen = true;
        bool clipped = false;  // drawn and pressed only inside `clip` (a scroll view's viewport), pixels
        bool scrolls = false;  // an enabled scroll view: what hangs from it is clipped to it
        UiRect clip;
        // The canvas groups' alpha x the graphic's own drawn alpha, as it stands now.
        float alpha() const;
    };

    explicit UiService(Scene& scene);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Pixels the screen's edges lose to a notch or rounded corners (the platform sets them).
    void SetSafeArea(float left, float bottom, float right, float top);

    // Lays out what changed since the last layout (everything, the first time or after the tree changed);
    // the elements list follows.
    void Layout();
    // Whether a layout has anything to do.
    bool NeedsLayout() const {
        return !layingOut_ && (structureDirty_ || groupsDirty_ || looksDirty_ || !pending_.empty() ||
                               Screen::width() != screenW_ || Screen::height() != screenH_);
    }
    // Every element the layout reaches, in draw order (back to front); lays out first.
    const std::vector<Element>& elements() {
        Layout();
        return elements_;
    }
    // Active (the layout reached it), alpha above 0 and on the screen.
    static bool IsVisible(const Element& e) { return e.onScreen && e.alpha() > 0; }
    // A visible button that may be pressed now.
    static bool CanPress(const Element& e);
    // The first visible element in draw order whose name (or, with a '/', whose path) matches; failing
    // that, the first that matches at all; null when none does. Lays out first.
    const Element* Find(std::string_view nameOrPath);
    // The names from the canvas's object down to the element, joined by '/'.
    static std::string PathOf(const Element& e);
    // What the interface shows: {"elements": [{"name", "path", "rect": [x, y, w, h], "text",
    // "interactable"}]} for each visible element in draw order, rects in pixels from the bottom left.
    nlohmann::json Dump();

    // The object of the element that took the last press (a button's own object when a button took it).
    GameObject* selected() const { return selected_; }

    // The service of the component's scene, if it has one.
    static UiService* Of(const Component& c);
    // For the interface's components: one was enabled or disabled, so the tree's shape may differ.
    static void TreeChanged(const Component& c) {
        if (UiService* ui = Of(c)) ui->MarkStructureDirty();
    }
    // Change signals. The tree changed: the next layout walks it all again.
    void MarkStructureDirty() { structureDirty_ = true; }
    // A canvas group's alpha, pressability or blocking changed.
    void MarkGroupsDirty() { groupsDirty_ = true; }
    // A button's pressability changed: its look follows at the next layout.
    void MarkLooksDirty() { looksDirty_ = true; }

    void PollInput() override;
    void DrawOverlay(Renderer& renderer) override;
    void OnComponentDestroyed(Component* component) override;
    void OnObjectDestroyed(GameObject* object) override;

private:
    static constexpr int kMouseId = -100;  // pointer ids of mouse buttons: kMouseId - button
    struct Pointer {
        bool live = false;
        int id = 0;
        Button* button = nullptr;
        ScrollRect* scroll = nullptr;  // the scroll view the press began in
    };
    friend class RectTransform;
    void NoteDirty(RectTransform& rect);
    void Rebuild();
    void Visit(GameObject& object, const UiRect& parent, const RectTransform::Map& map, Canvas& canvas,
               int parentElement);
    // Lays element i out again inside `parent` under `map`, and what hangs from it where that moved.
    void Place(size_t i, const UiRect& parent, const RectTransform::Map& map);
    void Clip(Element& e) const;  // its clip and whether it shows, from its parent's and its rectangle
    void ApplyGroups();
    void Inherit(Element& e) const;  // the canvas groups' values, from its parent's and its own group
    void ApplyLooks();
    void ForgetElements();
    int HitTest(Vec2 at) const;  // index into elements_, or -1
    int ButtonOf(int element) const;
    Pointer* FindPointer(int id);
    Pointer* Press(int id, Vec2 at);
    void Track(Pointer& p, Vec2 at);
    void Release(Pointer& p, Vec2 at, bool click);
    void DrawImage(SDL_Renderer* target, const Element& e, const Image& image, float screenH);
    void DrawText(SDL_Renderer* target, const Element& e, const Text& text, float screenH);
    void DrawSliced(SDL_Renderer* target, SDL_Texture* texture, const SDL_Rect& region, const Element& e,
                    const Sprite& sprite, float screenH);

    Renderer* renderer_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::vector<Element> elements_;
    std::vector<RectTransform*> pending_;  // marked elements waiting for the next layout
    bool structureDirty_ = true, groupsDirty_ = false, looksDirty_ = false, layingOut_ = false;
    int screenW_ = 0, screenH_ = 0;  // the screen the last layout was made for
    int livePointers_ = 0;
    std::array<Pointer, 16> pointers_{};
    std::array<Button*, 8> clicks_{};
    int clickCount_ = 0;
    std::array<GameObject*, 8> pressBegan_{};  // objects a press began on, told after the walks
    size_t pressBeganCount_ = 0;
    GameObject* selected_ = nullptr;
    float safeL_ = 0, safeB_ = 0, safeR_ = 0, safeT_ = 0;
    FontCache fonts_;
};

}  // namespace eng
