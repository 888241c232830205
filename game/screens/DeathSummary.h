#pragma once
#include "engine/core/Ref.h"
#include <string_view>

#include "engine/sequence/Sequence.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class Text;
}

namespace game {

class GameStats;
class PersistentStats;
class RunBanker;

// The end of a run: banks it when it opens, shows its score and offers restart, quit and the shop (which
// may open over it).
class DeathSummary : public ScreenOverlay {
public:
    // Configured.
    GameStats* GameStats_ = nullptr;
    PersistentStats* OverallStats = nullptr;
    eng::Ref<eng::Text> totalScoreText;
    eng::Ref<eng::Text> distanceText;
    eng::Ref<eng::Text> coinsText;
    eng::Ref<eng::Text> bossesKilledText;
    // Banks the run once, whichever screen ends it; without one the coins go straight onto the balance.
    eng::Ref<RunBanker> runBanker;

    bool ShouldBeEnabled(std::string_view screenTag) const override;
    void OnEnable() override;

    void ShowPlayerScore();
    void ToggleDeathSummary();
    void OpenShop();
    void RestartGame();
    void QuitGame();
    void PlayUIAudio();

private:
    eng::Sequence LeaveAfterFade(bool quit);
    bool leaving = false;
};

// The score labels' factor form: "120 x 10".
void WriteScoreTimes(eng::Text* label, int value, int weight);
// Adds the run's coins to the balance through the banker when there is one (at most once per run).
void BankRunCoins(GameStats* stats, RunBanker* banker);
// Raises "OnPlaySFXEvent" with the layer of the element the last press selected (the button just pressed).
void PlaySelectedUIAudio(eng::Component& screen, EventManager* events);

}  // namespace game
