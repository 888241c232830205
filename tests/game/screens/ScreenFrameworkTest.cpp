/*
 * Checks how screens switch their siblings, how the fader covers and uncovers, how a panel slides
 * and how an image toggles. The tests build their objects through ScreenRig, which hangs them
 * under a canvas, and advance time in fixed 1/60 s frames, so a check at 0.2 s lands on the same
 * frame in each run. Expected alphas and positions are bracketed in mid-movement and exact once it
 * has ended.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/screens/DeathSummary.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenFader.h"
#include "game/screens/ScreenToggler.h"
#include "game/screens/ToggleImage.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

using screenkit::ScreenRig;

// Sibling screens under one parent, each tagged; the two under test carry their screen component.
struct Siblings {
    ScreenRig rig;
    eng::GameObject* parent = nullptr;
    std::vector<eng::GameObject*> screens;

    // The order of the tags matters, as the tests pick screens by index: 0 is GameScreen, 2 is
    // DeathSummary and 3 is Shop.
    Siblings() {
        parent = rig.Element("Screens");
        for (const char* tag :
             {"GameScreen", "Pause", "DeathSummary", "Shop", "Settings", "Credits", "Tutorial"}) {
            eng::GameObject* o = rig.Element(tag, parent);
            o->SetTag(tag);
            screens.push_back(o);
        }
    }
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (auto* s : screens)
            if (s->activeSelf()) out.push_back(s->tag());
        return out;
    }
};

TEST(ScreenFrameworkTest, AScreenKeepsOnlyTheSiblingsItsRuleAllows) {
    Siblings s;
    auto* summary = s.screens[2]->AddComponent<game::DeathSummary>();
    auto* hud = s.screens[0]->AddComponent<game::GameScreen>();
    summary->DisableAllOtherScreens();
    EXPECT_EQ(s.Active(), (std::vector<std::string>{"DeathSummary", "Shop"}));
    // GameScreen was off after the previous call, so the expected list shows that this call also
    // switches an allowed screen on.
    hud->DisableAllOtherScreens();  // the base rule: its own tag only
    EXPECT_EQ(s.Active(), (std::vector<std::string>{"GameScreen"}));
    EXPECT_TRUE(summary->ShouldBeEnabled("Shop"));
    EXPECT_FALSE(hud->ShouldBeEnabled("Shop"));
    hud->DisableScreen(s.screens[3]);  // its own object, whatever is passed
    EXPECT_FALSE(s.screens[0]->activeSelf());
    summary->EnableScreen();
    EXPECT_TRUE(s.screens[2]->activeSelf());
}

struct FaderRig {
    ScreenRig rig;
    game::ScreenFader* fader = nullptr;
    eng::Image* image = nullptr;

    FaderRig() {
        eng::GameObject* o = rig.Element("Fader");
        image = o->AddComponent<eng::Image>();
        fader = o->AddComponent<game::ScreenFader>();
        fader->FadeImage = image;
        rig.Frames(1);  // starts: white and transparent
    }
    // Reads the drawn colour, because color keeps an alpha of 1 even while the image is fully
    // transparent.
    float Alpha() const { return image->DrawColor().a; }
};

TEST(ScreenFrameworkTest, FadesRunOnRealTimeAndTwoTogglesEndTransparent) {
    FaderRig f;
    EXPECT_FLOAT_EQ(f.Alpha(), 0);
    EXPECT_EQ(f.image->color, (eng::Color{1, 1, 1, 1}));
    eng::Time::SetTimeScale(0);  // paused: the fade still completes in 0.35 s
    f.fader->ToggleFade();
    // 0.2 s is 12 frames, a little over half of the 0.35 s fade; the next 0.2 s carries it past
    // the end.
    f.rig.Seconds(0.2f);
    EXPECT_GT(f.Alpha(), 0.3f);
    EXPECT_LT(f.Alpha(), 0.8f);
    f.rig.Seconds(0.2f);
    EXPECT_FLOAT_EQ(f.Alpha(), 1);
    EXPECT_TRUE(f.fader->IsFaded());
    f.fader->ToggleFade();
    f.rig.Seconds(0.4f);
    EXPECT_FLOAT_EQ(f.Alpha(), 0);
    EXPECT_FALSE(f.fader->IsFaded());
}

TEST(ScreenFrameworkTest, AFadeSequenceWithDelayHoldsTheCoverThenUncovers) {
    FaderRig f;
    f.fader->SetColor(0.5f);
    EXPECT_EQ(f.image->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    // The cover takes 0.35 s, the hold 1 s and the uncovering 0.35 s, so the checks at 1.3, 1.5
    // and 1.75 s fall in the hold, in the uncovering and after the end at 1.7 s.
    f.fader->ToggleFadeSequenceWithDelay(1);
    f.rig.Seconds(1.3f);
    EXPECT_FLOAT_EQ(f.Alpha(), 1);  // covered until 1.35 s
    f.rig.Seconds(0.2f);
    EXPECT_LT(f.Alpha(), 1);
    EXPECT_GT(f.Alpha(), 0);
    f.rig.Seconds(0.25f);
    EXPECT_FLOAT_EQ(f.Alpha(), 0);  // uncovered 0.35 s later
}

TEST(ScreenFrameworkTest, APanelShowsAtOnceWhenOpenedAndHidesOnlyAfterItsCloseSlide) {
    ScreenRig rig;
    eng::GameObject* holder = rig.Element("Summary");
    eng::GameObject* panel = rig.Element("Panel", holder, false);
    // Starts at ClosePos, so the first slide has the full 1000 units to travel.
    panel->transform().SetLocalPosition({0, -1000, 0});
    auto* toggler = holder->AddComponent<game::ScreenToggler>();
    toggler->ObjectToToggle = panel;
    toggler->OpenPos = {0, 0, 0};
    toggler->ClosePos = {0, -1000, 0};

    toggler->ToggleScreen();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(toggler->GetToggleState());
    rig.Seconds(0.4f);
    EXPECT_GT(panel->transform().localPosition().y, -1000);
    EXPECT_LT(panel->transform().localPosition().y, 0);
    rig.Seconds(0.4f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 0);

    toggler->ToggleScreen();
    // Deactivating at once would cut the slide short, so the panel must stay active until it is
    // back at ClosePos.
    rig.Seconds(0.5f);
    EXPECT_TRUE(panel->activeSelf());  // still sliding out
    rig.Seconds(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(toggler->GetToggleState());
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -1000);
}

TEST(ScreenFrameworkTest, ToggleImageFlipsItsObject) {
    ScreenRig rig;
    eng::GameObject* mark = rig.Element("Off", nullptr, false);
    auto* toggle = rig.Element("Sfx")->AddComponent<game::ToggleImage>();
    toggle->ImageToToggle = mark;
    toggle->ImageToggler();
    EXPECT_TRUE(mark->activeSelf());
    toggle->ImageToggler();
    EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
