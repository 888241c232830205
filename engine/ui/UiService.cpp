/*
 * Keeps the scene's interface as a flat list of elements in draw order, parents before children,
 * and does layout, input and drawing by walking that list. A change of structure rebuilds it from
 * the canvases; a moved element is laid out again in place with what hangs from it. PollInput lays
 * out, hit-tests from the end of the list, takes pointers out of the game's input and runs
 * handlers and clicks last. DrawOverlay lays out again, then walks the list forward. Buttons,
 * scroll views and objects held between frames are nulled when they are destroyed.
 */
#include "engine/ui/UiService.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BackKeyButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressBeganHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(math::Clamp01(v) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

ScrollRect* ScrollOf(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled()) return s;
    return nullptr;
}

// Rounded as a double because JSON stores doubles: 12.34f widened as it is would print as
// 12.34000015258789.
double Round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

UiService::UiService(Scene& scene) {
    // Input is sampled before the interface looks at it; the interface draws inside the renderer's frame.
    scene.Service<InputService>();
    renderer_ = &scene.Service<Renderer>();
    renderer_->AddOverlay(this);
    canvases_.reserve(16);
    elements_.reserve(512);
    // NoteDirty fills this list only up to its capacity and never grows it; past that a rebuild
    // takes over.
    pending_.reserve(512);
}

// The renderer is the scene's too and never calls an overlay outside its Draw, so nothing to undo here.
UiService::~UiService() = default;

UiService* UiService::Of(const Component& c) {
    Scene* s = c.scene();
    return s ? s->FindService<UiService>() : nullptr;
}

float UiService::Element::alpha() const {
    return graphic ? groupAlpha * graphic->DrawColor().a : groupAlpha;
}

void UiService::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    structureDirty_ = true;
}

void UiService::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    ForgetElements();
}

// The insets enter the map at the root of a canvas, which only Rebuild works out, so changing them
// dirties the whole structure. Negative insets count as zero.
void UiService::SetSafeArea(float left, float bottom, float right, float top) {
    safeL_ = std::max(left, 0.0f);
    safeB_ = std::max(bottom, 0.0f);
    safeR_ = std::max(right, 0.0f);
    safeT_ = std::max(top, 0.0f);
    structureDirty_ = true;
}

// Breaks the link in both directions: an element let go answers its getters with the defaults
// until a pass reaches it again. It follows e.rect, so it has to run while the listed components
// still exist.
void UiService::ForgetElements() {
    for (const Element& e : elements_) {
        RectTransform& r = *e.rect;
        if (r.ui_ != this) continue;
        r.ui_ = nullptr;
        r.dirty_ = false;
    }
    elements_.clear();
    pending_.clear();  // only elements are marked, and they were all let go of above
    structureDirty_ = true;
}

void UiService::NoteDirty(RectTransform& rect) {
    // Each element is listed once; a list as long as the elements can only mean a walk of them all.
    if (pending_.size() < pending_.capacity())
        pending_.push_back(&rect);
    else
        structureDirty_ = true;
}

void UiService::Layout() {
    // Reading a rectangle asks for a layout, so code called from within the pass would come back
    // in here; the flag ends that recursion.
    if (layingOut_) return;
    layingOut_ = true;
    if (Screen::width() != screenW_ || Screen::height() != screenH_) structureDirty_ = true;
    if (structureDirty_) {
        Rebuild();
    } else {
        // An element marked under one that moved too was laid out with it already (no longer dirty).
        for (size_t i = 0; i < pending_.size(); ++i) {
            RectTransform& r = *pending_[i];
            // Starts from the inputs of the element's last layout. A child queued ahead of its
            // moved parent is placed under the old rectangle first, then again when the parent's
            // turn comes and Place walks down to it.
            if (r.dirty_ && r.ui_ == this) Place(r.element_, r.lastInput_.parent, r.lastInput_.map);
        }
        pending_.clear();
        if (groupsDirty_) ApplyGroups();
    }
    if (looksDirty_) ApplyLooks();
    layingOut_ = false;
}

