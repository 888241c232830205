/*
 * Builds a row for each configured item, shows the coin balance and opens and closes the shop
 * panel. The rows are made once and kept in rows_, which layout, lookup and refresh all walk. A
 * press goes from the row's button to its item, and then to RowPressed, which saves before it
 * redraws. Closing raises the shop's event first, then points the camera at the title and slides
 * the panel.
 */
#include "game/menus/Shop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/menus/ShopElement.h"
#include "game/progress/ItemData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/CameraSettings.h"
#include "game/scenery/MenuCameraController.h"
#include "game/screens/DeathSummary.h"
#include "game/screens/ScreenToggler.h"

namespace game {

void Shop::Awake() {
    UpdateCoinText();
}

void Shop::Start() {
    SpawnShopElements();
}

void Shop::UpdateCoinText() {
    // Does nothing when the label or the stats are unset, so callers need no check of their own.
    if (!TotalCoins || !OverallStats) return;
    TotalCoins->SetNumber(OverallStats->GetTotalCoins());
}

void Shop::SpawnShopElements() {
    // Start and a developer purchase can both get here, in either order; the rows of the first
    // call stay, so no item is given a second row.
    if (!rows_.empty()) return;
    rows_.reserve(itemData.size());
    for (ItemData* item : itemData) {
        if (!item) {
            eng::Log::Error("ERROR: Shop : an entry of itemData is not set");
            continue;
        }
        ShopElement* row = GenerateShopElement();
        // The template and the holder are the same for every item, so a failure here would repeat
        // for the next one; the loop ends instead of going on.
        if (!row) return;
        rows_.push_back(row);
        row->Initialize(item, this);
    }
    StackRows();
}

// Places the rows from the top down, negative y being lower. Two rows 100 tall with a spacing of
// 24 land at 0 and -124; y ends at 248, and taking off the last gap makes the holder 224 tall.
// With no rows the max keeps the height at 0 rather than -24. A row without a RectTransform takes
// up no space.
void Shop::StackRows() {
    float y = 0;
    for (ShopElement* row : rows_) {
        auto* rect = row->gameObject()->GetComponent<eng::RectTransform>();
        if (!rect) continue;
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
        y += rect->sizeDelta().y + RowSpacing;
    }
    // The holder is as tall as its rows, so a scroll view over it knows how far it goes.
    if (eng::GameObject* holder = ShopElementHolder)
        if (auto* rect = holder->GetComponent<eng::RectTransform>())
            rect->SetSizeDelta({rect->sizeDelta().x, std::max(y - RowSpacing, 0.0f)});
}

ShopElement* Shop::GenerateShopElement() {
    if (!ShopElementTemplate || !ShopElementHolder || !scene()) {
        eng::Log::Error("ERROR: Shop needs ShopElementTemplate and ShopElementHolder");
        return nullptr;
    }
    eng::GameObject* copy = ShopElementTemplate->Instantiate(*scene(), ShopElementHolder.Get());
    auto* row = copy ? copy->GetComponent<ShopElement>() : nullptr;
    if (!row) eng::Log::Error("ERROR: Shop : the row template has no ShopElement");
    return row;
}

void Shop::SetUpData() {
    UpdateCoinText();
}

void Shop::ToggleShop() {
    // Coins may have been earned since the panel was last shown, so the balance is read again on
    // each toggle.
    UpdateCoinText();
    if (auto* toggler = gameObject()->GetComponent<ScreenToggler>())
        toggler->ToggleScreen();
    else
        eng::Log::Error("ERROR: Shop has no ScreenToggler beside it");
}

bool Shop::IsOpen() const {
    auto* toggler = gameObject()->GetComponent<ScreenToggler>();
    return toggler && toggler->GetToggleState();
}

void Shop::CloseShop() {
    Raise(EventConstants::SHOP_CLOSE_EVENT_NAME);
    if (CurrCamSettings)
        CurrCamSettings->CurrCamDestination = CameraSettings::CamDestination::Title;
    else
        eng::Log::Error("ERROR: Shop has no CurrCamSettings");
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
    ToggleShop();
}

void Shop::OpenOverRun() {
    MenuCameraController* cam = menuCamera;
    if (cam && cam->enabled()) return;  // the title's camera trip opens it on arrival
    // ToggleShop flips the panel, so without this check the event would close a shop that is
    // already open.
    if (!IsOpen()) ToggleShop();
}

void Shop::PlayUIAudio() {
    PlaySelectedUIAudio(*this, GameEventManager);
}

void Shop::RowPressed(ShopElement& /*row*/) {
    if (SaveDataManager* save = saveDataManager)
        save->SavePurchase();
    else
        eng::Log::Error("ERROR: Shop has no saveDataManager: the purchase is not saved");
    // Rows hold copies of their item's state, so each one reads it again; a change that reaches
    // another item, such as which skin is worn, then shows as well.
    for (ShopElement* r : rows_) r->UpdateUI();
    UpdateCoinText();
}

// Compares the asset's name(), not the Name a row displays. The first match wins, and before
// SpawnShopElements has run there is nothing to find.
ShopElement* Shop::RowFor(std::string_view assetName) {
    for (ShopElement* r : rows_)
        if (r->item() && r->item()->name() == assetName) return r;
    return nullptr;
}

ENG_REFLECT {
    eng::Reflect<Shop, ScreenOverlay>("Shop")
        .Field("CurrCamSettings", &Shop::CurrCamSettings)
        .Field("OverallStats", &Shop::OverallStats)
        .Field("TotalCoins", &Shop::TotalCoins)
        .Field("ShopElementHolder", &Shop::ShopElementHolder)
        .Field("ShopElementTemplate", &Shop::ShopElementTemplate)
        .Field("itemData", &Shop::itemData)
        .Field("saveDataManager", &Shop::saveDataManager)
        .Field("menuCamera", &Shop::menuCamera)
        .Field("RowSpacing", &Shop::RowSpacing)
        .Op("UpdateCoinText", &Shop::UpdateCoinText)
        .Op("SpawnShopElements", &Shop::SpawnShopElements)
        .Op("SetUpData", &Shop::SetUpData)
        .Op("ToggleShop", &Shop::ToggleShop)
        .Op("CloseShop", &Shop::CloseShop)
        .Op("OpenOverRun", &Shop::OpenOverRun)
        .Op("PlayUIAudio", &Shop::PlayUIAudio);
}

}  // namespace game
