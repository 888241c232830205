/*
 * Runs the title screen: a press or key raises the start events, and the shop and settings buttons
 * lead to other screens. Leaving for one of those changes several things together: whether a press
 * may start a run, the side tab, the game title and the camera's destination. Much of that state
 * is flipped, not set, so each opening needs its matching close or return. Tab movement goes
 * through SlideTab, which also decides when the tab's buttons are active.
 */
#include "game/menus/MainMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/player/RunStarter.h"
#include "game/screens/UIConstants.h"

namespace game {

namespace {

// Ends any tween already on the object, so two slides do not pull it to different places. Only x
// is chosen: y is kept and z becomes 0. Without an object the returned handle is empty, which
// callers test before adding a completion.
eng::TweenHandle SlideX(eng::GameObject* object, float x, float seconds) {
    if (!object) return {};
    eng::Tween::Kill(object);
    return eng::Tween::MoveLocal(object->transform(), {x, object->transform().localPosition().y, 0}, seconds);
}

}  // namespace

// The menu also counts as enabled on the settings, shop, credits and tutorial screens, which are
// entered with its title and tab in a changed state that has to last until the return.
bool MainMenu::ShouldBeEnabled(std::string_view screenTag) const {
    return ScreenOverlay::ShouldBeEnabled(screenTag) || screenTag == UIConstants::SETTINGS_SCREEN_TAG ||
           screenTag == UIConstants::SHOP_SCREEN_TAG || screenTag == UIConstants::CREDITS_SCREEN_TAG ||
           screenTag == UIConstants::TUTORIAL_SCREEN_TAG;
}

void MainMenu::OnEnable() {
    ResetTab();
    // Matches the closed state ResetTab has just set. Neither call moves the tab itself.
    ShowTabButtons(false);
    if (versionNoText) versionNoText->SetText(std::string("v") + eng::Platform::VersionText());
}

void MainMenu::OnPressBegan() {
    // The one gate for taps and keys alike; it is shut while the shop or settings are open.
    if (!canStart) return;
    StartGame();
    RaiseWithLayer(EventConstants::PLAY_SFX_EVENT_NAME, TapToPlayArea ? TapToPlayArea->layer() : 0);
    Raise(EventConstants::MUSIC_CHANGE_EVENT_NAME);
}

void MainMenu::Start() {
    // With a title in the scene, the first run starts here; the run starter only restarts after a death.
    if (RunStarter* starter = scene() ? scene()->FindObjectOfType<RunStarter>() : nullptr)
        starter->titleStarts = true;
}

void MainMenu::Update() {
    using eng::Input;
    // Keys take the same path as a tap, so canStart holds for them too.
    if (Input::GetKeyDown(eng::Key::Space) || Input::GetKeyDown(eng::Key::Return)) OnPressBegan();
}

void MainMenu::StartGame() {
    Raise(EventConstants::START_CLICK_EVENT_NAME);
}

void MainMenu::ToggleCanStart() {
    canStart = !canStart;
    eng::Log::Info(std::string("CAN START: ") + (canStart ? "True" : "False"));
}

void MainMenu::OpenMenu() {
    Raise(EventConstants::MENU_OPEN_EVENT_NAME);
}

void MainMenu::CloseMenu() {
    Raise(EventConstants::MENU_CLOSE_EVENT_NAME);
}

// The destination is written before the event, so listeners that read the settings see the new
// one. Without settings an error is logged and the event is still raised.
void MainMenu::UpdateCamDestination(CameraSettings::CamDestination dest) {
    if (CurrCamSettings)
        CurrCamSettings->CurrCamDestination = dest;
    else
        eng::Log::Error("ERROR: MainMenu has no CurrCamSettings");
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
}

// Shared by opening and closing. Opening from an open tab flips TabOpen to false and TabHidden to
// true; closing skips the position step, so TabOpen stays false and the tab comes back at its
// closed place.
void MainMenu::TransitionEvent(const char* openEventName, CameraSettings::CamDestination dest,
                               bool isOpening) {
    ToggleCanStart();
    Raise(openEventName);
    if (isOpening) ToggleTabPosition();
    // On opening, this slide replaces the one ToggleTabPosition has just begun, so the tab heads
    // straight for its hidden place.
    ToggleTabVisibility();
    UpdateCamDestination(dest);
}

void MainMenu::OpenShop() {
    TransitionEvent(EventConstants::SHOP_OPEN_EVENT_NAME, CameraSettings::CamDestination::Shop, true);
    ToggleGameTitle();
}

// Restores the title only; canStart and the tab are put back by ReturnFromShop.
void MainMenu::CloseShop() {
    ToggleGameTitle();
}

void MainMenu::ReturnFromShop() {
    // An inactive menu ignores the return; otherwise the flip in CloseShop would change the title
    // without a shop visit to undo.
    if (!gameObject()->activeInHierarchy()) return;
    CloseShop();
    ToggleCanStart(true);
    ShowTab();
}

void MainMenu::OpenSettings() {
    TransitionEvent(EventConstants::SETTINGS_OPEN_EVENT_NAME, CameraSettings::CamDestination::Settings, true);
    ToggleGameTitle();
}

void MainMenu::CloseSettings() {
    TransitionEvent(EventConstants::SETTINGS_CLOSE_EVENT_NAME, CameraSettings::CamDestination::Title, false);
    ToggleGameTitle();
}

void MainMenu::ToggleGameTitle() {
    if (GameTitle) GameTitle->SetActive(!GameTitle->activeSelf());
}

// Changes the flag and the handle's arrow but does not slide the tab.
void MainMenu::ResetTab() {
    TabOpen = false;
    ShowTabDirection();
}

void MainMenu::ToggleTabPosition() {
    // The target is chosen from the old TabOpen, so the slide has to come before the flip.
    SlideTab(TabOpen ? TAB_CLOSED_X : TAB_OPEN_X, 0.25f);
    TabOpen = !TabOpen;
    ShowTabDirection();
}

// Buttons are switched on before the tab slides out and off only once it has slid in, so they stay
// visible while moving. The exact float comparison works because callers pass the TAB_OPEN_X
// constant itself.
void MainMenu::SlideTab(float x, float seconds) {
    const bool out = x == TAB_OPEN_X;
    if (out) ShowTabButtons(true);
    eng::TweenHandle slide = SlideX(MainMenuTab, x, seconds);
    if (out || !slide) return;
    eng::Ref<MainMenu> self = this;
    slide.OnComplete([self] {
        // Checked when the slide ends: the menu may be gone by then, or the tab opened again, and
        // in that case the buttons must stay on.
        if (MainMenu* menu = self.Get(); menu && !menu->TabOpen) menu->ShowTabButtons(false);
    });
}

void MainMenu::ShowTabButtons(bool shown) {
    for (const eng::Ref<eng::GameObject>& button : tabButtons)
        if (button) button->SetActive(shown);
}

void MainMenu::ShowTabDirection() {
    if (tabHandleText) tabHandleText->SetText(TabOpen ? ">" : "<");
}

void MainMenu::ShowTab() {
    // HideTab leaves the decor inactive, so it is switched on before it slides back.
    if (MainMenuTabDecor) MainMenuTabDecor->SetActive(true);
    SlideX(MainMenuTabDecor, DECOR_SHOWN_X, 0.15f);
    SlideTab(TAB_CLOSED_X, 0.25f);
    TabHidden = false;
}

void MainMenu::HideTab() {
    // Slid just past the interface's edge, the balance would still show under a notch beyond it: once
    // there it is switched off.
    eng::Ref<eng::GameObject> decor = MainMenuTabDecor;
    // The completion holds a reference to the decor alone, so it does not depend on the menu still
    // being there.
    if (eng::TweenHandle slide = SlideX(decor.Get(), DECOR_HIDDEN_X, 0.5f))
        slide.OnComplete([decor] {
            if (decor) decor->SetActive(false);
        });
    SlideTab(TAB_HIDDEN_X, 0.25f);
    TabHidden = true;
}

void MainMenu::ToggleTabVisibility() {
    if (TabHidden)
        ShowTab();
    else
        HideTab();
}

// Asks for a definite state, so repeating a call ends in the same place, unlike the flip above.
void MainMenu::ToggleTabVisibility(bool show) {
    if (show)
        ShowTab();
    else
        HideTab();
}

// Both toggles with a bool form are registered twice under one name, with eng::Overload picking
// the member meant by each entry.
ENG_REFLECT {
    eng::Reflect<MainMenu, ScreenOverlay>("MainMenu")
        .Field("CurrCamSettings", &MainMenu::CurrCamSettings)
        .Field("MainMenuTab", &MainMenu::MainMenuTab)
        .Field("MainMenuTabDecor", &MainMenu::MainMenuTabDecor)
        .Field("tabHandleText", &MainMenu::tabHandleText)
        .Field("tabButtons", &MainMenu::tabButtons)
        .Field("TapToPlayArea", &MainMenu::TapToPlayArea)
        .Field("GameTitle", &MainMenu::GameTitle)
        .Field("versionNoText", &MainMenu::versionNoText)
        .Field("TabOpen", &MainMenu::TabOpen)
        .Field("TabHidden", &MainMenu::TabHidden)
        .Op("StartGame", &MainMenu::StartGame)
        .Op("ResetTab", &MainMenu::ResetTab)
        .Op("ToggleCanStart", eng::Overload<>(&MainMenu::ToggleCanStart))
        .Op("ToggleCanStart", eng::Overload<bool>(&MainMenu::ToggleCanStart))
        .Op("OpenMenu", &MainMenu::OpenMenu)
        .Op("CloseMenu", &MainMenu::CloseMenu)
        .Op("UpdateCamDestination", &MainMenu::UpdateCamDestination)
        .Op("OpenShop", &MainMenu::OpenShop)
        .Op("CloseShop", &MainMenu::CloseShop)
        .Op("ReturnFromShop", &MainMenu::ReturnFromShop)
        .Op("OpenSettings", &MainMenu::OpenSettings)
        .Op("CloseSettings", &MainMenu::CloseSettings)
        .Op("ToggleGameTitle", &MainMenu::ToggleGameTitle)
        .Op("ToggleTabPosition", &MainMenu::ToggleTabPosition)
        .Op("ShowTab", &MainMenu::ShowTab)
        .Op("HideTab", &MainMenu::HideTab)
        .Op("ToggleTabVisibility", eng::Overload<>(&MainMenu::ToggleTabVisibility))
        .Op("ToggleTabVisibility", eng::Overload<bool>(&MainMenu::ToggleTabVisibility));
}

}  // namespace game