// Walks the canvases afresh, but each element keeps its last layout input, so Layout redoes the
// arithmetic just where that input differs.
void UiService::Rebuild() {
    ForgetElements();
    // After ForgetElements, which raises structureDirty_ itself; the other way round each pass
    // would rebuild again.
    structureDirty_ = groupsDirty_ = false;
    looksDirty_ = true;
    screenW_ = Screen::width();
    screenH_ = Screen::height();
    // Draw order: ascending sortingOrder; insertion sort keeps the enabling order of equals.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder() > canvases_[j]->sortingOrder(); --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    const int w = screenW_, h = screenH_;
    for (Canvas* canvas : canvases_) {
        const float s = canvas->ScaleFactor(w, h);
        canvas->SetScaleFactor(s);
        float l = 0, b = 0, r = 0, t = 0;
        if (canvas->useSafeArea()) {
            l = safeL_;
            b = safeB_;
            r = safeR_;
            t = safeT_;
        }
        // On a 1080 by 1920 screen with insets of 60 below and 100 above and a scale of 2, this
        // gives 1080 by 1760 pixels, a root of 540 by 880 units and an origin of 0,60. The floor
        // of one pixel keeps the root's size positive when the insets eat up the screen.
        const float pw = std::max(static_cast<float>(w) - l - r, 1.0f);
        const float ph = std::max(static_cast<float>(h) - b - t, 1.0f);
        const UiRect full{0, 0, pw / s, ph / s};
        GameObject& root = *canvas->gameObject();
        RectTransform::Map map;
        map.origin = {l, b};
        map.scale = {s, s};
        if (canvas->ownRect()) {
            Visit(root, full, map, *canvas, -1);
        } else {
            for (size_t i = 0; i < root.childCount(); ++i)
                if (root.child(i)->activeSelf()) Visit(*root.child(i), full, map, *canvas, -1);
        }
    }
}

// Adds an object and then its children, which gives the list its order: a parent before its
// descendants, a later sibling over an earlier one. An object without an enabled RectTransform
// ends the walk there, and nothing below it is listed.
void UiService::Visit(GameObject& object, const UiRect& parent, const RectTransform::Map& map, Canvas& canvas,
                      int parentElement) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->enabled()) return;
    const RectTransform::Parts& parts = rect->parts();
    rect->Layout(parent, map);
    rect->ui_ = this;
    rect->element_ = elements_.size();
    rect->placedUnder_ = object.parent();
    rect->dirty_ = false;

    Element e;
    e.rect = rect;
    e.canvas = &canvas;
    e.parent = parentElement;
    e.group = parts.group && parts.group->enabled() ? parts.group : nullptr;
    e.graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
    e.button = parts.button && parts.button->enabled() ? parts.button : nullptr;
    e.scrolls = parts.scroll && parts.scroll->enabled();
    Inherit(e);
    // Before Clip, which reads this rectangle. Just screenRect_ is replaced; the children still
    // get rect_ and the child map from the layout.
    if (rect->coverScreen_)
        rect->screenRect_ = {0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
    Clip(e);
    // Kept as an index: the visits below push to the list and may move it, which would leave a
    // reference dangling.
    const size_t self = elements_.size();
    elements_.push_back(e);

    const UiRect mine = rect->rect_;
    const RectTransform::Map child = rect->lastChild_;
    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject* c = object.child(i);
        if (c->activeSelf()) Visit(*c, mine, child, canvas, static_cast<int>(self));
    }
    // One past the last descendant. If element 3 has children 4 and 6, and 4 has child 5, the ends
    // are 7 for 3, 6 for 4 and 5, and 7 for 6.
    elements_[self].end = elements_.size();
}

