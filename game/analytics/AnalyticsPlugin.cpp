/*
 * Connects analytics to the game at three points. When the scene is created, the service gets its
 * collector address, key and queue file; once the scene is loaded, its components get their clock
 * choice, consent answer and privacy address; the summary reports the events recorded and the
 * saved consent. The first two steps share one SettingsFile object, so creation has to run before
 * loading for the file's privacy address to arrive.
 */
#include "game/analytics/AnalyticsPlugin.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/GPDRController.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SettingsFile.h"

namespace game {

namespace {

constexpr const char* kQueueFile = "analytics_queue.jsonl";

// An explicit setting wins over playerAtHand: Accept answers yes even in a run with nobody
// present. Only Unset reaches the last line.
ConsentAnswer AnswerFor(const GameSettings& s) {
    switch (s.consent) {
        case GameSettings::Consent::Accept:
            return ConsentAnswer::Accept;
        case GameSettings::Consent::Decline:
            return ConsentAnswer::Decline;
        case GameSettings::Consent::Unset:
            break;
    }
    // Nobody answers in a headless, autopiloted or scripted run: the question is left for a player.
    return s.playerAtHand ? ConsentAnswer::Ask : ConsentAnswer::Skip;
}

}  // namespace

GamePlugin AnalyticsPlugin() {
    GamePlugin p{"analytics"};
    // settings.json, read once when the scene is made; the prompt's privacy address comes from it later.
    auto file = std::make_shared<SettingsFile>();
    // Before the scene is built: its analytics start the moment it is, when the player said yes.
    p.sceneCreated = [file](GameContext& run) {
        *file = SettingsFile::Load(run.settings.dataDir);
        eng::AnalyticsSettings settings;
        // An override that is present wins even if it is empty; the file's value serves only when
        // there is none.
        settings.url = run.settings.analyticsUrl.value_or(file->analyticsUrl);
        settings.key = run.settings.analyticsKey.value_or(file->analyticsKey);
        settings.queueFile = eng::JoinPath(run.settings.dataDir, kQueueFile);
        // Tests the beginning of the address only. An empty one passes without an error, while one
        // starting with "ftp:" is logged and cleared before Configure sees it.
        if (!settings.url.empty() && settings.url.rfind("https://", 0) != 0 &&
            settings.url.rfind("http://", 0) != 0) {
            eng::Log::Error("analytics: the collector's address is not http or https; events stay queued");
            settings.url.clear();
        }
        run.scene.Service<eng::AnalyticsService>().Configure(settings);
    };
    p.sceneLoaded = [file](GameContext& run) {
        std::vector<AnalyticsManager*> managers;
        run.scene.FindObjectsOfType(managers, true);
        for (AnalyticsManager* m : managers) m->gameClock = run.settings.headless;
        std::vector<GPDRController*> prompts;
        run.scene.FindObjectsOfType(prompts, true);
        for (GPDRController* c : prompts) {
            c->answer = AnswerFor(run.settings);
            // The order is the reverse of the collector's address and key: here the file wins and
            // the run's setting is the fallback.
            c->privacyUrl = file->privacyUrl.empty() ? run.settings.privacyUrl : file->privacyUrl;
            c->openUrl = run.settings.openUrl;
        }
    };
    p.summary = [](GameContext& run, nlohmann::json& summary) {
        const auto* analytics = run.scene.FindService<eng::AnalyticsService>();
        summary["analytics_events"] = analytics ? analytics->recordedCount() : 0;
        // Stays "not asked" unless the record says the question was answered, whatever its
        // permission flag holds.
        const char* consent = "not asked";
        if (auto* save = run.scene.FindObjectOfType<SaveDataManager>(true);
            save && save->Current().GDPR_Asked)
            consent = save->Current().GDPR_Permission ? "granted" : "declined";
        summary["consent"] = consent;
    };
    return p;
}

}  // namespace game
