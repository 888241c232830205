#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiScreen.h"

namespace eng {
namespace {

// A 400 x 300 viewport at the screen's bottom left over a 400 x 1000 content, whose top row is a button
// (the content's first 100 units).
struct Scroller : uitest::UiScreen {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;

    Scroller() : UiScreen("UI") {
        GameObject* view = scene.CreateObject("View", canvas);
        BottomLeft(view, {400, 300});
        view->AddComponent<Image>();
        GameObject* c = scene.CreateObject("Content", view);
        content = AlongTheTop(c, 1000);
        GameObject* b = scene.CreateObject("Row", c);
        AlongTheTop(b, 100);
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        Frame();
    }
    // A rectangle as wide as its parent and `height` tall, hung from its parent's top.
    static RectTransform* AlongTheTop(GameObject* object, float height) {
        auto* r = object->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 1});
        r->SetAnchorMax({1, 1});
        r->SetPivot({0.5f, 1});
        r->SetSizeDelta({0, height});
        return r;
    }
    // A finger from (x, y0) to (x, y1) over `frames` frames, lifted at the end.
    void Drag(float x, float y0, float y1, int frames) {
        Frame([&](InputFrame& f) { f.TouchDown(1, {x, y0}); });
        for (int i = 1; i <= frames; ++i) {
            const float y = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(frames);
            Frame([&](InputFrame& f) { f.TouchMove(1, {x, y}); });
        }
        Frame([](InputFrame& f) { f.TouchUp(1); });
    }
};

TEST(ScrollRectTest, ATapClicksTheRowButADragScrollsAndClicksNothing) {
    Scroller s;
    s.Frame([](InputFrame& f) { f.TouchDown(1, {200, 250}); });
    s.Frame([](InputFrame& f) { f.TouchUp(1); });
    s.Frame();
    EXPECT_EQ(s.clicks, 1);

    s.Drag(200, 250, 330, 8);  // up the screen: further down the content
    EXPECT_GE(s.scroll->offset(), 79) << "the content follows the finger, then coasts";
    s.Frame();
    EXPECT_EQ(s.clicks, 1) << "a drag that began on the row does not press it";
}

TEST(ScrollRectTest, OffsetsStayBetweenTheTopAndTheContentsEnd) {
    Scroller s;
    EXPECT_FLOAT_EQ(s.scroll->maxOffset(), 700);
    s.Drag(200, 100, 60, 4);  // down the screen past the top
    EXPECT_EQ(s.scroll->offset(), 0);
    s.Drag(200, 10, 1000, 4);
    EXPECT_EQ(s.scroll->offset(), 700);
}

TEST(ScrollRectTest, AFlungViewSlowsToAStopAndAHeldOneDoesNot) {
    Scroller s;
    s.Drag(200, 20, 220, 4);  // fast, lifted while moving
    const float released = s.scroll->offset();
    ASSERT_GT(s.scroll->velocity(), 0);
    for (int i = 0; i < 600 && s.scroll->velocity() != 0; ++i) s.Frame();
    EXPECT_EQ(s.scroll->velocity(), 0) << "the fling stops";
    EXPECT_GT(s.scroll->offset(), released + 50);

    s.scroll->SetOffset(0);
    s.Frame([](InputFrame& f) { f.TouchDown(2, {200, 20}); });
    s.Frame([](InputFrame& f) { f.TouchMove(2, {200, 120}); });
    for (int i = 0; i < 30; ++i) s.Frame();  // held still before lifting
    s.Frame([](InputFrame& f) { f.TouchUp(2); });
    const float held = s.scroll->offset();
    s.Frame();
    EXPECT_EQ(s.scroll->offset(), held);
}

TEST(ScrollRectTest, TheWheelTurnsTheViewUnderTheMouseAndContentOutsideItIsNotPressed) {
    Scroller s;
    s.Frame([](InputFrame& f) {
        f.MouseMove({200, 150});
        f.MouseWheel(-2);
    });
    EXPECT_FLOAT_EQ(s.scroll->offset(), 2 * s.scroll->wheelStep);
    s.Frame([](InputFrame& f) { f.MouseWheel(1); });
    EXPECT_FLOAT_EQ(s.scroll->offset(), s.scroll->wheelStep);
    s.Frame([](InputFrame& f) { f.MouseWheel(5); });
    EXPECT_EQ(s.scroll->offset(), 0);

    // Scrolled so the row sits above the viewport: a tap where it would be is outside the view.
    s.scroll->SetOffset(300);
    s.Frame();
    const UiService::Element* row = s.scene.Service<UiService>().Find("Row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(UiService::IsVisible(*row));
    s.Frame([](InputFrame& f) { f.TouchDown(1, {200, 550}); });
    s.Frame([](InputFrame& f) { f.TouchUp(1); });
    EXPECT_EQ(s.clicks, 0);
}

}  // namespace
}  // namespace eng
