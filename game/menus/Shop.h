#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class GameObject;
class Template;
class Text;
}  // namespace eng

namespace game {

class CameraSettings;
class ItemData;
class MenuCameraController;
class PersistentStats;
class SaveDataManager;
class ShopElement;

// Where coins become upgrades and skins: one row per item, made from the row template when the shop
// first starts, and the balance. Every press is saved at once, balance and items in one write.
class Shop : public ScreenOverlay {
public:
    // Configured.
    CameraSettings* CurrCamSettings = nullptr;
    PersistentStats* OverallStats = nullptr;
    eng::Ref<eng::Text> TotalCoins;
    eng::Ref<eng::GameObject> ShopElementHolder;
    eng::Template* ShopElementTemplate = nullptr;
    std::vector<ItemData*> itemData;
    eng::Ref<SaveDataManager> saveDataManager;
    // The menu camera: while it is off (a run holds the camera) the shop opens where it is.
    eng::Ref<MenuCameraController> menuCamera;
    float RowSpacing = 24;  // canvas units between rows, which stack down from the holder's top

    void Awake() override;
    void Start() override;

    void UpdateCoinText();
    // Makes the rows once; later calls keep the rows there are.
    void SpawnShopElements();
    ShopElement* GenerateShopElement();
    void SetUpData();
    void ToggleShop();
    void CloseShop();
    // Bound to "ShopOpenEvent": from the death summary the shop slides in over it at once; from the
    // title the camera's arrival opens it.
    void OpenOverRun();
    void PlayUIAudio();
    bool IsOpen() const;

    // A row's button acted: the purchase is saved and every row and the balance show the new state.
    void RowPressed(ShopElement& row);
    // The row of the item whose asset is named `assetName`, or null.
    ShopElement* RowFor(std::string_view assetName);
    const std::vector<ShopElement*>& rows() const { return rows_; }

private:
    void StackRows();

    std::vector<ShopElement*> rows_;  // children of ShopElementHolder, alive as long as the shop
};

}  // namespace game
