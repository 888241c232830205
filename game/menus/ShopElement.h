#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace game {

class ItemData;
class Shop;

// One row of the shop: an item's name with its level, description, icon, level bars, price and the one
// action button that buys, upgrades or wears it.
class ShopElement : public eng::Component {
public:
    static constexpr int MAX_LABEL_FONT_SIZE = 25;
    static constexpr float SKIN_ICON_W = 45, SKIN_ICON_H = 55, ICON_SIZE = 60;

    // Configured (the row template).
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> elementName, elementDescription, upgradeText, upgradeCostText;
    eng::Ref<eng::GameObject> upgradeBarHolder;
    eng::Sprite* unlitBar = nullptr;
    eng::Sprite* litBar = nullptr;

    // `shop` hears of each press after the item has acted (to save and refresh); it may be null.
    void Initialize(ItemData* data, Shop* shop = nullptr);
    void UpdateUI();
    void UpdateUpgradeBars();
    void UpdateButtonBehavior();
    static std::string SetUpgradeText(const ItemData& data);
    static const char* IntToRoman(int val);
    // The level suffix for this row's item: empty for an equippable item.
    static const char* LevelSuffix(const ItemData& data);

    // Whether a press would change anything: false, saying why, for a price above the balance or an item
    // at its maximum level (a press that buys nothing).
    bool CanPress(std::string& why) const;

    ItemData* item() const { return itemData; }
    eng::Button* button() const { return elementButton; }
    const std::vector<eng::Image*>& bars() const { return upgradeBars; }

private:
    void Pressed();

    std::vector<eng::Image*> upgradeBars;
    bool unlocked = false;
    int upgradeLevel = 0;
    int upgradeCost = 0;
    ItemData* itemData = nullptr;          // a shared asset: lives as long as the application
    eng::Button* elementButton = nullptr;  // in this row's own tree
    Shop* owner = nullptr;                 // the shop that made the row, its parent's owner
    int defaultLabelSize = 0;
    bool equipBound = false;         // the button wears the skin rather than buying
    eng::Button* boundTo = nullptr;  // the button whose responses were replaced by ours
};

}  // namespace game