void UiService::Clip(Element& e) const {
    const Element* up = e.parent >= 0 ? &elements_[static_cast<size_t>(e.parent)] : nullptr;
    // A scroll view's children show only inside it.
    e.clipped = up && (up->clipped || up->scrolls);
    if (up && up->scrolls) {
        const UiRect& view = up->rect->screenRect_;
        e.clip = up->clipped ? Intersect(up->clip, view) : view;
    } else if (e.clipped) {
        e.clip = up->clip;
    }
    const UiRect screen{0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
    const UiRect visibleIn = e.clipped ? Intersect(screen, e.clip) : screen;
    const UiRect& sr = e.rect->screenRect_;
    // Overlaps is strict at the borders, so a sizeless element at 0,0, in the corner of the
    // screen, fails it; Contains takes the borders in and keeps it on screen.
    e.onScreen = sr.Overlaps(visibleIn) || (sr.w == 0 && sr.h == 0 && visibleIn.Contains({sr.x, sr.y}));
}

void UiService::Place(size_t i, const UiRect& parent, const RectTransform::Map& map) {
    Element& e = elements_[i];
    RectTransform& r = *e.rect;
    const UiRect wasOnScreen = r.screenRect_, wasClip = e.clip;
    const bool wasClipped = e.clipped;
    const bool moved = r.Layout(parent, map);
    r.dirty_ = false;
    if (r.coverScreen_) r.screenRect_ = {0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
    Clip(e);
    // What hangs from it follows its rectangles, and its clip (a scroll view's, or one it is inside);
    // covering the screen or no longer changes what a scroll view clips to though its layout stays.
    auto same = [](const UiRect& a, const UiRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!moved && same(wasOnScreen, r.screenRect_) && wasClipped == e.clipped && same(wasClip, e.clip))
        return;
    // Hops from child to child: `end` skips what hangs from each, and the recursion deals with
    // that.
    for (size_t j = i + 1; j < e.end; j = elements_[j].end) Place(j, r.rect_, r.lastChild_);
}

void UiService::ApplyGroups() {
    groupsDirty_ = false;
    looksDirty_ = true;
    // Parents come first in the list, so one pass in order carries their values down.
    for (Element& e : elements_) Inherit(e);
}

// Groups combine downwards: alpha 0.5 inside 0.8 gives 0.4, and a false flag above cannot be
// turned back on below.
void UiService::Inherit(Element& e) const {
    const Element* up = e.parent >= 0 ? &elements_[static_cast<size_t>(e.parent)] : nullptr;
    e.groupAlpha = up ? up->groupAlpha : 1;
    e.interactable = up ? up->interactable : true;
    e.blocks = up ? up->blocks : true;
    if (const CanvasGroup* g = e.group) {
        e.groupAlpha *= math::Clamp01(g->alpha());
        e.interactable = e.interactable && g->interactable();
        e.blocks = e.blocks && g->blocksRaycasts();
    }
}

void UiService::ApplyLooks() {
    looksDirty_ = false;
    for (const Element& e : elements_)
        if (e.button) e.button->ApplyLook(e.button->IsInteractable() && e.interactable);
}

bool UiService::CanPress(const Element& e) {
    return e.button && e.button->IsInteractable() && e.interactable && IsVisible(e);
}

// A plain name such as Play matches the object's name; with a slash the whole path from the canvas
// down must match, as Menu/Play. A visible match wins over a hidden one earlier in the list. The
// result points into the list, so it lasts until the next rebuild.
const UiService::Element* UiService::Find(std::string_view nameOrPath) {
    Layout();
    const bool byPath = nameOrPath.find('/') != std::string_view::npos;
    auto matches = [&](const Element& e) {
        return byPath ? PathOf(e) == nameOrPath : e.rect->gameObject()->name() == nameOrPath;
    };
    for (const Element& e : elements_)
        if (IsVisible(e) && matches(e)) return &e;
    for (const Element& e : elements_)
        if (matches(e)) return &e;
    return nullptr;
}

// Climbs from the element and puts each name in front. It stops at the canvas before adding a
// slash; if no canvas is met it runs to the root and the path begins with a slash.
std::string UiService::PathOf(const Element& e) {
    std::string path;
    const GameObject* top = e.canvas ? e.canvas->gameObject() : nullptr;
    for (const GameObject* o = e.rect->gameObject(); o; o = o->parent()) {
        path.insert(0, o->name());
        if (o == top) break;
        path.insert(0, "/");
    }
    return path;
}

nlohmann::json UiService::Dump() {
    Layout();
    nlohmann::json list = nlohmann::json::array();
    for (const Element& e : elements_) {
        if (!IsVisible(e)) continue;
        const UiRect& r = e.rect->screenRect_;
        nlohmann::json item;
        item["name"] = e.rect->gameObject()->name();
        item["path"] = PathOf(e);
        item["rect"] = {Round2(r.x), Round2(r.y), Round2(r.w), Round2(r.h)};
        auto* text = dynamic_cast<Text*>(e.graphic);
        item["text"] = text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
        item["interactable"] = CanPress(e);
        list.push_back(std::move(item));
    }
    return nlohmann::json{{"elements", std::move(list)}};
}

// Walks backwards because what is drawn last lies on top. A graphic that is no raycast target, or
// whose groups do not block, lets the point through to what is under it.
int UiService::HitTest(Vec2 at) const {
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (!e.graphic || !e.graphic->raycastTarget || !e.blocks || !IsVisible(e)) continue;
        // The rectangle of a row scrolled half out still reaches past its viewport, so the clip is
        // tested on its own.
        if (e.clipped && !e.clip.Contains(at)) continue;
        if (e.rect->screenRect_.Contains(at)) return static_cast<int>(i);
    }
    return -1;
}

// A button that cannot be pressed is still returned, so it hides a pressable one above it in the
// tree; checking CanPress is left to the caller.
int UiService::ButtonOf(int element) const {
    if (element < 0) return -1;
    // The nearest element at or above it that is a button; ancestors come earlier in the list.
    const GameObject* o = elements_[static_cast<size_t>(element)].rect->gameObject();
    for (int i = element; i >= 0; --i) {
        const Element& e = elements_[static_cast<size_t>(i)];
        if (e.rect->gameObject() != o) continue;
        if (e.button) return i;
        o = o->parent();
        if (!o) break;
    }
    return -1;
}

UiService::Pointer* UiService::FindPointer(int id) {
    if (livePointers_ == 0) return nullptr;
    for (Pointer& p : pointers_)
        if (p.live && p.id == id) return &p;
    return nullptr;
}

// Claims a press for the interface and returns its slot; null leaves it to the game, either
// because nothing is hit or because each slot is in use.
UiService::Pointer* UiService::Press(int id, Vec2 at) {
    const int hit = HitTest(at);
    if (hit < 0) return nullptr;
    Pointer* slot = nullptr;
    for (Pointer& p : pointers_)
        if (!p.live) {
            slot = &p;
            break;
        }
    if (!slot) return nullptr;
    *slot = Pointer{true, id, nullptr, ScrollOf(elements_[static_cast<size_t>(hit)].rect->gameObject())};
    ++livePointers_;
    looksDirty_ = true;
    if (slot->scroll) slot->scroll->BeginPress(at.y);
    const int b = ButtonOf(hit);
    const Element& taken = elements_[static_cast<size_t>(b >= 0 ? b : hit)];
    selected_ = taken.rect->gameObject();
    // A button that cannot be pressed takes the touch all the same, but it is not shown pressed
    // and wakes no press-began handler.
    if (b >= 0 && CanPress(taken)) {
        slot->button = taken.button;
        taken.button->SetPressed(true);
    } else if (b < 0 && pressBeganCount_ < pressBegan_.size()) {
        pressBegan_[pressBeganCount_++] = taken.rect->gameObject();
    }
    return slot;
}

// p.button stays set when the pointer slides off, so only the pressed look goes, and sliding back
// on brings it back. Once the press becomes a drag the button is dropped for good.
void UiService::Track(Pointer& p, Vec2 at) {
    looksDirty_ = true;
    if (p.scroll && p.scroll->MovePress(at.y) && p.button) {
        p.button->SetPressed(false);  // a drag, not a press of the row under it
        p.button = nullptr;
    }
    if (!p.button) return;
    const int b = ButtonOf(HitTest(at));
    p.button->SetPressed(b >= 0 && elements_[static_cast<size_t>(b)].button == p.button);
}

void UiService::Release(Pointer& p, Vec2 at, bool click) {
    looksDirty_ = true;
    if (p.scroll) {
        // The last position may be the one that crosses the drag threshold; without this move a
        // quick flick would still click the row.
        p.scroll->MovePress(at.y);
        if (p.scroll->dragging() && p.button) {
            p.button->SetPressed(false);
            p.button = nullptr;
        }
        p.scroll->EndPress();
    }
    if (p.button) {
        const int b = ButtonOf(HitTest(at));
        const bool over = b >= 0 && elements_[static_cast<size_t>(b)].button == p.button &&
                          CanPress(elements_[static_cast<size_t>(b)]);
        p.button->SetPressed(false);
        if (click && over && clickCount_ < static_cast<int>(clicks_.size()))
            clicks_[clickCount_++] = p.button;
    }
    p = Pointer{};
    --livePointers_;
}

void UiService::PollInput() {
    Layout();
    Input::State& s = Input::Mutable();
    clickCount_ = 0;

    // Touches: a finger that went down on the interface stays out of the game's list until it lifts.
    int kept = 0;
    // Closes the gaps in place: with one finger on a button and a second on the game, the second
    // moves to slot 0 and touchCount becomes 1. kept never passes i, so no unread touch is
    // overwritten.
    for (int i = 0; i < s.touchCount && i < Input::kMaxTouches; ++i) {
        const Touch t = s.touches[static_cast<size_t>(i)];
        Pointer* p = FindPointer(t.fingerId);
        // Just a touch that begins here can be taken, so a finger that went down on the game may
        // slide across the interface and stay the game's.
        if (!p && t.phase == TouchPhase::Began) p = Press(t.fingerId, t.position);
        if (!p) {
            s.touches[static_cast<size_t>(kept++)] = t;
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(*p, t.position, t.phase == TouchPhase::Ended);
        else
            Track(*p, t.position);
    }
    s.touchCount = kept;

    // Mouse buttons: only the primary one clicks; any of them is kept from the game while it is held.
    for (int b = 0; b < 3; ++b) {
        const int id = kMouseId - b;
        Pointer* p = FindPointer(id);
        if (!p && s.mouseDown[b]) p = Press(id, s.mousePosition);
        if (!p) continue;
        // A press with mouseDown set and mouse already clear is taken above and released here in
        // the same call, so it still clicks.
        if (!s.mouse[b])
            Release(*p, s.mousePosition, b == 0);
        else
            Track(*p, s.mousePosition);
        s.mouse[b] = false;
        s.mouseDown[b] = false;
    }

    // The wheel turns the scroll view under the mouse.
    if (s.mouseWheel != 0) {
        const int hit = HitTest(s.mousePosition);
        if (ScrollRect* scroll =
                hit >= 0 ? ScrollOf(elements_[static_cast<size_t>(hit)].rect->gameObject()) : nullptr) {
            scroll->Wheel(s.mouseWheel);
            s.mouseWheel = 0;
        }
    }

    // Escape and the back key.
    const auto esc = static_cast<size_t>(Key::Escape), back = static_cast<size_t>(Key::Back);
    // The topmost pressable button with a BackKeyButton beside it answers, and then both keys are
    // taken from the game. Where there is none they pass through.
    if (s.keysDown[esc] || s.keysDown[back]) {
        for (size_t i = elements_.size(); i-- > 0;) {
            const Element& e = elements_[i];
            if (!CanPress(e) || !e.rect->gameObject()->GetComponent<BackKeyButton>()) continue;
            selected_ = e.rect->gameObject();
            if (clickCount_ < static_cast<int>(clicks_.size())) clicks_[clickCount_++] = e.button;
            s.keysDown[esc] = s.keysDown[back] = false;
            s.keys[esc] = s.keys[back] = false;
            break;
        }
    }

    if (looksDirty_) ApplyLooks();

    // Press-began handlers and clicks run last: they may open and close screens under the walks above.
    const size_t began = pressBeganCount_;
    pressBeganCount_ = 0;
    for (size_t i = 0; i < began; ++i) {
        // Read when its turn comes: if an earlier handler destroyed the object, OnObjectDestroyed
        // has nulled the entry and the loop below does nothing.
        GameObject* o = pressBegan_[i];
        pressBegan_[i] = nullptr;
        for (; o; o = o->parent()) {
            PressBeganHandler* handler = nullptr;
            for (size_t c = 0; c < o->componentCount() && !handler; ++c)
                if (Component* comp = o->component(c); comp->enabled())
                    handler = dynamic_cast<PressBeganHandler*>(comp);
            if (handler) {
                handler->OnPressBegan();
                break;
            }
        }
    }
    const int n = clickCount_;
    clickCount_ = 0;
    for (int i = 0; i < n; ++i) {
        // Destroyed buttons are nulled by OnComponentDestroyed, so a click that destroys a screen
        // cancels the later clicks on it.
        Button* b = clicks_[static_cast<size_t>(i)];
        clicks_[static_cast<size_t>(i)] = nullptr;
        if (b) b->Click();
    }
}

// A press whose button or scroll view goes away keeps its slot, so the finger stays out of the
// game until it lifts.
void UiService::OnComponentDestroyed(Component* component) {
    for (Pointer& p : pointers_) {
        if (p.button == component) p.button = nullptr;
        if (p.scroll == component) p.scroll = nullptr;
    }
    for (Button*& b : clicks_)
        if (b == component) b = nullptr;
    if (auto* canvas = dynamic_cast<Canvas*>(component))
        canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    // Every part an element points at sits on the element's own object; the rest of the tree is still
    // whole while its components are told, so the list can be let go of here and walked again later.
    if (const GameObject* o = component->gameObject())
        if (const auto* rect = o->GetComponent<RectTransform>(); rect && rect->ui_ == this) ForgetElements();
}

void UiService::OnObjectDestroyed(GameObject* object) {
    if (selected_ == object) selected_ = nullptr;
    for (GameObject*& o : pressBegan_)
        if (o == object) o = nullptr;
}

void UiService::DrawOverlay(Renderer& renderer) {
    SDL_Renderer* target = renderer.sdl();
    if (!target) return;
    Layout();
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    const float screenH = static_cast<float>(renderer.height());
    bool clipping = false;
    for (const Element& e : elements_) {
        if (!e.graphic || !IsVisible(e)) continue;
        if (e.clipped) {
            // SDL counts y from the top: a clip at y 100 and 200 high on a 1000-pixel screen
            // starts at row 700.
            const SDL_Rect c{static_cast<int>(std::floor(e.clip.x)),
                             static_cast<int>(std::floor(screenH - e.clip.y - e.clip.h)),
                             static_cast<int>(std::ceil(e.clip.w)), static_cast<int>(std::ceil(e.clip.h))};
            SDL_RenderSetClipRect(target, &c);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(target, nullptr);
            clipping = false;
        }
        if (auto* image = dynamic_cast<Image*>(e.graphic))
            DrawImage(target, e, *image, screenH);
        else if (auto* text = dynamic_cast<Text*>(e.graphic))
            DrawText(target, e, *text, screenH);
    }
    // The clip is renderer state, so it would cut whatever is drawn after the overlay.
    if (clipping) SDL_RenderSetClipRect(target, nullptr);
}

void UiService::DrawImage(SDL_Renderer* target, const Element& e, const Image& image, float screenH) {
    UiRect r = e.rect->screenRect_;
    if (r.w <= 0 || r.h <= 0) return;
    Color c = image.DrawColor();
    c.a *= e.groupAlpha;
    // The sprite's own picture: its region of an atlas page, or the whole of its texture.
    SDL_Rect region{0, 0, 0, 0};
    SDL_Texture* texture = image.sprite ? renderer_->Texture(*image.sprite, &region) : nullptr;
    if (image.sprite && (!texture || region.w <= 0 || region.h <= 0))
        return;  // reported once by the renderer
    int pageW = 1, pageH = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &pageW, &pageH);
    // Picture coordinates (0..1 across the region, v from the top) to page coordinates.
    auto pageUV = [&](float u, float v) {
        return SDL_FPoint{
            (static_cast<float>(region.x) + u * static_cast<float>(region.w)) / static_cast<float>(pageW),
            (static_cast<float>(region.y) + v * static_cast<float>(region.h)) / static_cast<float>(pageH)};
    };
    if (image.imageType == ImageType::Sliced && texture && image.sprite->hasBorder()) {
        // Colour and alpha mods stay on the texture, and sprites may share one page, so they are
        // set before each draw.
        SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
        SDL_SetTextureAlphaMod(texture, Channel(c.a));
        DrawSliced(target, texture, region, e, *image.sprite, screenH);
        return;
    }
    const bool filled = image.imageType == ImageType::Filled;
    const float fill = filled ? math::Clamp01(image.fillAmount) : 1.0f;
    if (fill <= 0) return;

    if (filled && image.fillMethod == FillMethod::Radial360 && fill < 1) {
        // A fan of thin wedges from the centre out to the rectangle's edge, sweeping from the origin.
        static constexpr int kSegments = 96;
        std::array<SDL_Vertex, kSegments * 3> v{};
        const float startAngle[4] = {180, 90, 0,
                                     270};  // degrees clockwise from the top: bottom right top left
        const float a0 = startAngle[std::clamp(image.fillOrigin, 0, 3)];
        const float dir = image.fillClockwise ? 1.0f : -1.0f;
        // A quarter fill takes ceil(0.25 * 96) = 24 wedges. As fill is below 1 here, n stays
        // within the 96 the array holds.
        const int n = std::max(1, static_cast<int>(std::ceil(fill * kSegments)));
        const Vec2 ctr = r.Center();
        // Follows a ray from the centre until it meets the nearer border. At 45 degrees in a 200
        // by 100 rectangle the side is 141.4 away and the top 70.7, so the point is 50 right and
        // 50 up. A ray along an axis gets a huge distance in place of a division by zero.
        auto edge = [&](float deg, SDL_Vertex& out) {
            const float rad = deg * 3.14159265f / 180.0f;
            const float dx = std::sin(rad), dy = std::cos(rad);
            const float hw = r.w * 0.5f, hh = r.h * 0.5f;
            const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
            const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
            const float t = std::min(tx, ty);
            const Vec2 p{ctr.x + dx * t, ctr.y + dy * t};
            out.position = {p.x, screenH - p.y};
            out.tex_coord = pageUV((p.x - r.x) / r.w, 1.0f - (p.y - r.y) / r.h);
            out.color = ToSdl(c);
        };
        for (int i = 0; i < n; ++i) {
            const float f0 = fill * static_cast<float>(i) / static_cast<float>(n);
            const float f1 = fill * static_cast<float>(i + 1) / static_cast<float>(n);
            SDL_Vertex& m = v[static_cast<size_t>(i * 3)];
            m.position = {ctr.x, screenH - ctr.y};
            m.tex_coord = pageUV(0.5f, 0.5f);
            m.color = ToSdl(c);
            edge(a0 + dir * f0 * 360.0f, v[static_cast<size_t>(i * 3 + 1)]);
            edge(a0 + dir * f1 * 360.0f, v[static_cast<size_t>(i * 3 + 2)]);
        }
        SDL_RenderGeometry(target, texture, v.data(), n * 3, nullptr, 0);
        return;
    }

    // Linear fills cut the rectangle and the picture alike.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // of the picture, v from the top
    if (filled && fill < 1) {
        if (image.fillMethod == FillMethod::Horizontal) {
            // Origin 1 fills from the right: at x = 100, w = 200 and a fill of 0.25 the rectangle
            // becomes x = 250, w = 50 and shows the picture from u0 = 0.75.
            if (image.fillOrigin == 1) {
                r.x += r.w * (1 - fill);
                u0 = 1 - fill;
            } else {
                u1 = fill;
            }
            r.w *= fill;
        } else if (image.fillMethod == FillMethod::Vertical) {
            // Origin 1 fills from the top. y runs up on the screen but v runs down in the picture,
            // so a fill of 0.25 raises r.y and keeps v from 0 to 0.25.
            if (image.fillOrigin == 1) {
                r.y += r.h * (1 - fill);
                v1 = fill;
            } else {
                v0 = 1 - fill;
            }
            r.h *= fill;
        }
    }
    SDL_FRect dst{r.x, screenH - (r.y + r.h), r.w, r.h};
    if (!texture) {
        const SDL_Color k = ToSdl(c);
        SDL_SetRenderDrawColor(target, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(target, &dst);
        return;
    }
    const auto tw = static_cast<float>(region.w), th = static_cast<float>(region.h);
    SDL_Rect src{region.x + static_cast<int>(u0 * tw), region.y + static_cast<int>(v0 * th),
                 std::max(1, static_cast<int>((u1 - u0) * tw + 0.5f)),
                 std::max(1, static_cast<int>((v1 - v0) * th + 0.5f))};
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
    SDL_RenderCopyF(target, texture, &src, &dst);
}

// Cuts the sprite into three columns and three rows: the corners keep the border's size, the edges
// stretch along one axis and the middle along both.
void UiService::DrawSliced(SDL_Renderer* target, SDL_Texture* texture, const SDL_Rect& region,
                           const Element& e, const Sprite& sprite, float screenH) {
    const UiRect& r = e.rect->screenRect_;
    const UiRect& local = e.rect->rect_;
    // Screen pixels per picture pixel at 1x: the canvas's scale and the element's own.
    const float cs = e.canvas ? e.canvas->scaleFactor() : 1.0f;
    // An element 100 units wide shown 300 pixels wide gives kx = 3. With no size to divide by, the
    // canvas's scale stands in.
    const float kx = local.w > 0 ? r.w / local.w : cs, ky = local.h > 0 ? r.h / local.h : cs;
    // Page pixels per picture pixel at 1x (the density of the page drawn from).
    const float picW = sprite.size.x * sprite.pixelsPerUnit, picH = sprite.size.y * sprite.pixelsPerUnit;
    // A picture 64 pixels wide at 1x held as a 128-pixel region gives sx = 2, so a border of 10
    // takes 20 page pixels.
    const float sx = picW > 0 ? static_cast<float>(region.w) / picW : 1.0f;
    const float sy = picH > 0 ? static_cast<float>(region.h) / picH : 1.0f;
    // Margins wider than the element shrink together, so the corners meet but never cross.
    float l = sprite.borderMin.x * kx, rr = sprite.borderMax.x * kx;
    float b = sprite.borderMin.y * ky, tt = sprite.borderMax.y * ky;
    if (l + rr > r.w && l + rr > 0) {
        const float f = r.w / (l + rr);
        l *= f;
        rr *= f;
    }
    if (b + tt > r.h && b + tt > 0) {
        const float f = r.h / (b + tt);
        b *= f;
        tt *= f;
    }
    // Whole pixels, so neighbouring pieces share their edges and no seam shows between them.
    const float top = screenH - (r.y + r.h);
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int dx[4] = {px(r.x), px(r.x + l), px(r.x + r.w - rr), px(r.x + r.w)};
    const int dy[4] = {px(top), px(top + tt), px(top + r.h - b), px(top + r.h)};
    auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(std::lround(v)), 0, hi); };
    // Source margins stop at half the region, so the middle can shrink to nothing but not turn
    // negative.
    const int sl = clampTo(sprite.borderMin.x * sx, region.w / 2),
              sr = clampTo(sprite.borderMax.x * sx, region.w / 2);
    const int sb = clampTo(sprite.borderMin.y * sy, region.h / 2),
              st = clampTo(sprite.borderMax.y * sy, region.h / 2);
    const int ux[4] = {region.x, region.x + sl, region.x + region.w - sr, region.x + region.w};
    const int uy[4] = {region.y, region.y + st, region.y + region.h - sb, region.y + region.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            const SDL_Rect src{ux[col], uy[row], ux[col + 1] - ux[col], uy[row + 1] - uy[row]};
            if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) continue;
            SDL_RenderCopy(target, texture, &src, &dst);
        }
    }
}

