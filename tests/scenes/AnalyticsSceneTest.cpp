// The shipped game's consent prompt and analytics events, played in the scene and through the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/analytics/AnalyticsService.h"
#include "engine/ui/CanvasGroup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/GPDRController.h"
#include "game/core/GameStats.h"
#include "game/core/TimeScaler.h"
#include "game/player/RunStarter.h"
#include "game/progress/SaveDataManager.h"
#include "tests/engine/analytics/LoopbackCollector.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ShippedGame.h"

namespace {

using game::ConsentAnswer;

// One session of the shipped game on a save folder that may outlive it.
struct Session : testsupport::ShippedGame {
    game::AnalyticsManager* manager = nullptr;
    game::GPDRController* prompt = nullptr;
    eng::AnalyticsService* analytics = nullptr;
    int gdprEvents = 0;
    std::vector<std::string> opened;

    // The scene has to be loaded before the lookups can find anything. The answer, the address and
    // the listener are all in place before a test runs its first frame, so an event raised as the
    // prompt appears is counted.
    Session(const std::filesystem::path& folder, ConsentAnswer answer) : ShippedGame(1, folder) {
        LoadScene();
        manager = scene.FindObjectOfType<game::AnalyticsManager>();
        prompt = scene.FindObjectOfType<game::GPDRController>();
        analytics = scene.FindService<eng::AnalyticsService>();
        prompt->answer = answer;
        prompt->privacyUrl = "https://studio.example/privacy";
        // Stands in for the browser: it notes the address and reports success. It captures this,
        // so a Session must stay where it was built while the prompt can still call it.
        prompt->openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        manager->gameClock = true;
        Listen("OnGDPREvent", [this] { ++gdprEvents; });
    }
    // The names of the events recorded, oldest first.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> names;
        // Recent(0) is the newest event, so counting down gives oldest first. The test comes
        // before the decrement, which keeps the unsigned index from wrapping when nothing was
        // recorded.
        for (size_t i = analytics->recordedCount(); i-- > 0;)
            if (const eng::AnalyticsEvent* e = analytics->Recent(i)) names.push_back(e->name);
        return names;
    }
    // Searches from the newest back, so a name recorded several times yields its latest event;
    // null when there is none.
    const eng::AnalyticsEvent* Find(const std::string& name) const {
        for (size_t i = 0; i < analytics->recordedCount(); ++i)
            if (const eng::AnalyticsEvent* e = analytics->Recent(i); e && name == e->name) return e;
        return nullptr;
    }
    // Raises the start and death events directly, without going through RunStarter, so a run can
    // be played even while the prompt keeps that component disabled.
    void PlayAndDie(float seconds) {
        Raise("StartClickEvent");
        Run(seconds);
        Raise("DeathEvent");
        Frames(1);
    }
};

// The sessions of one test share this folder, so an answer carries over between them; gtest builds
// a new fixture for each test, so it goes no further.
struct AnalyticsSceneTest : ::testing::Test {
    testsupport::ScratchDir save{"save"};
};

