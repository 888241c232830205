/*
 * Shows one shop item as a row and turns presses on its button into equipping or buying.
 * Initialize ties the row to its item and finds the button and the bars; UpdateUI then copies the
 * item's state into the row and goes on to the bars and the button. A press lets the item act
 * first and then tells the shop, whose refresh comes back into UpdateUI while the click is still
 * running.
 */
#include "game/menus/ShopElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioSFXEvents.h"
#include "game/menus/Shop.h"
#include "game/progress/ItemData.h"
#include "game/progress/PersistentStats.h"

namespace game {

namespace {

// Searches depth first: the object itself, then each child's whole subtree in order. In a row with
// several buttons the earliest in the tree becomes the action button.
eng::Button* FirstButton(eng::GameObject& object) {
    if (auto* b = object.GetComponent<eng::Button>()) return b;
    for (size_t i = 0; i < object.childCount(); ++i)
        if (eng::Button* b = FirstButton(*object.child(i))) return b;
    return nullptr;
}

}  // namespace

const char* ShopElement::IntToRoman(int val) {
    switch (val) {
        case 0:
            return "";
        case 1:
            return "I";
        case 2:
            return "II";
        case 3:
            return "III";
        case 4:
            return "IV";
        case 5:
            return "V";
        // Negative levels and those above 5 have no numeral here, so an item with more levels
        // needs more cases.
        default:
            return "Oops";
    }
}

const char* ShopElement::LevelSuffix(const ItemData& data) {
    return data.IsEquippable() ? "" : IntToRoman(data.UpgradeLevel());
}

// The order of the tests matters: an unlocked equippable item is answered first, so it reads Equip
// or Unequip even at its maximum level. After that MAX comes before Upgrade and Unlock.
std::string ShopElement::SetUpgradeText(const ItemData& data) {
    if (data.IsEquippable() && data.Unlocked) return data.IsEquipped ? "Unequip" : "Equip";
    if (data.IsMaxUpgradeLevel()) return "MAX";
    return data.Unlocked ? "Upgrade" : "Unlock";
}

void ShopElement::Initialize(ItemData* data, Shop* shop) {
    itemData = data;
    owner = shop;
    elementButton = FirstButton(*gameObject());
    // Emptied first, so that a second Initialize does not list the same bars twice.
    upgradeBars.clear();
    if (eng::GameObject* holder = upgradeBarHolder)
        for (size_t i = 0; i < holder->childCount(); ++i)
            if (auto* bar = holder->child(i)->GetComponent<eng::Image>()) upgradeBars.push_back(bar);
    // The label's own size is remembered once, before UpdateUI can set it to MAX_LABEL_FONT_SIZE.
    // Read again on a later call, that 25 could be mistaken for the normal size.
    if (upgradeText && defaultLabelSize == 0) defaultLabelSize = upgradeText->fontSize;
    UpdateUI();
}

void ShopElement::UpdateUI() {
    if (!itemData) {
        eng::Log::Error("ERROR: ShopElement has no item to show");
        return;
    }
    const ItemData& item = *itemData;
    unlocked = item.Unlocked;
    upgradeLevel = item.UpgradeLevel();
    upgradeCost = item.UpgradeCost();
    const bool atMax = item.IsMaxUpgradeLevel();
    // An upgrade named Shield at level 2 reads "Shield II"; for an equippable item the suffix is
    // empty and just the space follows the name.
    if (elementName) elementName->SetText(item.Name + " " + LevelSuffix(item));
    if (elementDescription) elementDescription->SetText(item.Description);
    if (eng::Text* label = upgradeText) {
        label->SetText(SetUpgradeText(item));
        if (atMax) {
            label->alignment = eng::TextAnchor::MiddleCenter;
            label->fontSize = MAX_LABEL_FONT_SIZE;
        } else {
            label->alignment = eng::TextAnchor::UpperCenter;
            label->fontSize = defaultLabelSize > 0 ? defaultLabelSize : label->fontSize;
        }
    }
    if (eng::Text* price = upgradeCostText) {
        if (atMax)
            price->SetText("");
        else
            price->SetNumber(upgradeCost);
        // The badge is whatever object holds the price label, so at the maximum level the whole
        // parent is hidden, not just the number. A new parent for the label would be hidden in its
        // place.
        if (eng::GameObject* badge = price->gameObject()->parent()) badge->SetActive(!atMax);
    }
    if (eng::Image* image = icon) {
        image->SetSprite(item.itemSprite);
        if (auto* r = image->gameObject()->GetComponent<eng::RectTransform>())
            r->SetSizeDelta(item.IsEquippable() ? eng::Vec2{SKIN_ICON_W, SKIN_ICON_H}
                                                : eng::Vec2{ICON_SIZE, ICON_SIZE});
    }
    UpdateUpgradeBars();
    UpdateButtonBehavior();
}

// Unlights every bar and then lights the first upgradeLevel of them, so a lower level shows
// correctly too. With 5 bars, level 3 lights bars 0 to 2, level 7 lights all five, and a negative
// level counts as 0.
void ShopElement::UpdateUpgradeBars() {
    for (eng::Image* bar : upgradeBars) bar->SetSprite(unlitBar);
    const size_t lit = upgradeLevel < 0 ? 0 : static_cast<size_t>(upgradeLevel);
    for (size_t i = 0; i < upgradeBars.size() && i < lit; ++i) upgradeBars[i]->SetSprite(litBar);
}

void ShopElement::UpdateButtonBehavior() {
    if (!elementButton) {
        eng::Log::Error("ERROR: ShopElement has no button in its row");
        return;
    }
    if (!itemData) return;
    // An equippable item has to be unlocked first; until then its button still buys. This is
    // worked out on each refresh, ahead of the early return below, so the installed response
    // follows the item's current state.
    equipBound = itemData->IsEquippable() && itemData->Unlocked;
    if (equipBound) eng::Log::Info("ShopElement : " + itemData->Name + " : the button wears the skin");
    // One response that reads the binding when it runs: a press refreshes the rows from inside its own
    // click, and replacing the response there would destroy the call being made.
    if (boundTo == elementButton) return;
    elementButton->onClick.Clear();
    elementButton->onClick.Add([this] { Pressed(); });
    boundTo = elementButton;
}

bool ShopElement::CanPress(std::string& why) const {
    if (!itemData || !elementButton) {
        why = "the row shows no item";
        return false;
    }
    const ItemData& item = *itemData;
    // For an unlocked equippable item the press changes what is worn, so neither the level nor the
    // price is looked at.
    if (item.IsEquippable() && item.Unlocked) return true;
    if (item.IsMaxUpgradeLevel()) {
        why = item.Name + " is at its highest level already";
        return false;
    }
    // Missing stats count as a balance of 0, which refuses any positive price. A balance equal to
    // the price is enough: 50 coins pass for a cost of 50.
    const int balance = item.pStats ? item.pStats->GetTotalCoins() : 0;
    if (balance < item.UpgradeCost()) {
        why = item.Name + " costs " + std::to_string(item.UpgradeCost()) + " coins and the balance is " +
              std::to_string(balance);
        return false;
    }
    return true;
}

// The item acts before the shop is told, because RowPressed saves and redraws the state the item
// has by then. equipBound dates from the last refresh, so the press that unlocks a skin buys it,
// and the refresh after it makes the next press equip.
void ShopElement::Pressed() {
    if (!itemData) return;
    if (equipBound)
        itemData->EquipBehavior();
    else
        itemData->PurchaseBehavior();
    if (owner) owner->RowPressed(*this);
    // The button's own responses were replaced by the item's, so the click sound is played here.
    if (auto* sfx = gameObject()->GetComponent<AudioSFXEvents>()) sfx->PlayUIAudioEvent();
}

ENG_REFLECT {
    eng::Reflect<ShopElement>("ShopElement")
        .Field("icon", &ShopElement::icon)
        .Field("elementName", &ShopElement::elementName)
        .Field("elementDescription", &ShopElement::elementDescription)
        .Field("upgradeText", &ShopElement::upgradeText)
        .Field("upgradeCostText", &ShopElement::upgradeCostText)
        .Field("upgradeBarHolder", &ShopElement::upgradeBarHolder)
        .Field("unlitBar", &ShopElement::unlitBar)
        .Field("litBar", &ShopElement::litBar)
        .Op("UpdateUI", &ShopElement::UpdateUI);
}

}  // namespace game
