/*
 * Checks that updating an already laid out interface gives the same result as laying it out for
 * the first time. A table of changes is applied to two copies of a small HUD, one before its first
 * layout and one after, and text snapshots of both must agree. Taking a snapshot brings the layout
 * up to date by itself, so that test never asks for one. A second test calls the layout explicitly
 * and follows a button's tint and the flag that says a layout is needed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "tests/engine/ui/UiScreen.h"

namespace eng {
namespace {

// The interface lays out only what was marked as changed. Each case makes one change after a first
// layout and expects exactly what a fresh interface with the change made before any layout shows: a
// change that went unnoticed leaves a stale rectangle, visibility or pressability behind.
struct Tree {
    Scene scene;
    Canvas* canvas = nullptr;
    // These point into objects the scene owns. A change that destroys one must redirect its
    // pointer if the test reads it afterwards.
    RectTransform *panel = nullptr, *child = nullptr, *leaf = nullptr, *other = nullptr, *row = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;

    Tree() {
        // The screen size is global and a change may alter it. Setting it here makes the second
        // tree of a case start from the same size as the first, even after the first was changed
        // to 1440 x 1080.
        Screen::SetSize(2340, 1080);
        GameObject* root = scene.CreateObject("HUD");
        canvas = root->AddComponent<Canvas>();
        panel = Add("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 0});
        child = Add("Child", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
        // Stretched over its parent and 10 units smaller each way, so 40 x 40 inside the 50 x 50
        // child. Its rectangle therefore depends on the whole chain above it.
        leaf = Add("Leaf", child->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
        leaf->gameObject()->AddComponent<Text>()->SetText("x");
        other = Add("Other", root, {0, 0}, {0, 0}, {0, 0}, {300, 100}, {20, 20});
        RectTransform* b = Add("Button", root, {1, 0}, {1, 0}, {1, 0}, {200, 80}, {-20, 20});
        button = b->gameObject()->AddComponent<Button>();
        RectTransform* view = Add("View", root, {0, 1}, {0, 1}, {0, 1}, {300, 200}, {0, 0});
        content = Add("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {0, 0});
        // Starts switched off so that the case that switches a graphic on has something to change.
        content->gameObject()->GetComponent<Image>()->SetEnabled(false);
        // Four rows of 150 fill the content's 600 units, of which the view shows 200.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Row" + std::to_string(i);
            RectTransform* r = Add(name.c_str(), content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 150},
                                   {0, -150.0f * static_cast<float>(i)});
            // This row starts 300 units down, below the view. Scrolled by 320 it spans -20 to 130
            // and comes into sight, so its rectangle and its visibility both change.
            if (i == 2) row = r;
        }
        view->gameObject()->AddComponent<ScrollRect>()->content = content;
    }
    ~Tree() { Screen::SetSize(1920, 1080); }

    // The order is anchor minimum, anchor maximum, pivot, size and position. Where the two anchors
    // differ on an axis, the size is added to the parent's stretch on that axis, so 0 means as
    // wide as the parent.
    RectTransform* Add(const char* name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 size,
                       Vec2 at) {
        return uitest::AddImageElement(scene, name, parent, amin, amax, pivot, size, at);
    }
    UiService& ui() { return scene.Service<UiService>(); }

    // Every element the interface reaches, as the player and the input see it.
    std::string Snapshot() {
        std::string out;
        for (const UiService::Element& e : ui().elements()) {
            const UiRect& r = e.rect->screenRect();
            // A longer line would be cut at 255 characters and not written past the end.
            char line[256];
            std::snprintf(
                line, sizeof line, "%s [%.3f %.3f %.3f %.3f] drawn=%d a=%.3f visible=%d press=%d blocks=%d\n",
                UiService::PathOf(e).c_str(), static_cast<double>(r.x), static_cast<double>(r.y),
                static_cast<double>(r.w), static_cast<double>(r.h), e.graphic != nullptr,
                static_cast<double>(e.alpha()), UiService::IsVisible(e), UiService::CanPress(e), e.blocks);
            out += line;
        }
        return out;
    }
};

TEST(UiChangeTest, EachChangeAfterALayoutShowsAsIfMadeBeforeIt) {
    struct Case {
        const char* name;
        // Takes the tree as an argument and captures nothing, because the same function runs on
        // two trees.
        std::function<void(Tree&)> change;
        std::function<void(Tree&)> before = nullptr;  // made first; laid out before the change only in one
    };
    const Case cases[] = {
        {"a moved parent",
         [](Tree& t) {
             // Only the panel is touched; the child and leaf below it must move too.
             t.panel->SetAnchoredPosition({-300, 120});
         }},
        {"a scaled parent",
         [](Tree& t) {
             // Goes through the transform and not the rectangle, so a change made there must be
             // noticed as well.
             t.panel->transform().SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"a changed anchor",
         [](Tree& t) {
             t.child->SetAnchorMin({0, 0});
             t.child->SetAnchorMax({0.5f, 1});
         }},
        {"a changed pivot and size",
         [](Tree& t) {
             // The child hangs from the panel's top right corner, so it moves with the panel's new
             // pivot and size.
             t.panel->SetPivot({0, 1});
             t.panel->SetSizeDelta({600, 300});
         }},
        {"a backdrop over the screen", [](Tree& t) { t.panel->SetCoverScreen(true); }},
        {"a scroll view no longer over the screen",
         [](Tree& t) {
             t.content->gameObject()->parent()->GetComponent<RectTransform>()->SetCoverScreen(false);
         },
         [](Tree& t) {
             t.content->gameObject()->parent()->GetComponent<RectTransform>()->SetCoverScreen(true);
         }},
        {"a hidden object", [](Tree& t) { t.child->gameObject()->SetActive(false); }},
        {"a moved hidden object",
         [](Tree& t) {
             // The move is made while the object is hidden and must still count once it is shown
             // again.
             t.child->SetAnchoredPosition({-100, -40});
             t.child->gameObject()->SetActive(true);
         },
         [](Tree& t) { t.child->gameObject()->SetActive(false); }},
        {"a new parent", [](Tree& t) { t.child->gameObject()->SetParent(t.other->gameObject()); }},
        {"a new parent keeping the world position",
         [](Tree& t) { t.child->gameObject()->SetParent(t.other->gameObject(), true); }},
        // The twin stands where the panel does, so the kept world position leaves the local one as it was.
        {"a new parent of another size keeping the world position",
         [](Tree& t) { t.child->gameObject()->SetParent(t.scene.Find("HUD/Twin"), true); },
         [](Tree& t) {
             // It has the panel's anchors, pivot and position, but is 800 x 100 where the panel is
             // 400 x 200. Only the parent's size tells the layout that the child's rectangle needs
             // work.
             t.Add("Twin", t.panel->gameObject()->parent(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                   {800, 100}, {100, 0});
         }},
        {"an object from outside the interface",
         [](Tree& t) { t.scene.Find("Stray")->SetParent(t.child->gameObject()); },
         [](Tree& t) {
             // Placed under the scene's root, beside the canvas and not below it, so it joins the
             // interface only when the change moves it under the child.
             t.Add("Stray", &t.scene.root(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
         }},
        {"a new object",
         [](Tree& t) {
             t.Add("Late", t.child->gameObject(), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {1, 1});
         }},
        {"a destroyed object that had moved",
         [](Tree& t) {
             // Moves the leaf and the panel, then destroys the child and the leaf with it. The
             // next layout must cope with a moved element that is gone while still updating the
             // panel.
             t.leaf->SetAnchoredPosition({3, 3});
             t.panel->SetAnchoredPosition({0, 0});
             t.scene.Destroy(t.child->gameObject());
             t.scene.FlushDestroyed();
             t.leaf = t.row;  // read below
         }},
        {"a group added", [](Tree& t) { t.panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); }},
        {"a group made see-through and unpressable",
         [](Tree& t) {
             // The group is added beforehand, so in the second tree these settings change a group
             // that has already been laid out.
             auto* g = t.button->gameObject()->GetComponent<CanvasGroup>();
             g->SetInteractable(false);
             g->SetBlocksRaycasts(false);
             g->SetAlpha(0.5f);
         },
         [](Tree& t) { t.button->gameObject()->AddComponent<CanvasGroup>(); }},
        {"a graphic switched off",
         [](Tree& t) { t.other->gameObject()->GetComponent<Image>()->SetEnabled(false); }},
        {"a graphic switched on",
         [](Tree& t) { t.content->gameObject()->GetComponent<Image>()->SetEnabled(true); }},
        {"a graphic faded out", [](Tree& t) { t.other->gameObject()->GetComponent<Image>()->SetAlpha(0); }},
        {"a button switched off", [](Tree& t) { t.button->SetEnabled(false); }},
        {"a button made unpressable", [](Tree& t) { t.button->SetInteractable(false); }},
        {"a rectangle switched off", [](Tree& t) { t.child->SetEnabled(false); }},
        {"a scrolled view",
         [](Tree& t) {
             t.content->SetAnchoredPosition({0, 320});
         }},
        {"a scroll view switched off",
         [](Tree& t) { t.content->gameObject()->parent()->GetComponent<ScrollRect>()->SetEnabled(false); }},
        {"a taller screen", [](Tree&) { Screen::SetSize(1440, 1080); }},
        {"the canvas matching the width", [](Tree& t) { t.canvas->SetMatchWidthOrHeight(0); }},
        {"the canvas's reference resolution",
         [](Tree& t) {
             t.canvas->SetReferenceResolution({960, 540});
         }},
        {"a safe area", [](Tree& t) { t.ui().SetSafeArea(132, 40, 0, 20); }},
        {"a canvas ignoring the safe area", [](Tree& t) { t.canvas->SetUseSafeArea(false); },
         [](Tree& t) { t.ui().SetSafeArea(132, 40, 0, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree fresh;
        // An empty function converts to false, so cases without a preparation step skip it.
        if (c.before) c.before(fresh);
        c.change(fresh);
        // Must be taken before the second tree is built, because that tree's constructor sets the
        // global screen size again.
        const std::string expected = fresh.Snapshot();

        Tree late;
        if (c.before) c.before(late);
        // Forces the first layout, so that the change below meets an interface that is already up
        // to date.
        const std::string before = late.Snapshot();
        c.change(late);
        // A change without any visible effect would pass the comparison below without testing
        // anything.
        EXPECT_NE(before, expected) << "the case changes nothing";
        // A rectangle read in the middle of a frame is fresh without waiting for the frame's layout.
        const UiRect leaf = late.leaf->screenRect(), row = late.row->screenRect();
        // Two rectangles have just been read early; that must not make the layout skip the other
        // elements.
        EXPECT_EQ(late.Snapshot(), expected);
        // The copies taken before the layout are compared with the current rectangles bit for bit,
        // so reading early and laying out must arrive at identical floats and not just close ones.
        EXPECT_EQ(std::memcmp(&leaf, &late.leaf->screenRect(), sizeof leaf), 0);
        EXPECT_EQ(std::memcmp(&row, &late.row->screenRect(), sizeof row), 0);
    }
}

// Between changes the interface leaves the elements alone, and a button's look follows what it is told.
TEST(UiChangeTest, AButtonsLookFollowsItsPressabilityAtTheNextLayout) {
    Tree t;
    t.ui().Layout();
    Graphic* g = t.button->gameObject()->GetComponent<Graphic>();
    EXPECT_FLOAT_EQ(g->tint.a, t.button->normalColor.a);
    t.button->SetInteractable(false);
    t.ui().Layout();
    EXPECT_FLOAT_EQ(g->tint.r, t.button->disabledColor.r);
    t.button->SetInteractable(true);
    // The new group leaves the button pressable, so its look returns to normal.
    auto* group = t.button->gameObject()->AddComponent<CanvasGroup>();
    t.ui().Layout();
    EXPECT_FLOAT_EQ(g->tint.r, t.button->normalColor.r);
    // The button itself stays interactable; the group above its state is enough to give it the
    // disabled colour.
    group->SetInteractable(false);
    EXPECT_TRUE(t.ui().NeedsLayout());
    t.ui().Layout();
    EXPECT_FLOAT_EQ(g->tint.r, t.button->disabledColor.r);
    // The layout has just changed the tint itself, and that must not ask for another layout.
    EXPECT_FALSE(t.ui().NeedsLayout());
    // A text that changes is drawn as it stands and lays nothing out.
    t.leaf->gameObject()->GetComponent<Text>()->SetText("a longer label");
    EXPECT_FALSE(t.ui().NeedsLayout());
}

}  // namespace
}  // namespace eng
