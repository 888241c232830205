#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameStats;
class SaveDataManager;

// Banks a run once, whatever ends it: a death, the death summary, leaving the second chance, or the
// program closing mid-run. Banking adds the run's coins to the balance, hands its results to the best-run
// records, adds it to the lifetime totals and requests a save. A run opens when it starts; only the first
// bank of an open run counts, so two screens that both bank the same run add its coins once.
class RunBanker : public eng::Component {
public:
    // Configured.
    GameStats* gameStats = nullptr;
    eng::Ref<SaveDataManager> saveDataManager;

    // Bound to "StartClickEvent": the run that starts may be banked once.
    void OpenRun() { runOpen = true; }
    // Banks the open run. False, doing nothing, when no run is open (none started, or already banked).
    bool BankRun();
    bool IsRunOpen() const { return runOpen; }

    // A run still going when the program closes is banked and written now, not lost.
    void OnApplicationQuit() override;

private:
    bool runOpen = false;
};

}  // namespace game
