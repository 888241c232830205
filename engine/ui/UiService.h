#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneService.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Button;
class Canvas;
class Graphic;
class Image;
class RectTransform;
class Scene;
class ScrollRect;
class Sprite;
class Text;

// The interface's server: lays out the enabled canvases for the screen's size, takes the presses that land
// on the interface (mouse or touch) before the game reads its input, clicks buttons, and draws the canvases
// over the world through the renderer. Layout happens every frame, headless too; drawing only where the
// renderer draws (a window, or a headless run's screenshot).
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
        float alpha = 1;  // canvas groups x the graphic's own drawn alpha
        bool interactable = true;
        bool blocks = true;
        bool onScreen = true;
        bool clipped = false;  // drawn and pressed only inside `clip` (a scroll view's viewport), pixels
        UiRect clip;
    };

    explicit UiService(Scene& scene);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Pixels the screen's edges lose to a notch or rounded corners (the platform sets them).
    void SetSafeArea(float left, float bottom, float right, float top);

    // Lays out every enabled canvas for the current screen size; the elements list follows.
    void Layout();
    // Every element reached by the last layout, in draw order (back to front).
    const std::vector<Element>& elements() const { return elements_; }
    // Active (the layout reached it), alpha above 0 and on the screen.
    static bool IsVisible(const Element& e) { return e.alpha > 0 && e.onScreen; }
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
    void Visit(GameObject& object, const UiRect& parent, Vec2 origin, Vec2 scale, Canvas& canvas, float alpha,
               bool interactable, bool blocks);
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
    std::array<Pointer, 16> pointers_{};
    std::array<Button*, 8> clicks_{};
    int clickCount_ = 0;
    std::array<GameObject*, 8> pressBegan_{};  // objects a press began on, told after the walks
    size_t pressBeganCount_ = 0;
    GameObject* selected_ = nullptr;
    bool clipOn_ = false;  // while Visit walks inside a scroll view
    UiRect clip_;
    float safeL_ = 0, safeB_ = 0, safeR_ = 0, safeT_ = 0;
    FontCache fonts_;
};

}  // namespace eng
