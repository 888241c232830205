#pragma once
#include "engine/core/Component.h"

namespace game {

class PersistentStats;

// Shows the coin balance on the text beside it: when shown, and at each "OnCoinUpdateEvent" it is bound to.
class CoinBalanceLabel : public eng::Component {
public:
    // Configured.
    PersistentStats* OverallStats = nullptr;

    void OnEnable() override { UpdateCoinText(); }
    void UpdateCoinText();
};

}  // namespace game
