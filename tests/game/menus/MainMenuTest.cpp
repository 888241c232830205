/*
 * Drives the main menu with simulated keys, direct calls and passing frames, and checks which
 * events it raises and what state it is in when it raises them. The fixture wires the menu fully
 * before activating it and then runs one frame, so each test starts from a live menu. Events are
 * counted through the rig, while Listen adds a further listener where a test must look at the menu
 * during an event rather than after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/ProgrammaticInputSource.h"
#include "game/menus/MainMenu.h"
#include "game/scenery/CameraSettings.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

namespace ev = game::EventConstants;
using Dest = game::CameraSettings::CamDestination;

struct MainMenuTest : ::testing::Test, screenkit::ScreenRig {
    game::MainMenu* menu = nullptr;
    game::CameraSettings* places = nullptr;
    eng::GameObject* title = nullptr;
    eng::ProgrammaticInputSource* keys = &eng::ProgrammaticInputSource::Install(scene);

    MainMenuTest() {
        places = assets.Create<game::CameraSettings>("MenuCameraSettings");
        eng::GameObject* o = Element("MainMenu", nullptr, false);
        title = Element("GameTitle", o);
        menu = o->AddComponent<game::MainMenu>();
        menu->GameEventManager = events;
        menu->CurrCamSettings = places;
        menu->MainMenuTab = Element("MainMenuTab", o);
        menu->MainMenuTabDecor = Element("MainMenuTabDecor", o);
        menu->GameTitle = title;
        o->SetActive(true);
        Frames(1);
    }
    // One more listener on an event, answered after the rig's own.
    void Listen(const char* name, std::function<void()> response) {
        for (game::GameEvent* e : events->gameEvents) {
            if (e->name() != name) continue;
            eng::GameObject* o = scene.CreateObject(std::string("Also ") + name);
            // Switched off while it is wired, so that Event and Response are already set when the
            // listener becomes active.
            o->SetActive(false);
            auto* l = o->AddComponent<game::GameEventListener>();
            l->Event = e;
            l->Response.Add(std::move(response));
            o->SetActive(true);
            return;
        }
        // A fatal failure returns only from this function, so the calling test still carries on.
        FAIL() << "no event " << name;
    }
    // Holds the key for one frame and leaves it up for another. Without the second frame, two
    // calls with the same key would look like one long hold.
    void KeyFrame(eng::Key key) {
        keys->SetKey(key, true);
        Frames(1);
        keys->SetKey(key, false);
        Frames(1);
    }
};

TEST_F(MainMenuTest, APressOrItsKeysStartARunOnlyWhileStartingIsAllowed) {
    enum class Press { Tap, Space, Return };
    for (bool allowed : {true, false}) {
        menu->ToggleCanStart(allowed);
        for (Press press : {Press::Tap, Press::Space, Press::Return}) {
            // The count runs on through all six passes, so each pass compares with the value just
            // before its own press.
            const int before = Count(ev::START_CLICK_EVENT_NAME);
            if (press == Press::Tap)
                menu->OnPressBegan();
            else
                KeyFrame(press == Press::Space ? eng::Key::Space : eng::Key::Return);
            EXPECT_EQ(Count(ev::START_CLICK_EVENT_NAME), before + (allowed ? 1 : 0))
                << "allowed " << allowed << ", press " << static_cast<int>(press);
        }
    }
}

TEST_F(MainMenuTest, ToggleCanStartFlipsAndSaysSo) {
    eng::LogCapture log;
    // Without an argument the flag is flipped. False after the first call also shows that a new
    // menu allows starting.
    menu->ToggleCanStart();
    EXPECT_FALSE(menu->CanStart());
    menu->ToggleCanStart();
    EXPECT_TRUE(menu->CanStart());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "CAN START: False");
    EXPECT_EQ(log.Lines()[1].text, "CAN START: True");
}

// Whoever answers a trip's events finds the trip already under way: starting is off by the time the
// screen's open event is raised, and the camera's place is set by the time it is told to move.
TEST_F(MainMenuTest, ATripToTheSettingsAndBackSetsEachEffectBeforeItsEvent) {
    struct Seen {
        bool canStart;
        Dest place;
    };
    std::vector<std::pair<std::string, Seen>> seen;
    // Each callback copies its own name but reads the menu and the camera settings when it runs,
    // so it records their state at the moment of the event. Reading them after the trip would not
    // show the order.
    for (const char* name :
         {ev::SETTINGS_OPEN_EVENT_NAME, ev::SETTINGS_CLOSE_EVENT_NAME, ev::CAMERA_MOVED_EVENT_NAME})
        Listen(name, [&, name] { seen.push_back({name, {menu->CanStart(), places->CurrCamDestination}}); });

    struct Leg {
        void (game::MainMenu::*trip)();
        const char* event;
        bool canStart;
        Dest place;
        bool tabHidden, titleShown;
    };
    const Leg legs[] = {
        {&game::MainMenu::OpenSettings, ev::SETTINGS_OPEN_EVENT_NAME, false, Dest::Settings, true, false},
        {&game::MainMenu::CloseSettings, ev::SETTINGS_CLOSE_EVENT_NAME, true, Dest::Title, false, true}};
    // Both legs use one menu, so the closing trip starts from the state the opening one left.
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.event);
        seen.clear();
        (menu->*leg.trip)();
        // The fatal form keeps the two reads by index below within bounds.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].first, leg.event);
        EXPECT_EQ(seen[0].second.canStart, leg.canStart);
        EXPECT_EQ(seen[1].first, ev::CAMERA_MOVED_EVENT_NAME);
        EXPECT_EQ(seen[1].second.place, leg.place);
        EXPECT_EQ(menu->TabHidden, leg.tabHidden);
        EXPECT_EQ(title->activeSelf(), leg.titleShown);
    }
}

// The tab slides out and back in; hidden, it goes past the edge and its balance is switched off there.
TEST_F(MainMenuTest, TheTabSlidesToItsPlaces) {
    eng::GameObject* tab = menu->MainMenuTab;
    eng::GameObject* decor = menu->MainMenuTabDecor;
    auto x = [](eng::GameObject* o) { return o->transform().localPosition().x; };
    menu->ToggleTabPosition();
    // Positions are read only once the slide has had time to end: half a second for a toggle, a
    // full one for hiding or showing.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(x(tab), game::MainMenu::TAB_OPEN_X);
    menu->ToggleTabPosition();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(x(tab), game::MainMenu::TAB_CLOSED_X);
    menu->HideTab();
    Seconds(1);
    EXPECT_FLOAT_EQ(x(tab), game::MainMenu::TAB_HIDDEN_X);
    EXPECT_FLOAT_EQ(x(decor), game::MainMenu::DECOR_HIDDEN_X);
    EXPECT_FALSE(decor->activeSelf());
    menu->ShowTab();
    Seconds(1);
    EXPECT_FLOAT_EQ(x(tab), game::MainMenu::TAB_CLOSED_X);
    EXPECT_FLOAT_EQ(x(decor), game::MainMenu::DECOR_SHOWN_X);
    EXPECT_TRUE(decor->activeSelf());
}

}  // namespace
