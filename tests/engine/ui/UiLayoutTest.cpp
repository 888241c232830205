#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiScreen.h"

namespace eng {
namespace {

struct Layout {
    Scene scene;
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;

    explicit Layout(float match) {
        root = scene.CreateObject("HUD");
        canvas = root->AddComponent<Canvas>();
        canvas->SetMatchWidthOrHeight(match);
    }
    ~Layout() { Screen::SetSize(1920, 1080); }

    RectTransform* Add(const char* name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 size,
                       Vec2 at) {
        return uitest::AddImageElement(scene, name, parent ? parent : root, amin, amax, pivot, size, at);
    }
    UiRect At(int w, int h, RectTransform* r) {
        Screen::SetSize(w, h);
        scene.Service<UiService>().Layout();
        return r->screenRect();
    }
};

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

// The layout finds an element's parts once; one added later (a group on the element, a rectangle on the
// canvas's own object) takes part from the next layout on.
TEST(UiLayoutTest, PartsAddedAfterALayoutCountFromTheNext) {
    Layout l(1.0f);
    RectTransform* r = l.Add("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 20});
    ExpectRect(l.At(1920, 1080, r), 10, 20, 100, 100);
    EXPECT_FLOAT_EQ(r->groupAlpha(), 1.0f);

    r->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.25f);
    auto* own = l.root->AddComponent<RectTransform>();
    own->SetAnchorMin({0, 0});
    own->SetAnchorMax({0, 0});
    own->SetPivot({0, 0});
    own->SetSizeDelta({1920, 1080});
    own->SetAnchoredPosition({100, 0});
    ExpectRect(l.At(1920, 1080, r), 110, 20, 100, 100);
    EXPECT_FLOAT_EQ(r->groupAlpha(), 0.25f);
}

// A component made as exactly the asked type is found without a cast, but the first one that is of the
// type still wins, whether it was made as the type or as something built on it.
TEST(UiLayoutTest, GetComponentFindsTheFirstOfTheTypeInOrder) {
    struct PlainImage : Image {};  // built on Image, not registered as one
    Scene scene;
    GameObject* o = scene.CreateObject("Label");
    Text* text = o->AddComponent<Text>();
    PlainImage* built = o->AddComponent<PlainImage>();
    Image* exact = o->AddComponent<Image>();
    EXPECT_EQ(o->GetComponent<Graphic>(), text);
    EXPECT_EQ(o->GetComponent<Image>(), built);
    EXPECT_EQ(o->GetComponent<Text>(), text);
    GameObject* second = scene.CreateObject("Picture");
    Image* only = second->AddComponent<Image>();
    EXPECT_EQ(second->GetComponent<Image>(), only);
    EXPECT_EQ(second->GetComponent<Text>(), nullptr);
    EXPECT_NE(exact, nullptr);
}

// Anchors and pivots at a tall phone, a 16:9 screen at twice the reference and a 4:3 tablet, matching the
// height: the corners stay in their corners and a stretched bar spans the width it is given.
TEST(UiLayoutTest, AnchorsAndPivotsHoldAtEachAspect) {
    struct Case {
        int w, h;
        float scale;  // pixels per canvas unit when matching the height
    };
    const Case cases[] = {{2340, 1080, 1.0f}, {3840, 2160, 2.0f}, {1440, 1080, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Layout ui(1.0f);
        auto* topRight = ui.Add("Pause", nullptr, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -20});
        auto* bottomBar = ui.Add("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {-40, 80}, {0, 10});
        auto* centre =
            ui.Add("Title", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, 100});
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.scale;
        ExpectRect(ui.At(c.w, c.h, topRight), W - 220 * s, H - 120 * s, 200 * s, 100 * s);
        ExpectRect(ui.At(c.w, c.h, bottomBar), 20 * s, 10 * s, W - 40 * s, 80 * s);
        ExpectRect(ui.At(c.w, c.h, centre), W / 2 - 150 * s, H / 2 + 70 * s, 300 * s, 60 * s);
    }
}

TEST(UiLayoutTest, MatchWeightBlendsWidthAndHeight) {
    Layout ui(0.5f);
    auto* box = ui.Add("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    // 4:3 at 1440 x 1080: width ratio 0.75, height ratio 1; half way in log space is sqrt(0.75).
    const UiRect r = ui.At(1440, 1080, box);
    EXPECT_NEAR(r.w, 100 * std::sqrt(0.75f), 0.01f);
    EXPECT_NEAR(r.Center().x, 720, 0.01f);
    ui.canvas->SetMatchWidthOrHeight(0);
    EXPECT_NEAR(ui.At(1440, 1080, box).w, 75, 0.01f);
}

TEST(UiLayoutTest, ChildrenFollowTheirParentsRectangleAndScale) {
    Layout ui(1.0f);
    auto* panel = ui.Add("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 0});
    auto* corner = ui.Add("Close", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0});
    ExpectRect(ui.At(1920, 1080, corner), 1060 + 200 - 50, 540 + 100 - 50, 50, 50);
    // Scaling the panel about its centre (its pivot) takes the child with it.
    panel->transform().SetLocalScale({2, 2, 1});
    ExpectRect(ui.At(1920, 1080, corner), 1060 + 400 - 100, 540 + 200 - 100, 100, 100);
    ExpectRect(panel->screenRect(), 1060 - 400, 540 - 200, 800, 400);
}

TEST(UiLayoutTest, SafeAreaInsetsMoveWhatItHoldsButNotAFullScreenCanvas) {
    Layout ui(1.0f);
    auto* topLeft = ui.Add("Coins", nullptr, {0, 1}, {0, 1}, {0, 1}, {100, 50}, {0, 0});
    ui.scene.Service<UiService>().SetSafeArea(132, 0, 0, 40);
    // The scale still comes from the whole screen; only the room shrinks.
    ExpectRect(ui.At(2340, 1080, topLeft), 132, 1080 - 40 - 50, 100, 50);
    // A backdrop that covers the screen reaches under the notch; its anchors and size do not matter.
    auto* backdrop = ui.Add("Backdrop", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->SetCoverScreen(true);
    ExpectRect(ui.At(2340, 1080, backdrop), 0, 0, 2340, 1080);
    ui.canvas->SetUseSafeArea(false);
    ExpectRect(ui.At(2340, 1080, topLeft), 0, 1030, 100, 50);
}

TEST(UiLayoutTest, InactiveObjectsAreNotLaidOutAndResizeReLaysOut) {
    Layout ui(1.0f);
    auto* box = ui.Add("Box", nullptr, {1, 0}, {1, 0}, {1, 0}, {100, 100}, {0, 0});
    EXPECT_NEAR(ui.At(1920, 1080, box).x, 1820, 0.01f);
    EXPECT_NEAR(ui.At(2340, 1080, box).x, 2240, 0.01f);
    box->gameObject()->SetActive(false);
    ui.scene.Service<UiService>().Layout();
    EXPECT_FALSE(box->laidOut());
    EXPECT_TRUE(ui.scene.Service<UiService>().elements().empty());
}

}  // namespace
}  // namespace eng
