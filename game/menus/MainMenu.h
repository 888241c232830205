#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PressBeganHandler.h"
#include "game/scenery/CameraSettings.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

// The title: a press anywhere on it starts a run while starting is allowed; the side tab slides out to
// the shop and the settings, and every trip to another menu place turns starting off (or back on).
class MainMenu : public ScreenOverlay, public eng::PressBeganHandler {
public:
    static constexpr float TAB_OPEN_X = -200, TAB_CLOSED_X = 0, TAB_HIDDEN_X = 400;
    static constexpr float DECOR_SHOWN_X = 376, DECOR_HIDDEN_X = 650;

    // Configured.
    CameraSettings* CurrCamSettings = nullptr;
    eng::Ref<eng::GameObject> MainMenuTab, MainMenuTabDecor;
    eng::Ref<eng::GameObject> TapToPlayArea;
    eng::Ref<eng::GameObject> GameTitle;
    eng::Ref<eng::Text> versionNoText;
    eng::Ref<eng::Text> tabHandleText;  // the handle's arrow, pointing the way a press slides the tab
    // Shown only while the tab is out: slid in, the tab would still show them under a notch beside it.
    std::vector<eng::Ref<eng::GameObject>> tabButtons;
    bool TabOpen = false;
    bool TabHidden = false;

    bool ShouldBeEnabled(std::string_view screenTag) const override;
    void OnEnable() override;
    void Start() override;
    void OnPressBegan() override;
    // Space or Return start a run as a press on the title does (a keyboard has no tap).
    void Update() override;

    void StartGame();
    void ResetTab();
    void ToggleCanStart();
    void ToggleCanStart(bool toggleOn) { canStart = toggleOn; }
    bool CanStart() const { return canStart; }
    void OpenMenu();
    void CloseMenu();
    void UpdateCamDestination(CameraSettings::CamDestination dest);
    void TransitionEvent(const char* openEventName, CameraSettings::CamDestination dest, bool isOpening);
    void OpenShop();
    void CloseShop();
    // Bound to "ShopCloseEvent": back on the title from its shop, starting is allowed again and the tab
    // comes back. A shop closed over a run's summary leaves the title alone.
    void ReturnFromShop();
    void OpenSettings();
    void CloseSettings();
    void ToggleGameTitle();
    void ToggleTabPosition();
    void ShowTab();
    void HideTab();
    void ToggleTabVisibility();
    void ToggleTabVisibility(bool show);

private:
    void ShowTabDirection();
    void SlideTab(float x, float seconds);
    void ShowTabButtons(bool shown);
    bool canStart = true;
};

}  // namespace game