void UiService::DrawText(SDL_Renderer* target, const Element& e, const Text& text, float screenH) {
    if (text.text.empty() || !e.canvas) return;
    const float canvasScale = e.canvas->scaleFactor();
    // A font size of 40 at a canvas scale of 1.5 asks for a 60-pixel face. The limits bound how
    // many sizes the cache can be asked for.
    const int pixels =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * canvasScale)), 4, 400);
    const FontCache::Face* face = fonts_.Get(target, text.font, pixels);
    if (!face) return;
    const UiRect& r = e.rect->screenRect_;
    const UiRect& local = e.rect->rect_;
    // The element's own scale (and its parents') on top of the canvas's: glyphs stretch, the cache stays.
    const float g = local.h > 0 ? r.h / (local.h * canvasScale) : 1.0f;
    Color c = text.DrawColor();
    c.a *= e.groupAlpha;
    const float lineH = static_cast<float>(face->lineSkip) * g;

    int lines = 1;
    for (char ch : text.text)
        if (ch == '\n') ++lines;
    const int a = static_cast<int>(text.alignment);
    // MiddleRight is 5: 5 % 3 = 2 is right, 5 / 3 = 1 is middle.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockH = lineH * static_cast<float>(lines);
    float top = screenH - (r.y + r.h);  // SDL's y of the rectangle's top
    if (row == 1) top += (r.h - blockH) * 0.5f;
    if (row == 2) top += r.h - blockH;

    auto drawPass = [&](Color k, float dx, float dy) {
        size_t start = 0;
        float y = top + dy;
        // With <= a text ending in a line break still gets its last, empty line, which matches the
        // count in `lines`: one letter and a break have size 2, and start = 2 runs once more.
        while (start <= text.text.size()) {
            size_t end = text.text.find('\n', start);
            if (end == std::string::npos) end = text.text.size();
            float width = 0;
            for (size_t i = start; i < end; ++i)
                width += static_cast<float>(
                             face->advance[static_cast<size_t>(FontCache::GlyphIndex(text.text[i]))]) *
                         g;
            float x = r.x + dx;
            if (col == 1) x += (r.w - width) * 0.5f;
            if (col == 2) x += r.w - width;
            for (size_t i = start; i < end; ++i) {
                const auto gi = static_cast<size_t>(FontCache::GlyphIndex(text.text[i]));
                SDL_Texture* t = face->glyph[gi];
                if (t) {
                    SDL_SetTextureColorMod(t, Channel(k.r), Channel(k.g), Channel(k.b));
                    SDL_SetTextureAlphaMod(t, Channel(k.a));
                    SDL_FRect dst{x, y, static_cast<float>(face->w[gi]) * g,
                                  static_cast<float>(face->h[gi]) * g};
                    SDL_RenderCopyF(target, t, nullptr, &dst);
                }
                x += static_cast<float>(face->advance[gi]) * g;
            }
            y += lineH;
            start = end + 1;
        }
    };
    // Drawn first to lie under the text, shifted right and down since SDL's y grows downwards. At
    // 50 pixels the shift is 3, and it is at least 1 before g.
    if (text.outlineColor.a > 0) {
        Color k = text.outlineColor;
        k.a *= c.a;
        const float off = std::max(1.0f, static_cast<float>(pixels) * 0.06f) * g;
        drawPass(k, off, off);
    }
    drawPass(c, 0, 0);
}

}  // namespace eng
