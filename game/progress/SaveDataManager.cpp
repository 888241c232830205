#include "game/progress/SaveDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "game/core/GameStats.h"
#include "game/progress/ItemData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"

namespace game {

namespace {

std::string& DirectoryOverride() {
    static std::string dir;
    return dir;
}

// Lifetime totals stop at the integer limit rather than wrap around.
void AddSaturated(int32_t& total, int64_t amount) {
    int64_t sum = static_cast<int64_t>(total) + amount;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    total = static_cast<int32_t>(sum);
}

std::string LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

}  // namespace

void SaveDataManager::SetDirectory(std::string path) {
    DirectoryOverride() = std::move(path);
}

std::string SaveDataManager::Directory() {
    if (!DirectoryOverride().empty()) return DirectoryOverride();
    if (const auto& dir = eng::Platform::DataDir(); !dir.empty()) return dir.string();
    return ".";
}

std::string SaveDataManager::SaveDataPath() const {
    return eng::JoinPath(Directory(), kFileName);
}

SaveData& SaveDataManager::Current() {
    if (!currentSave) currentSave = Load();
    return *currentSave;
}

bool SaveDataManager::SaveDataManagerInit() {
    if (!currentSave) currentSave = Load();
    if (currentSave) {
        eng::Log::Info("SAVE MANAGER : FOUND SAVE : " + Directory());
        return true;
    }
    eng::Log::Info("SAVE MANAGER : NO SAVE FOUND : " + Directory());
    return false;
}

bool SaveDataManager::ReadFile(const std::string& path, SaveData& out, std::string& why) const {
    std::string file;
    if (!eng::ReadWholeFile(path, file, kMaxFileBytes)) {
        why = "cannot be read, or is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    std::string text;
    if (!SaveCodec::Decode(file, text, &why)) return false;
    return SaveDataJson::Read(text, out, &why);
}

SaveData SaveDataManager::Load() {
    const std::string path = SaveDataPath();
    const std::string backup = eng::AtomicFileWriter::BackupPathFor(path);
    SaveData record;
    std::string why;
    if (!eng::Exists(path)) {
        eng::Log::Info("UH OH NO LOAD");
        // Only a crash right after a damaged file was moved aside leaves a backup without a file.
        if (eng::Exists(backup) && ReadFile(backup, record, why)) {
            eng::Log::Info("SAVE MANAGER : continuing from the backup " + backup);
            return record;
        }
        return SaveData{};
    }
    if (ReadFile(path, record, why)) {
        damagedFile_.clear();
        return record;
    }

    // Damaged: keep it aside for whoever wants to look at it, and never write over it.
    const std::string suffix = ".corrupt-" + LocalTimeStamp();
    std::string moveError;
    std::string kept = eng::MoveAside(path, suffix, &moveError);
    std::string message = "ERROR: SAVE MANAGER : save file " + path + " is damaged (" + why + ")";
    if (kept.empty()) {
        damagedFile_ = path;
        message += "; could not move it aside (" + moveError + "), saving waits until it can";
    } else {
        damagedFile_.clear();
        message += "; kept as " + kept;
    }
    record = SaveData{};
    if (!eng::Exists(backup)) {
        message += "; no backup, starting fresh";
    } else if (std::string backupWhy; ReadFile(backup, record, backupWhy)) {
        message += "; continuing from the backup";
    } else {
        record = SaveData{};
        std::string keptBackup = eng::MoveAside(backup, suffix);
        message += "; the backup is damaged too (" + backupWhy + ")";
        if (!keptBackup.empty()) message += ", kept as " + keptBackup;
        message += "; starting fresh";
    }
    eng::Log::Error(message);
    return record;
}

void SaveDataManager::Save() {
    if (!currentSave) currentSave = Load();
    const std::string path = SaveDataPath();
    if (!damagedFile_.empty()) {
        std::string error;
        std::string kept = eng::MoveAside(damagedFile_, ".corrupt-" + LocalTimeStamp(), &error);
        if (kept.empty()) {
            eng::Log::Error("ERROR: SAVE MANAGER : not saving over the damaged file " + damagedFile_ + " (" +
                            error + ")");
            return;
        }
        eng::Log::Info("SAVE MANAGER : damaged save file kept as " + kept);
        damagedFile_.clear();
    }
    std::string error;
    if (!eng::EnsureDirectory(Directory(), &error)) {
        eng::Log::Error("ERROR: SAVE MANAGER : cannot save: " + error);
        return;
    }
    ++writeCount_;
    if (!writer_->Replace(path, Encode(SaveDataJson::Write(*currentSave)), &error))
        eng::Log::Error("ERROR: SAVE MANAGER : cannot save " + path + ": " + error +
                        "; will try again at the next save");
}

void SaveDataManager::Clear() {
    currentSave = SaveData{};
    Save();
}

void SaveDataManager::Reload() {
    currentSave = Load();
}

std::string SaveDataManager::Encode(std::string_view text) const {
    return SaveCodec::Encode(text);
}

std::string SaveDataManager::Decode(std::string_view text) const {
    std::string out, why;
    if (!SaveCodec::Decode(text, out, &why)) {
        eng::Log::Error("ERROR: SAVE MANAGER : cannot decode: " + why);
        return {};
    }
    return out;
}

void SaveDataManager::SaveIfRequested() {
    if (!shouldSave) return;
    shouldSave = false;
    Save();
}

eng::Sequence SaveDataManager::SaveOnEndOfFrame() {
    for (;;) {
        co_await eng::EndOfFrame{};
        SaveIfRequested();
    }
}

void SaveDataManager::Update() {
    SaveIfRequested();
}

// The system may end a backgrounded app without warning: write what is pending now.
void SaveDataManager::OnApplicationPause(bool paused) {
    if (paused) SaveIfRequested();
}

void SaveDataManager::OnApplicationQuit() {
    SaveIfRequested();
}

// Consent and identity.

bool SaveDataManager::GetGDRPAsked() {
    bool asked = Current().GDPR_Asked;
    eng::Log::Info(std::string("SaveDataManager : ----------------------------------------- GDRP ") +
                   (asked ? "True" : "False"));
    return asked;
}

bool SaveDataManager::SetGDPRAsked(bool asked) {
    Current().GDPR_Asked = asked;
    shouldSave = true;
    return true;
}

bool SaveDataManager::GetGDPRPermission() {
    return Current().GDPR_Permission;
}

bool SaveDataManager::SetGDPRPermission(bool permission) {
    Current().GDPR_Permission = permission;
    shouldSave = true;
    return true;
}

int SaveDataManager::GetDeviceNumber() {
    return Current().DeviceNumber;
}

bool SaveDataManager::SetDeviceNumber(int number) {
    Current().DeviceNumber = number;
    shouldSave = true;
    return true;
}

bool SaveDataManager::SetGroupCode(std::string code) {
    Current().GroupCode = std::move(code);
    shouldSave = true;
    return true;
}

// Copies between the record and the shared assets.

bool SaveDataManager::HasStats(const char* operation) const {
    if (persistentStats) return true;
    eng::Log::Error(std::string("ERROR: SAVE MANAGER : ") + operation + ": persistentStats is not set");
    return false;
}

bool SaveDataManager::HasGameStats(const char* operation) const {
    if (gameStats) return true;
    eng::Log::Error(std::string("ERROR: SAVE MANAGER : ") + operation + ": gameStats is not set");
    return false;
}

void SaveDataManager::LoadCoins() {
    if (HasStats("LoadCoins")) persistentStats->SetCoins(Current().Coins);
}

void SaveDataManager::UpdateTotalCoins() {
    if (!HasStats("UpdateTotalCoins")) return;
    SaveData& save = Current();
    save.Coins = persistentStats->GetTotalCoins();
    UpdateTotalCoinsCollected();
    eng::Log::Info("SAVE MANAGER : Updating Coins = " + std::to_string(persistentStats->GetTotalCoins()) +
                   " Save: " + std::to_string(save.Coins));
    shouldSave = true;
}

// Our definition: the coins collected in finished runs, the run's coins once per banked run (it runs
// with the run's end, beside the other lifetime totals); not the balance, which spending and grants move.
void SaveDataManager::UpdateTotalCoinsCollected() {
    if (HasGameStats("UpdateTotalCoinsCollected"))
        AddSaturated(Current().totalCoinsCollected, gameStats->GetCoins());
}

void SaveDataManager::LoadUnlockedPowerups() {
    if (HasStats("LoadUnlockedPowerups")) persistentStats->UnlockedPowerups = Current().unlockedPowerups;
}

void SaveDataManager::UpdateUnlockedPowerups() {
    if (!HasStats("UpdateUnlockedPowerups")) return;
    Current().unlockedPowerups = persistentStats->UnlockedPowerups;
    shouldSave = true;
}

void SaveDataManager::LoadBestDistance() {
    if (HasStats("LoadBestDistance")) persistentStats->SetBestDistance(Current().BestDistance);
}

void SaveDataManager::UpdateTotalDistanceRan() {
    if (HasGameStats("UpdateTotalDistanceRan"))
        AddSaturated(Current().totalDistanceRan, gameStats->GetDistance());
}

void SaveDataManager::UpdateTotalBossKils() {
    if (HasGameStats("UpdateTotalBossKils"))
        AddSaturated(Current().totalBossKills, gameStats->GetBossKills());
}

void SaveDataManager::UpdateTotalDeaths() {
    if (HasGameStats("UpdateTotalDeaths")) AddSaturated(Current().totalDeaths, gameStats->GetDeathCount());
}

void SaveDataManager::UpdateTotalRestarts() {
    AddSaturated(Current().totalRestarts, 1);
}

void SaveDataManager::UpdateTotalAdsWatched() {
    AddSaturated(Current().totalAdsWatched, 1);
}

void SaveDataManager::StoreBestRunStats() {
    UpdateBestScore();
    UpdateBestDistance();
    UpdateMostCoinsOneRun();
    UpdateMostBossesKilledOneRun();
    shouldSave = true;
}

void SaveDataManager::UpdateBestScore() {
    if (!HasStats("UpdateBestScore")) return;
    AddHighScore(persistentStats->GetTotalScoreRun());
    shouldSave = true;
}

void SaveDataManager::UpdateBestDistance() {
    if (!HasStats("UpdateBestDistance")) return;
    SaveData& save = Current();
    int distance = persistentStats->GetTotalDistanceRun();
    if (distance > save.BestDistance) {
        save.BestDistance = distance;
        persistentStats->SetBestDistance(distance);
    }
    shouldSave = true;
}

void SaveDataManager::UpdateMostCoinsOneRun() {
    if (!HasStats("UpdateMostCoinsOneRun")) return;
    SaveData& save = Current();
    save.MostCoinsOneRun = std::max(save.MostCoinsOneRun, persistentStats->GetTotalCoinsRun());
    shouldSave = true;
}

void SaveDataManager::UpdateMostBossesKilledOneRun() {
    if (!HasStats("UpdateMostBossesKilledOneRun")) return;
    SaveData& save = Current();
    save.MostBossesOneRun = std::max(save.MostBossesOneRun, persistentStats->GetTotalBossesKilledRun());
    shouldSave = true;
}

void SaveDataManager::AddHighScore(int newScore) {
    auto& scores = Current().HighScores;
    if (!scores) scores = std::vector<int32_t>(NUM_OF_HIGHSCORES, 0);
    std::vector<int32_t> sorted = *scores;
    sorted.push_back(newScore);
    // Stable: a new score that ties an old one goes after it.
    std::stable_sort(sorted.begin(), sorted.end(), std::greater<>{});
    if (sorted.size() > NUM_OF_HIGHSCORES) sorted.resize(NUM_OF_HIGHSCORES);
    scores = std::move(sorted);
}

void SaveDataManager::SaveItemStats() {
    for (ItemData* item : itemData) {
        if (item)
            item->SaveItemData();
        else
            eng::Log::Error("ERROR: SAVE MANAGER : SaveItemStats: an entry of itemData is not set");
    }
    shouldSave = true;
}

void SaveDataManager::LoadItemStats() {
    for (ItemData* item : itemData) {
        if (!item) {
            eng::Log::Error("ERROR: SAVE MANAGER : LoadItemStats: an entry of itemData is not set");
            continue;
        }
        item->SetSaveManager(this);
        item->LoadItemData();
    }
}

void SaveDataManager::PutTobrinToTheTest() {
    const SaveData& save = Current();
    eng::Log::Info(SaveDataJson::Write(save));
    if (save.HighScores && !save.HighScores->empty())
        eng::Log::Info("Best Score" + std::to_string(save.HighScores->front()));
    eng::Log::Info("Best Distance" + std::to_string(save.BestDistance));
    eng::Log::Info("Most Coins" + std::to_string(save.MostCoinsOneRun));
    eng::Log::Info("Most Bosses" + std::to_string(save.MostBossesOneRun));
    shouldSave = true;
}

ENG_REFLECT {
    eng::Reflect<SaveDataManager>("SaveDataManager")
        .Field("persistentStats", &SaveDataManager::persistentStats)
        .Field("gameStats", &SaveDataManager::gameStats)
        .Field("itemData", &SaveDataManager::itemData)
        .Op("SaveDataManagerInit", &SaveDataManager::SaveDataManagerInit)
        .Op("Load", &SaveDataManager::Load)
        .Op("Save", &SaveDataManager::Save)
        .Op("ShouldSave", &SaveDataManager::ShouldSave)
        .Op("Clear", &SaveDataManager::Clear)
        .Op("Reload", &SaveDataManager::Reload)
        .Op("GetGDRPAsked", &SaveDataManager::GetGDRPAsked)
        .Op("SetGDPRAsked", &SaveDataManager::SetGDPRAsked)
        .Op("GetGDPRPermission", &SaveDataManager::GetGDPRPermission)
        .Op("SetGDPRPermission", &SaveDataManager::SetGDPRPermission)
        .Op("GetDeviceNumber", &SaveDataManager::GetDeviceNumber)
        .Op("SetDeviceNumber", &SaveDataManager::SetDeviceNumber)
        .Op("SetGroupCode", &SaveDataManager::SetGroupCode)
        .Op("LoadCoins", &SaveDataManager::LoadCoins)
        .Op("UpdateTotalCoins", &SaveDataManager::UpdateTotalCoins)
        .Op("UpdateTotalCoinsCollected", &SaveDataManager::UpdateTotalCoinsCollected)
        .Op("LoadUnlockedPowerups", &SaveDataManager::LoadUnlockedPowerups)
        .Op("UpdateUnlockedPowerups", &SaveDataManager::UpdateUnlockedPowerups)
        .Op("LoadBestDistance", &SaveDataManager::LoadBestDistance)
        .Op("UpdateTotalDistanceRan", &SaveDataManager::UpdateTotalDistanceRan)
        .Op("UpdateTotalBossKils", &SaveDataManager::UpdateTotalBossKils)
        .Op("UpdateTotalDeaths", &SaveDataManager::UpdateTotalDeaths)
        .Op("UpdateTotalRestarts", &SaveDataManager::UpdateTotalRestarts)
        .Op("UpdateTotalAdsWatched", &SaveDataManager::UpdateTotalAdsWatched)
        .Op("UpdateTotalCoinsSpent", &SaveDataManager::UpdateTotalCoinsSpent)
        .Op("UpdateTotalDeathsByBoss", &SaveDataManager::UpdateTotalDeathsByBoss)
        .Op("StoreBestRunStats", &SaveDataManager::StoreBestRunStats)
        .Op("UpdateBestScore", &SaveDataManager::UpdateBestScore)
        .Op("UpdateBestDistance", &SaveDataManager::UpdateBestDistance)
        .Op("UpdateMostCoinsOneRun", &SaveDataManager::UpdateMostCoinsOneRun)
        .Op("UpdateMostBossesKilledOneRun", &SaveDataManager::UpdateMostBossesKilledOneRun)
        .Op("AddHighScore", &SaveDataManager::AddHighScore)
        .Op("SaveItemStats", &SaveDataManager::SaveItemStats)
        .Op("LoadItemStats", &SaveDataManager::LoadItemStats)
        .Op("PutTobrinToTheTest", &SaveDataManager::PutTobrinToTheTest);
}

}  // namespace game
