#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/screens/PopupManager.h"
#include "game/screens/PopupObject.h"
#include "tests/game/spawning/CourseTestKit.h"

namespace {

using game::PopupManager;
using game::PopupObject;

constexpr const char* kMarker = R"({"name": "Marker", "position": [1800, 540, 0],
  "components": [{"type": "PopupObject", "popupBG": "./Visual#SpriteRenderer", "flashInterval": 0.45}],
  "children": [{"name": "Visual", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]}]})";

// The character at the origin; projectiles are plain objects placed by the test.
struct PopupTest : ::testing::Test {
    coursekit::CourseRig rig;
    PopupManager* manager = nullptr;
    eng::GameObject* layer = nullptr;

    void SetUp() override {
        rig.LoadTemplates({{"Marker.json", kMarker}});
        rig.scene.CreateObject("Player");
        layer = rig.scene.CreateObject("HazardPopups");
        auto o = std::make_unique<eng::GameObject>("Popups");
        manager = o->AddComponent<PopupManager>();
        manager->HazardPopup = layer;
        manager->PopupTemplate = rig.Tmpl("Marker");
        rig.scene.Add(std::move(o));
    }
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
    const auto& markers = manager->GetPopupObjects();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0]->GetTarget(), a);
    EXPECT_EQ(markers[1]->GetTarget(), b);
    EXPECT_EQ(markers[2]->GetTarget(), c);
    manager->TryEnablingPopup();
    rig.Frames(2);
    for (PopupObject* m : markers) {
        EXPECT_TRUE(m->gameObject()->activeSelf());
        EXPECT_TRUE(m->HazardEnabled);
        eng::Vec3 p = m->transform().position();
        EXPECT_FLOAT_EQ(p.x, 1800.0f);
        EXPECT_FLOAT_EQ(p.y, rig.camera->WorldToScreenPoint(m->GetTarget()->transform().position()).y);
    }
    // A target that goes away takes its marker with it at the next announcement.
    b->SetActive(false);
    manager->TryEnablingPopup();
    EXPECT_FALSE(markers[1]->gameObject()->activeSelf());
    EXPECT_FALSE(markers[1]->HazardEnabled);
}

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
    rig.Frames(60);
    EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.0f);  // the shake is over and not repeated
    shot->transform().SetPosition({20, 0, 0});
    rig.Frames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->IsWarning());
}

TEST_F(PopupTest, AProjectileFirstAnnouncedTooCloseNeverShakesItsMarker) {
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
    auto* bg = marker->gameObject()->Find("Visual")->GetComponent<eng::SpriteRenderer>();
    rig.Frames(30);  // 0.5 s: one flash on
    EXPECT_TRUE(marker->IsFlashOn());
    EXPECT_FLOAT_EQ(bg->color.a, 1.0f);
    shot->SetActive(false);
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
    Target("Late", {80, 0});
    manager->TryEnablingPopup();
    EXPECT_EQ(manager->GetPopupObjects().size(), 2u);
    EXPECT_EQ(manager->GetTargets().size(), 3u);
    EXPECT_EQ(layer->childCount(), 2u);
}

}  // namespace
