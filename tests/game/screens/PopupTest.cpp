/*
 * Checks the markers that warn of approaching projectiles. Targets are registered with the
 * manager, which makes one marker for each when it starts, and a later call to TryEnablingPopup
 * shows them. From then on a marker updates itself every frame: it follows its target's height on
 * the screen, flashes, shakes once when the target comes near and hides when it is very close. The
 * order register, first frame, TryEnablingPopup matters in every test.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PopupManager.h"
#include "game/screens/PopupObject.h"
#include "tests/game/spawning/CourseTestKit.h"

namespace {

using game::PopupManager;
using game::PopupObject;

// A marker anchored to the bottom right corner of its canvas, 90 units in from the right edge.
constexpr const char* kMarker = R"({"name": "Marker", "position": [-90, 540, 0],
  "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 100]},
                 {"type": "PopupObject", "popupBG": "./Visual#Image", "flashInterval": 0.45}],
  "children": [{"name": "Visual", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": "#ffffff00", "raycastTarget": false}]}]})";

// The character at the origin; projectiles are plain objects placed by the test.
struct PopupTest : ::testing::Test {
    coursekit::CourseRig rig;
    PopupManager* manager = nullptr;
    eng::GameObject* layer = nullptr;

    void SetUp() override {
        rig.LoadTemplates({{"Marker.json", kMarker}});
        rig.scene.CreateObject("Player");
        layer = rig.scene.CreateObject("HazardPopups");
        // Kept inactive while its components are added, so they are enabled together once the
        // anchors are set. Anchors from 0 to 1 with no extra size stretch the layer over the whole
        // canvas.
        layer->SetActive(false);
        layer->AddComponent<eng::Canvas>();
        auto* full = layer->AddComponent<eng::RectTransform>();
        full->SetAnchorMin({0, 0});
        full->SetAnchorMax({1, 1});
        full->SetSizeDelta({0, 0});
        layer->SetActive(true);
        // Built outside the scene and added only when both of its references are set, so the
        // manager never starts without them.
        auto o = std::make_unique<eng::GameObject>("Popups");
        manager = o->AddComponent<PopupManager>();
        manager->HazardPopup = layer;
        manager->PopupTemplate = rig.Tmpl("Marker");
        rig.scene.Add(std::move(o));
    }
    // Registers the target right away. Markers are made when the manager starts, so a test must
    // call this before its first frame if the target is to have one.
    eng::GameObject* Target(const char* name, eng::Vec2 at) {
        eng::GameObject* t = rig.scene.CreateObject(name);
        t->transform().SetPosition({at.x, at.y, 0});
        manager->AddTargetToPool(t);
        return t;
    }
};

TEST_F(PopupTest, EachRegisteredProjectileGetsAMarkerThatFollowsItsScreenHeight) {
    eng::GameObject* a = Target("A", {60, 1});
    eng::GameObject* b = Target("B", {70, -3});
    eng::GameObject* c = Target("C", {80, 4});
    rig.Frames(1);  // the manager starts
    // Markers stand in the order their targets were registered, which lets the tests reach one by
    // its index.
    const auto& markers = manager->GetPopupObjects();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0]->GetTarget(), a);
    EXPECT_EQ(markers[1]->GetTarget(), b);
    EXPECT_EQ(markers[2]->GetTarget(), c);
    manager->TryEnablingPopup();
    // On the screen the marker stands at its projectile's height, at its own place by the right edge,
    // whatever the canvas's scale: a 16:9 screen, a tall phone's and a tablet's.
    for (auto [w, h] : {std::pair{1920, 1080}, {2340, 1080}, {1440, 1080}}) {
        SCOPED_TRACE(w);
        eng::Screen::SetSize(w, h);
        // Gives the markers and their layout time to settle at the new screen size before they are
        // measured.
        rig.Frames(2);
        for (PopupObject* m : markers) {
            EXPECT_TRUE(m->gameObject()->activeSelf());
            EXPECT_TRUE(m->HazardEnabled);
            EXPECT_FLOAT_EQ(m->transform().localPosition().x, -90.0f);
            const eng::UiRect& drawn = m->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
            // The height is compared in screen pixels, since the canvas scale changes with the
            // screen while the local x stays at -90.
            EXPECT_NEAR(drawn.Center().y,
                        rig.camera->WorldToScreenPoint(m->GetTarget()->transform().position()).y, 0.5f);
            EXPECT_LT(drawn.x + drawn.w, static_cast<float>(w));
        }
    }
    // The screen size is shared state, so it goes back to its starting value before the test
    // continues.
    eng::Screen::SetSize(1920, 1080);
    // A target that goes away takes its marker with it at the next announcement.
    b->SetActive(false);
    manager->TryEnablingPopup();
    EXPECT_FALSE(markers[1]->gameObject()->activeSelf());
    EXPECT_FALSE(markers[1]->HazardEnabled);
}

// The character is at the origin, so the target's x is its distance. At 60 nothing happens, at 30
// it is inside 40 but outside 25 and the marker warns, and at 20 the marker hides and its warning
// is cleared.
TEST_F(PopupTest, MarkerShakesOnceWithinFortyAndHidesWithinTwentyFive) {
    eng::GameObject* shot = Target("Shot", {60, 0});
    rig.Frames(1);
    manager->TryEnablingPopup();
    PopupObject* marker = manager->GetPopupObjects().at(0);
    rig.Frames(1);
    EXPECT_FALSE(marker->IsWarning());
    shot->transform().SetPosition({30, 0, 0});
    rig.Frames(1);
    EXPECT_TRUE(marker->IsWarning());
    rig.Frames(10);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_NE(marker->transform().localScale().x, 1.0f);  // shaking
    // The target still stands at 30, inside the warning distance, so a shake that repeated would
    // show in the scale.
    rig.Frames(60);
    EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.0f);  // the shake is over and not repeated
    shot->transform().SetPosition({20, 0, 0});
    rig.Frames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->IsWarning());
}

TEST_F(PopupTest, AProjectileFirstAnnouncedTooCloseNeverShakesItsMarker) {
    // At (10, 2) the target is about 10.2 away, inside both distances. Hiding has to win over the
    // warning.
    Target("Shot", {10, 2});
    rig.Frames(1);
    manager->TryEnablingPopup();
    PopupObject* marker = manager->GetPopupObjects().at(0);
    rig.Frames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->IsWarning());
}

TEST_F(PopupTest, MarkersFlashAndRestartWhenTheirTargetIsGone) {
    eng::GameObject* shot = Target("Shot", {60, 0});
    rig.Frames(1);
    manager->TryEnablingPopup();
    PopupObject* marker = manager->GetPopupObjects().at(0);
    auto* bg = marker->gameObject()->Find("Visual")->GetComponent<eng::Image>();
    // The template's flash interval is 0.45 s, so after 0.5 s there has been one change and the
    // next is due at 0.9 s. The image starts with an alpha of 0, and the flash raises it to 1.
    rig.Frames(30);  // 0.5 s: one flash on
    EXPECT_TRUE(marker->IsFlashOn());
    EXPECT_FLOAT_EQ(bg->color.a, 1.0f);
    shot->SetActive(false);
    // With the target inactive and this flag cleared, the next frame hides the marker and also
    // resets its flash.
    marker->HazardEnabled = false;
    rig.Frames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->IsFlashOn());
}

// The marker and the character hold checked references: a destroyed one reads as nothing.
TEST_F(PopupTest, AMarkerWhoseTargetOrCharacterIsDestroyedHidesInsteadOfReadingIt) {
    eng::GameObject* shot = Target("Shot", {60, 0});
    Target("Other", {70, 0});
    rig.Frames(1);
    manager->TryEnablingPopup();
    PopupObject* first = manager->GetPopupObjects().at(0);
    PopupObject* second = manager->GetPopupObjects().at(1);
    rig.Frames(1);
    // Cleared before the target is destroyed, so the marker is free to hide once its reference
    // reads as null.
    first->HazardEnabled = false;
    rig.scene.Destroy(shot);
    rig.Frames(2);
    EXPECT_EQ(first->GetTarget(), nullptr);
    EXPECT_FALSE(first->gameObject()->activeSelf());

    // Without the character the distance check stops; the marker keeps following its target.
    rig.scene.Destroy(rig.scene.FindByName("Player"));
    rig.Frames(2);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FALSE(second->IsWarning());
}

TEST_F(PopupTest, LateProjectilesHaveNoMarkerAndAreSkipped) {
    Target("A", {60, 0});
    Target("B", {70, 0});
    rig.Frames(1);
    // Registered after the manager has started, so it joins the targets but gets no marker. The
    // two lists then differ in length, 3 against 2, and TryEnablingPopup must not look for a third
    // marker or create one.
    Target("Late", {80, 0});
    manager->TryEnablingPopup();
    EXPECT_EQ(manager->GetPopupObjects().size(), 2u);
    EXPECT_EQ(manager->GetTargets().size(), 3u);
    EXPECT_EQ(layer->childCount(), 2u);
}

}  // namespace
