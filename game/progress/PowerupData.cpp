/*
 * Refreshes a power-up's gameplay values when it is enabled and carries out its purchase. A
 * purchase first passes its checks, which change nothing when they fail, then takes the coins,
 * raises level and price, improves the values through the virtual UpgradePowerupStats and raises
 * the purchase events last.
 */
#include "game/progress/PowerupData.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/progress/PersistentStats.h"

namespace game {

void PowerupData::OnEnable() {
    ItemData::OnEnable();
    UpdatePowerupStats();
}

void PowerupData::PurchaseBehavior() {
    if (IsMaxUpgradeLevel()) return;
    if (!pStats) {
        eng::Log::Error("ERROR: " + name() + " : PurchaseBehavior: pStats is not set");
        return;
    }
    const int32_t cost = UpgradeCost();
    if (pStats->GetTotalCoins() < cost) return;

    // The lowest int32 has no positive counterpart, so negating it would overflow; the largest
    // int32 stands in. The coin event goes out inside this call, before level and price change.
    pStats->UpdateCoins(cost == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                    : -cost);
    if (UpgradeLevel() < std::numeric_limits<int32_t>::max()) SetUpgradeLevel(UpgradeLevel() + 1);
    // Computed from the price just paid: 250 becomes 300, and the next purchase makes it 360.
    SetUpgradeCost(RoundToInt(static_cast<float>(cost) * kPriceRise));
    eng::Log::InfoFormat("%s : NEW UPGRADE COST : %d", name().c_str(), UpgradeCost());
    Unlocked = true;
    UpgradePowerupStats();
    pStats->UnlockedPowerups = true;
    if (pStats->eventManager) {
        pStats->eventManager->RaiseGameEvent(EventConstants::ITEM_PURCHASED_EVENT_NAME);
        pStats->eventManager->RaiseGameEvent(EventConstants::POWERUP_PURCHASED_EVENT_NAME);
    } else {
        eng::Log::Error("ERROR: " + name() + " : PurchaseBehavior: pStats has no eventManager");
    }
}

ENG_REFLECT {
    eng::Reflect<PowerupData, ItemData>("PowerupData")
        .Op("UpdatePowerupStats", &PowerupData::UpdatePowerupStats)
        .Op("UpgradePowerupStats", &PowerupData::UpgradePowerupStats);
}

}  // namespace game