TEST_F(AnalyticsSceneTest, TheFirstStartAsksAndNothingIsRecordedUntilThePlayerAccepts) {
    {
        // The enclosing block destroys this session before the second one opens the same folder.
        Session first(save.path(), ConsentAnswer::Ask);
        first.Frames(2);
        EXPECT_TRUE(first.prompt->IsShowing());
        // The prompt's appearance raises the event once and the answer raises it again, hence 2
        // after accepting; a remembered answer raises none.
        EXPECT_EQ(first.gdprEvents, 1);
        auto* cg = first.scene.FindObjectOfType<eng::CanvasGroup>();
        ASSERT_NE(cg, nullptr);
        // Being visible is not enough: the prompt must also catch raycasts, or clicks could pass
        // to what lies behind it.
        EXPECT_TRUE(first.prompt->cg->blocksRaycasts() && first.prompt->cg->alpha() == 1.0f);
        EXPECT_FALSE(first.scene.FindObjectOfType<game::RunStarter>(true)->enabled())
            << "no run behind the prompt";
        first.PlayAndDie(1);
        EXPECT_EQ(first.analytics->recordedCount(), 0u);
        EXPECT_FALSE(first.analytics->started());

        first.prompt->GDPRViewTerms();  // the prompt stays
        EXPECT_EQ(first.opened, std::vector<std::string>{"https://studio.example/privacy"});
        EXPECT_TRUE(first.prompt->IsShowing());

        first.prompt->GDPRAccept();
        EXPECT_EQ(first.gdprEvents, 2);
        EXPECT_TRUE(first.analytics->started());
        first.Frames(2);
        EXPECT_TRUE(first.scene.FindObjectOfType<game::RunStarter>(true)->enabled());
        first.PlayAndDie(2);
        // The death before the answer was counted, never sent.
        const std::vector<std::string> expected = {"World 0",
                                                   "Stats:Run:Death 2",
                                                   "Run:End:Distance",
                                                   "Run:End:Coinscollected",
                                                   "Run:End:BossKills",
                                                   "Run:End:BossEncounters",
                                                   "Run:End:Deaths",
                                                   "Run:End:AdsWatched",
                                                   "Run:End:Time",
                                                   "Run:End:KilledByBoss",
                                                   "Run:End:KilledByEnviroment",
                                                   "Coin",
                                                   "World 0"};
        // Compared whole and in order, so a missing, extra or misplaced event fails. World 0
        // stands at both ends: once for the run's start, once after the batch recorded at its
        // death.
        EXPECT_EQ(first.Recorded(), expected);
    }
    // The answer was kept: no prompt, and the client runs before the first frame.
    Session second(save.path(), ConsentAnswer::Ask);
    second.Frames(1);
    // In a fresh folder Ask brings the prompt up, as the first session showed, so its absence here
    // means the saved answer took precedence.
    EXPECT_FALSE(second.prompt->IsShowing());
    EXPECT_EQ(second.gdprEvents, 0);
    EXPECT_TRUE(second.analytics->started());
}

TEST_F(AnalyticsSceneTest, DeathsCountAcrossRunsAndARunsTimeIncludesItsPause) {
    // Accept needs no call to GDPRAccept; after one frame recording is already on for the run that
    // follows.
    Session s(save.path(), ConsentAnswer::Accept);
    s.Frames(1);
    s.PlayAndDie(1);
    ASSERT_NE(s.Find("Stats:Run:Death 1"), nullptr);
    s.Raise("StartClickEvent");
    s.Run(1);
    game::TimeScaler::SetTimeScale(0);
    // Paused: game time stands still while 30 s of real time go by.
    for (int i = 0; i < 30 * 60; ++i) s.loop.Tick(testsupport::ShippedGame::kFrame);
    game::TimeScaler::SetTimeScale(1);
    s.Raise("DeathEvent");
    s.Frames(1);
    const eng::AnalyticsEvent* second = s.Find("Stats:Run:Death 2");
    ASSERT_NE(second, nullptr) << "the second run's death is the second of the session";
    // Both runs record this name; Find returns the newest, which belongs to the paused run.
    const eng::AnalyticsEvent* time = s.Find("Run:End:Time");
    ASSERT_NE(time, nullptr);
    // About 1 s of play plus 30 s of pause should give roughly 31. A clock that stopped with the
    // game would report about 1.
    EXPECT_GT(time->value, 30.0);
    EXPECT_LT(time->value, 33.0);
}

