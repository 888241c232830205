/*
 * Keeps one save record in memory and writes it out when a flag asks for it. Operations change the
 * record through Current, which loads it on first use; Update, the end-of-frame coroutine, a pause
 * or a quit turns the flag into a single Save. Save turns the record into text, encodes it and
 * submits the bytes to a background writer, whose results TakeWriterReport picks up later. A Load
 * has to come before the first submit, since it fixes the path and starts that writer. Other
 * operations copy values between the record and the stats assets.
 */
#include "game/progress/SaveDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "game/core/GameStats.h"
#include "game/progress/ItemData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"
#include "game/progress/SaveFileLoader.h"

namespace game {

namespace {

std::string& DirectoryOverride() {
    static std::string dir;
    return dir;
}

// Lifetime totals stop at the integer limit rather than wrap around.
void AddSaturated(int32_t& total, int64_t amount) {
    // The sum is taken in 64 bits, so 2147483000 + 1000 gives 2147484000 without wrapping, and the
    // clamp brings it down to 2147483647.
    int64_t sum = static_cast<int64_t>(total) + amount;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    total = static_cast<int32_t>(sum);
}

}  // namespace

// Call it before the first load: Bind stores the full path once, and a later change moves only
// what Directory and SaveDataPath return. An empty path counts as not set.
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

// The first call may read the disk. The reference points into currentSave, so a Clear or Reload
// changes the values seen through it.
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

namespace {
// Room for the record's text and its stored form: a played record is well under a kilobyte.
constexpr size_t kTextBytes = 4096;
// Four stored bytes for three of text, rounded up: 4096 / 3 is 1365 in integers, times 4 is 5460,
// and the last 4 hold the byte left over, 5464 in all.
constexpr size_t kFileBytes = kTextBytes / 3 * 4 + 4;
}  // namespace

// Does its work at the first load and returns at once on later ones, so the path stays the same
// for the manager's life.
void SaveDataManager::Bind() {
    if (background_) return;
    path_ = SaveDataPath();
    text_.reserve(kTextBytes);
    bytes_.reserve(kFileBytes);
    report_.error.reserve(512);
    report_.note.reserve(512);
    posixWriter_.Bind(path_, kMaxFileBytes);
    if (writer_ != &posixWriter_) writer_->Bind(path_, kMaxFileBytes);
    // Nothing else writes here now (the data folder is locked): what a crashed run left can go.
    if (int removed = eng::RemoveStaleTemporaries(path_); removed > 0)
        eng::Log::Info("SAVE MANAGER : removed " + std::to_string(removed) +
                       " temporary files of an earlier run");
    background_ = std::make_unique<eng::BackgroundFileWriter>(*writer_, kFileBytes);
}

void SaveDataManager::SetFileWriter(eng::AtomicFileWriter* writer) {
    eng::AtomicFileWriter* next = writer ? writer : &posixWriter_;
    if (background_) {
        // No write may be under way while its steps are swapped. Before the first load there is
        // nothing to swap: only the pointer changes, and Bind does the rest.
        background_->Wait();
        TakeWriterReport();
        // Skipped when the real writer replaces itself, as it is already bound. Otherwise the new
        // one takes over the path and the knowledge of which versions on disk are whole.
        if (next != &posixWriter_ || writer_ != &posixWriter_) {
            next->Bind(path_, kMaxFileBytes);
            next->SetKnownGood(writer_->knownGood());
        }
        background_->SetSteps(*next);
    }
    writer_ = next;
}

// Returns the record without storing it; the caller puts it in currentSave. The writer's known
// versions and damagedFile_ do change, to match the files as just judged.
SaveData SaveDataManager::Load() {
    Bind();
    background_->Wait();  // the files stand still while they are judged
    TakeWriterReport();
    SaveFileLoader::Result loaded = SaveFileLoader::Load(path_, kMaxFileBytes);
    damagedFile_ = std::move(loaded.damagedFile);
    writer_->SetKnownGood(loaded.known);
    return std::move(loaded.record);
}

void SaveDataManager::Save() {
    if (!currentSave) currentSave = Load();
    TakeWriterReport();
    // Set only when the loader could not move the damaged save aside. Each save tries the move
    // again, and until it succeeds nothing is submitted, so that file stays as it is.
    if (!damagedFile_.empty()) {
        std::string error;
        std::string kept = eng::MoveAside(damagedFile_, SaveFileLoader::DamagedSuffix(), &error);
        if (kept.empty()) {
            eng::Log::Error("ERROR: SAVE MANAGER : not saving over the damaged file " + damagedFile_ + " (" +
                            error + ")");
            // Makes FinishWrites answer false although no write was submitted.
            unsaved_ = true;
            return;
        }
        eng::Log::Info("SAVE MANAGER : damaged save file kept as " + kept);
        damagedFile_.clear();
    }
    SaveDataJson::Write(*currentSave, text_);
    SaveCodec::Encode(text_, bytes_);
    ++writeCount_;
    background_->Submit(bytes_);
}

// Without a new report unsaved_ keeps its value. Failures and the last result count separately: if
// one write fails and the next succeeds, the failure is logged but unsaved_ ends false, because
// the newer write holds the whole record.
void SaveDataManager::TakeWriterReport() {
    if (!background_ || !background_->TakeReport(report_)) return;
    if (report_.failures > 0)
        eng::Log::Error("ERROR: SAVE MANAGER : cannot save " + path_ + ": " + report_.error +
                        "; will try again at the next save");
    if (!report_.note.empty()) eng::Log::Error("ERROR: SAVE MANAGER : " + report_.note);
    unsaved_ = !report_.lastOk;
}

// Waits before reading the report; the other order could answer from an older write. A change that
// is only flagged in shouldSave does not count here, so pause and quit call SaveIfRequested first.
bool SaveDataManager::FinishWrites() {
    if (background_) background_->Wait();
    TakeWriterReport();
    return !unsaved_;
}

void SaveDataManager::Clear() {
    currentSave = SaveData{};
    Save();
}

// Changes in memory that were not submitted are dropped; submitted ones are finished first by the
// wait in Load.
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

// Several changes between two checks cost one save. The flag is cleared first and not set again on
// failure, so a failing disk is tried once per request, not every frame.
void SaveDataManager::SaveIfRequested() {
    if (!shouldSave) return;
    shouldSave = false;
    Save();
}

// Loops without end and shares the flag with Update: whichever runs first saves, and the other
// finds nothing to do.
eng::Sequence SaveDataManager::SaveOnEndOfFrame() {
    for (;;) {
        co_await eng::EndOfFrame{};
        SaveIfRequested();
    }
}

void SaveDataManager::Update() {
    TakeWriterReport();
    SaveIfRequested();
}

// The system may end or freeze a backgrounded app without warning: write what is pending now, and wait
// until it is on the disk.
void SaveDataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    SaveIfRequested();
    FinishWrites();
}

