/*
 * Closes a run: coins are banked as the panel is enabled, and ShowPlayerScore, which needs its own
 * call, fills the labels from GameStats and passes the same numbers to OverallStats. Restart and
 * quit share one sequence that waits out the fade before raising its event, and the leaving flag
 * lets only one of them start each time the panel opens. The free functions for banking and button
 * sounds also serve the DeathChance screen.
 */
#include "game/screens/DeathSummary.h"

#include <array>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerConstants.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/RunBanker.h"
#include "game/screens/ScreenFader.h"
#include "game/screens/ScreenToggler.h"
#include "game/screens/UIConstants.h"

namespace game {

void WriteScoreTimes(eng::Text* label, int value, int weight) {
    if (!label) return;
    // Formats on the stack without building a string. The longest case is two ints of 11
    // characters, such as -2147483648, plus 3 separators: 25 characters, well within 48.
    char buf[48];
    char* p = std::to_chars(buf, buf + 20, value).ptr;
    *p++ = ' ';
    *p++ = 'x';
    *p++ = ' ';
    p = std::to_chars(p, buf + sizeof buf, weight).ptr;
    // The length is passed explicitly because to_chars writes no terminating zero.
    label->SetText({buf, static_cast<size_t>(p - buf)});
}

void BankRunCoins(GameStats* stats, RunBanker* banker) {
    // The banker takes precedence, and the return keeps the two paths apart so the same coins are
    // not added by both.
    if (banker) {
        banker->BankRun();
        return;
    }
    if (stats) stats->UpdatePersistentStats();
}

void PlaySelectedUIAudio(eng::Component& screen, EventManager* events) {
    eng::GameObject* selected = nullptr;
    if (auto* ui = screen.scene() ? screen.scene()->FindService<eng::UiService>() : nullptr)
        selected = ui->selected();
    // A screen without a scene, a scene without a UiService and a service with nothing selected
    // all arrive here as null.
    if (!selected) {
        eng::Log::Info(std::string(screen.TypeName()) + " : no interface element is selected; no sound.");
        return;
    }
    if (events) events->RaiseGameEvent(EventConstants::PLAY_SFX_EVENT_NAME, selected->layer());
}

bool DeathSummary::ShouldBeEnabled(std::string_view screenTag) const {
    // Accepting the shop's tag too means this panel still counts as wanted when the shop opens
    // over it.
    return ScreenOverlay::ShouldBeEnabled(screenTag) || screenTag == UIConstants::SHOP_SCREEN_TAG;
}

void DeathSummary::OnEnable() {
    // This is the only place the flag is cleared, so a panel opened again after a restart can be
    // left again.
    leaving = false;
    // The panel can be enabled more than once in a run, for instance by toggling it, so banking
    // only once depends on the banker.
    BankRunCoins(GameStats_, runBanker);
}

void DeathSummary::ShowPlayerScore() {
    eng::Log::Info("DeathSummary : Gathering and displaying Run Score");
    if (!GameStats_) {
        eng::Log::Error("ERROR: DeathSummary has no GameStats.");
        return;
    }
    const int coins = GameStats_->GetCoins(), distance = GameStats_->GetDistance();
    const int bosses = GameStats_->GetBossKills();
    const int score = GameStats_->CalculateScore();
    if (totalScoreText) totalScoreText->SetNumber(score);
    WriteScoreTimes(distanceText, distance, PlayerConstants::DISTANCE_SCORE_VALUE);
    WriteScoreTimes(coinsText, coins, PlayerConstants::COINS_SCORE_VALUE);
    WriteScoreTimes(bossesKilledText, bosses, PlayerConstants::BOSSES_KILLED_SCORE_VALUE);
    if (OverallStats) {
        // These are bare ints told apart only by position: score, distance, coins, bosses.
        // Changing the order here would need the same change in SetScoreVariables.
        const std::array<int, 4> values{score, distance, coins, bosses};
        OverallStats->SetScoreVariables(values);
    }
}

void DeathSummary::ToggleDeathSummary() {
    eng::Log::Info("DeathSummary : toggling the summary panel");
    // The toggler is looked up on this panel's own object, not on its children.
    if (auto* toggler = gameObject()->GetComponent<ScreenToggler>())
        toggler->ToggleScreen();
    else
        eng::Log::Error("ERROR: DeathSummary has no ScreenToggler beside it.");
}

void DeathSummary::OpenShop() {
    Raise(EventConstants::SHOP_OPEN_EVENT_NAME);
}

eng::Sequence DeathSummary::LeaveAfterFade(bool quit) {
    // Counts real seconds, so a stopped or slowed game clock does not hold up the exit. The fade
    // itself is not started here; this only waits for as long as it lasts.
    co_await eng::WaitRealSeconds{ScreenFader::FadeDuration};
    if (quit) {
        Raise(EventConstants::QUIT_CLICK_EVENT_NAME);
        // Only quitting asks for a music change, and it does so after the quit event.
        Raise(EventConstants::MUSIC_CHANGE_EVENT_NAME);
    } else {
        Raise(EventConstants::RESTART_CLICK_EVENT_NAME);
    }
}

void DeathSummary::RestartGame() {
    // A second press during the wait is ignored, and so is a press on quit, since both methods
    // test the same flag. The first choice wins.
    if (leaving) return;
    leaving = true;
    StartSequence(LeaveAfterFade(false));
}

void DeathSummary::QuitGame() {
    if (leaving) return;
    leaving = true;
    StartSequence(LeaveAfterFade(true));
}

void DeathSummary::PlayUIAudio() {
    PlaySelectedUIAudio(*this, GameEventManager);
}

ENG_REFLECT {
    eng::Reflect<DeathSummary, ScreenOverlay>("DeathSummary")
        .Field("GameStats", &DeathSummary::GameStats_)
        .Field("OverallStats", &DeathSummary::OverallStats)
        .Field("totalScoreText", &DeathSummary::totalScoreText)
        .Field("distanceText", &DeathSummary::distanceText)
        .Field("coinsText", &DeathSummary::coinsText)
        .Field("bossesKilledText", &DeathSummary::bossesKilledText)
        .Field("runBanker", &DeathSummary::runBanker)
        .Op("ShowPlayerScore", &DeathSummary::ShowPlayerScore)
        .Op("ToggleDeathSummary", &DeathSummary::ToggleDeathSummary)
        .Op("OpenShop", &DeathSummary::OpenShop)
        .Op("RestartGame", &DeathSummary::RestartGame)
        .Op("QuitGame", &DeathSummary::QuitGame)
        .Op("PlayUIAudio", &DeathSummary::PlayUIAudio);
}

}  // namespace game