TEST_F(AnalyticsSceneTest, WorldCompletionsAreReportedFromTheSecondWorldOn) {
    Session s(save.path(), ConsentAnswer::Accept);
    s.Frames(1);
    auto* stats = s.assets.FindFirst<game::GameStats>();
    // Worlds count from 0, so this moves the session to world 1, and each pass of the loop ends by
    // moving one further. In world 1 the call must leave the count alone; in world 2 it adds one
    // event.
    stats->IncrementCurrentWorld();
    for (int world : {1, 2}) {
        ASSERT_EQ(stats->GetCurrentWorld(), world) << "the shipped game has at least three worlds";
        const uint64_t before = s.analytics->recordedCount();
        s.manager->LogWorldProgressionComplete();
        if (world < 2) {
            EXPECT_EQ(s.analytics->recordedCount(), before) << "world " << world;
        } else {
            // Has to stop the test on failure: Recent(0) is dereferenced next, and it is the
            // completion only if the count has just grown by one.
            ASSERT_EQ(s.analytics->recordedCount(), before + 1);
            EXPECT_STREQ(s.analytics->Recent(0)->name, "World 2");
            EXPECT_EQ(s.analytics->Recent(0)->status, eng::ProgressionStatus::Complete);
        }
        stats->IncrementCurrentWorld();
    }
}

TEST_F(AnalyticsSceneTest, NoThanksRecordsNothingAndWithdrawingLaterForgetsTheQueue) {
    {
        Session s(save.path(), ConsentAnswer::Ask);
        s.Frames(1);
        s.prompt->GDPRDecline();
        EXPECT_FALSE(s.prompt->IsShowing());
        s.PlayAndDie(1);
        EXPECT_EQ(s.analytics->recordedCount(), 0u);
        auto* saveManager = s.scene.FindObjectOfType<game::SaveDataManager>();
        // A refusal is stored as asked but not permitted. Keeping the two flags apart is what lets
        // a later session tell it from a question never put, and so not ask again.
        EXPECT_TRUE(saveManager->Current().GDPR_Asked);
        EXPECT_FALSE(saveManager->Current().GDPR_Permission);

        // Changing one's mind in the settings, both ways.
        s.manager->ToggleGDPRPermission();
        EXPECT_TRUE(saveManager->Current().GDPR_Permission);
        s.PlayAndDie(1);
        EXPECT_GT(s.analytics->recordedCount(), 0u);
        s.manager->ToggleGDPRPermission();
        EXPECT_FALSE(saveManager->Current().GDPR_Permission);
        EXPECT_FALSE(s.analytics->started());
        // The client can still be inspected after the service has stopped. Its queue must be
        // empty, or events gathered under the withdrawn permission could still go out.
        EXPECT_EQ(s.analytics->client()->queuedCount(), 0u);
        s.PlayAndDie(1);
        // The count was above zero before the withdrawal, so zero here means that the earlier
        // events were cleared and that this run added none.
        EXPECT_EQ(s.analytics->recordedCount(), 0u);
    }
    Session later(save.path(), ConsentAnswer::Ask);
    later.Frames(1);
    EXPECT_FALSE(later.prompt->IsShowing()) << "answered is answered";
    EXPECT_FALSE(later.analytics->started());
}

TEST_F(AnalyticsSceneTest, ThePrivacyTermsOpenOnlyAsAWebPage) {
    const std::pair<const char*, bool> cases[] = {{"https://studio.example/privacy", true},
                                                  {"file:///opt/runner/assets/privacy.html", true},
                                                  {"steam://run/1", false},
                                                  {"", false},
                                                  {"/usr/bin/xterm", false}};
    Session s(save.path(), ConsentAnswer::Skip);
    for (auto [url, opens] : cases) {
        // Cleared for each case so that the size below is 0 or 1 for this address alone. One
        // session serves them all because the address is read at each call.
        s.opened.clear();
        s.prompt->privacyUrl = url;
        s.prompt->GDPRViewTerms();
        EXPECT_EQ(s.opened.size(), opens ? 1u : 0u) << url;
    }
}

// Through the program: headless runs answer as --consent says, or leave the question for a player.
struct AnalyticsProgramTest : ::testing::Test {
    testsupport::ScratchDir scratch;
    analyticskit::LoopbackCollector collector;
    std::ostringstream err;