void SaveDataManager::OnApplicationQuit() {
    SaveIfRequested();
    FinishWrites();
}

// Consent and identity.

bool SaveDataManager::GetGDRPAsked() {
    bool asked = Current().GDPR_Asked;
    eng::Log::Info(std::string("SaveDataManager : ----------------------------------------- GDRP ") +
                   (asked ? "True" : "False"));
    return asked;
}

// True means the record in memory has the value, not that it is on the disk. The other setters in
// this group work the same way.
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
    // Callers skip their work on false, so an unset asset costs a log line naming the operation
    // instead of a null dereference.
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
    // The balance is assigned but the collected total is added to: a second call for a run of 30
    // coins leaves Coins right and adds 60 to totalCoinsCollected.
    save.Coins = persistentStats->GetTotalCoins();
    UpdateTotalCoinsCollected();
    char line[80];  // written in the frame that banks a run: no string is built for the line
    // The line fits: 39 fixed characters and two numbers of at most 11 make 61, plus the
    // terminator.
    std::snprintf(line, sizeof line, "SAVE MANAGER : Updating Coins = %d Save: %d",
                  persistentStats->GetTotalCoins(), save.Coins);
    eng::Log::Info(line);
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

// Adds to the total, so one call per run. Like the boss, death, restart and ad totals it does not
// set shouldSave; the new value goes out with the next save requested elsewhere.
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

