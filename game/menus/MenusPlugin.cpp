/*
 * Lets a shop item be bought by name, by finding its row and clicking the row's real button, so
 * the purchase takes the same path as a player's press.
 */
#include "game/menus/MenusPlugin.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopElement.h"
#include "game/progress/ItemData.h"

namespace game {

GamePlugin MenusPlugin() {
    GamePlugin p{"menus"};
    p.buy = [](GameContext& run, const std::string& name, std::string& error) {
        Shop* shop = run.scene.FindObjectOfType<Shop>(true);
        if (!shop) {
            error = "this build has no shop";
            return false;
        }
        shop->SpawnShopElements();  // before the first frame the rows are not made yet
        ShopElement* row = shop->RowFor(name);
        if (!row) {
            error = "no shop item is named '" + name + "'";
            return false;
        }
        // Asked before the click, since the press itself hands back no result: a price of 50
        // against a balance of 30 ends here, with the reason in error.
        if (std::string why; !row->CanPress(why)) {
            error = why;
            return false;
        }
        row->button()->Click();
        return true;
    };
    return p;
}

}  // namespace game
