#pragma once
// A scene with one canvas at 1:1 on a 1920 x 1080 screen, played a frame at a time with the input each
// frame is given: what the interface's input tests build their elements on.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::uitest {

// Plays the action given for the next frame, then nothing.
struct Hand : InputSource {
    std::function<void(InputFrame&)> next;
    void Poll(InputFrame& f) override {
        if (next) next(f);
        next = nullptr;
    }
};

// An image element under `parent`, placed by its anchors, pivot, size and anchored position.
inline RectTransform* AddImageElement(Scene& scene, const char* name, GameObject* parent, Vec2 amin,
                                      Vec2 amax, Vec2 pivot, Vec2 size, Vec2 at) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin(amin);
    r->SetAnchorMax(amax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    o->AddComponent<Image>();
    return r;
}

struct UiScreen {
    Scene scene;
    FrameLoop loop{scene};
    Hand* hand = nullptr;
    GameObject* canvas = nullptr;

    explicit UiScreen(const char* canvasName) {
        Time::Reset();
        Input::Reset();
        Screen::SetSize(1920, 1080);
        hand = static_cast<Hand*>(&scene.Service<InputService>().AddSource(std::make_unique<Hand>()));
        canvas = scene.CreateObject(canvasName);
        canvas->AddComponent<Canvas>();
    }
    // One frame at 60 a second, its input `action`.
    void Frame(std::function<void(InputFrame&)> action = nullptr) {
        hand->next = std::move(action);
        loop.Tick(1.0f / 60.0f);
    }
    // A rectangle of `size` at its parent's bottom left.
    static RectTransform* BottomLeft(GameObject* object, Vec2 size) {
        auto* r = object->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        return r;
    }
};

}  // namespace eng::uitest