// Each of the four steps checks persistentStats itself, so an unset asset gives four log lines.
void SaveDataManager::StoreBestRunStats() {
    UpdateBestScore();
    UpdateBestDistance();
    UpdateMostCoinsOneRun();
    UpdateMostBossesKilledOneRun();
    shouldSave = true;
}

// The run's score goes in whether or not it is a best; AddHighScore drops what falls off the end.
// A second call for the same run would list its score twice.
void SaveDataManager::UpdateBestScore() {
    if (!HasStats("UpdateBestScore")) return;
    AddHighScore(persistentStats->GetTotalScoreRun());
    shouldSave = true;
}

void SaveDataManager::UpdateBestDistance() {
    if (!HasStats("UpdateBestDistance")) return;
    SaveData& save = Current();
    int distance = persistentStats->GetTotalDistanceRun();
    // Record and asset are raised together, so the asset has the new best without a
    // LoadBestDistance.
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
    if (!scores) {
        // The first score of a save takes the list made with the manager, with room for one more.
        scores = std::move(scoreRoom_);
        // The list taken over has four entries; assign cuts it to three zeros and keeps the room
        // for the fourth.
        scores->assign(NUM_OF_HIGHSCORES, 0);
    }
    std::vector<int32_t>& s = *scores;
    s.push_back(newScore);  // the list keeps this room after it is cut back, so later scores allocate nothing
    // Highest first, and stable: a new score that ties an old one goes after it.
    for (size_t i = 1; i < s.size(); ++i) {
        // With 900, 500, 300 and a new 500, only the 300 is smaller and moves down: 900, 500, 500,
        // 300, of which the last is cut.
        const int32_t v = s[i];
        size_t j = i;
        for (; j > 0 && s[j - 1] < v; --j) s[j] = s[j - 1];
        s[j] = v;
    }
    if (s.size() > NUM_OF_HIGHSCORES) s.resize(NUM_OF_HIGHSCORES);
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

// Without persistentStats nothing is copied, not even the items, so the record never takes half a
// purchase. SaveItemStats comes last and sets the flag.
void SaveDataManager::SavePurchase() {
    if (!HasStats("SavePurchase")) return;
    SaveData& save = Current();
    save.Coins = persistentStats->GetTotalCoins();
    save.unlockedPowerups = persistentStats->UnlockedPowerups;
    SaveItemStats();
}

void SaveDataManager::LoadItemStats() {
    for (ItemData* item : itemData) {
        if (!item) {
            eng::Log::Error("ERROR: SAVE MANAGER : LoadItemStats: an entry of itemData is not set");
            continue;
        }
        // Set before LoadItemData, so the item has its manager when it loads.
        item->SetSaveManager(this);
        item->LoadItemData();
    }
}

void SaveDataManager::PutTobrinToTheTest() {
    const SaveData& save = Current();
    eng::Log::Info(SaveDataJson::Write(save));
    // The list may be unset until a first score; its front is the best because AddHighScore sorts
    // highest first.
    if (save.HighScores && !save.HighScores->empty())
        eng::Log::Info("Best Score" + std::to_string(save.HighScores->front()));
    eng::Log::Info("Best Distance" + std::to_string(save.BestDistance));
    eng::Log::Info("Most Coins" + std::to_string(save.MostCoinsOneRun));
    eng::Log::Info("Most Bosses" + std::to_string(save.MostBossesOneRun));
    shouldSave = true;
}

// The names are plain text: renaming a method leaves its registered name unchanged until the
// string is edited too.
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
        .Op("SavePurchase", &SaveDataManager::SavePurchase)
        .Op("LoadItemStats", &SaveDataManager::LoadItemStats)
        .Op("PutTobrinToTheTest", &SaveDataManager::PutTobrinToTheTest);
}

}  // namespace game