    // Every call in a test uses the same data folder, so consent given in one run is still there
    // in the next, and err collects the output of them all.
    nlohmann::json Run(const std::string& consent, double seconds) {
        app::Options o;
        o.autoplay = true;
        o.seconds = seconds;
        o.consent = consent;
        o.dataDir = scratch.File("data");
        return testsupport::RunProgram(o, err);
    }
};

TEST_F(AnalyticsProgramTest, AHeadlessRunLeavesTheQuestionOpenAndAnAcceptedOneSendsToTheCollector) {
    nlohmann::json unasked = Run("", 20);
    EXPECT_EQ(unasked["consent"], "not asked");
    EXPECT_EQ(unasked["analytics_events"], 0);
    // Without an answer nothing may be kept for sending later either, so the queue file must not
    // even exist.
    EXPECT_FALSE(std::filesystem::exists(scratch.File("data/analytics_queue.jsonl")));

    ::setenv("RUNNER_ANALYTICS_URL", collector.url().c_str(), 1);
    ::setenv("RUNNER_ANALYTICS_KEY", "key-from-env", 1);
    // The first run left the question open in this same folder, so there is still something for
    // the consent option to answer. The variables belong to the whole process and are removed
    // right after, so later runs do not inherit them.
    nlohmann::json accepted = Run("accept", 20);
    ::unsetenv("RUNNER_ANALYTICS_URL");
    ::unsetenv("RUNNER_ANALYTICS_KEY");
    EXPECT_EQ(accepted["consent"], "granted");
    ASSERT_TRUE(collector.WaitFor(1, 2)) << "closing sends what is queued";
    std::string names;
    // Each request must carry the key in its head. The bodies are joined because the event looked
    // for may be in any one of them.
    for (const auto& r : collector.requests()) {
        EXPECT_NE(r.head.find("X-Game-Key: key-from-env"), std::string::npos);
        names += r.body;
    }
    EXPECT_NE(names.find("\"World 0\""), std::string::npos) << names;  // the run's start
    EXPECT_EQ(err.str().find("key-from-env"), std::string::npos) << "the key is never logged";

    // Permission was saved by the run before, so decline arrives too late to change it.
    nlohmann::json later = Run("decline", 10);
    EXPECT_EQ(later["consent"], "granted") << "--consent answers the question only when it is asked";
}

// Without the environment's, the collector's address and key are settings.json's.
TEST_F(AnalyticsProgramTest, TheSettingsFileNamesTheCollectorAndItsKey) {
    std::filesystem::create_directories(scratch.File("data"));
    // The folder is made first because ofstream does not create directories. The stream is a
    // temporary, closed at the end of this statement, so the file is complete before the program
    // reads it.
    std::ofstream(scratch.File("data/settings.json"))
        << R"({"analytics_url": ")" << collector.url() << R"(", "analytics_key": "key-from-file"})";
    nlohmann::json accepted = Run("accept", 10);
    EXPECT_EQ(accepted["consent"], "granted");
    // Without this stop the loop below would pass on an empty list, having checked no key at all.
    ASSERT_TRUE(collector.WaitFor(1, 2));
    for (const auto& r : collector.requests())
        EXPECT_NE(r.head.find("X-Game-Key: key-from-file"), std::string::npos);
    EXPECT_EQ(err.str().find("key-from-file"), std::string::npos) << "the key is never logged";
}

TEST_F(AnalyticsProgramTest, DeclinedFromTheFlagNothingIsRecordedOrQueued) {
    nlohmann::json declined = Run("decline", 20);
    // Reported differently from the "not asked" of an unanswered run, though both leave no events
    // and no queue file.
    EXPECT_EQ(declined["consent"], "declined");
    EXPECT_EQ(declined["analytics_events"], 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.File("data/analytics_queue.jsonl")));
    EXPECT_TRUE(collector.requests().empty());
}

}  // namespace
