/*
 * Copies the total coins from OverallStats into the Text on the same object.
 */
#include "game/menus/CoinBalanceLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/progress/PersistentStats.h"

namespace game {

// Looks the Text up at each call instead of keeping it. If it or OverallStats is missing, the
// label logs an error and leaves the shown number alone.
void CoinBalanceLabel::UpdateCoinText() {
    auto* label = gameObject()->GetComponent<eng::Text>();
    if (!label || !OverallStats) {
        eng::Log::Error("ERROR: CoinBalanceLabel needs a Text beside it and OverallStats");
        return;
    }
    label->SetNumber(OverallStats->GetTotalCoins());
}

ENG_REFLECT {
    eng::Reflect<CoinBalanceLabel>("CoinBalanceLabel")
        .Field("OverallStats", &CoinBalanceLabel::OverallStats)
        .Op("UpdateCoinText", &CoinBalanceLabel::UpdateCoinText);
}

}  // namespace game
