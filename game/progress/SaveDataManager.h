#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/FileSystem.h"
#include "game/progress/SaveData.h"

namespace game {

class PersistentStats;
class GameStats;
class ItemData;

// Holds the save record in memory and keeps it in `save_data.bin` in the persistent data directory.
// Changes reach the file only through these operations; those that request a save set a flag that is
// honoured at most once per frame.
//
// The file is replaced atomically and the previous one is kept as `save_data.bin.bak`. A file that
// cannot be read back is never overwritten: it is moved aside as `save_data.bin.corrupt-<time>` and
// the game goes on from the backup, or from a fresh record.
class SaveDataManager : public eng::Component {
public:
    static constexpr int NUM_OF_HIGHSCORES = 3;
    static constexpr const char* kFileName = "save_data.bin";
    // Larger files are not ours: one record is well under a kilobyte.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Configured.
    PersistentStats* persistentStats = nullptr;
    GameStats* gameStats = nullptr;
    std::vector<ItemData*> itemData;

    // Where the file lives: set by the game's install from its settings; otherwise the platform's chosen
    // data directory, then the current folder.
    static void SetDirectory(std::string path);
    static std::string Directory();

    // Record access and persistence.
    SaveData& Current();
    std::string SaveDataPath() const;
    bool SaveDataManagerInit();
    SaveData Load();
    void Save();
    void ShouldSave() { shouldSave = true; }
    void Clear();
    void Reload();
    std::string Encode(std::string_view text) const;
    // An empty text (and one log line) if `text` is not a scrambled save.
    std::string Decode(std::string_view text) const;
    eng::Sequence SaveOnEndOfFrame();

    // Consent and identity.
    bool GetGDRPAsked();
    bool SetGDPRAsked(bool asked);
    bool GetGDPRPermission();
    bool SetGDPRPermission(bool permission);
    int GetDeviceNumber();
    bool SetDeviceNumber(int number);
    bool SetGroupCode(std::string code);

    // Copies between the record and the shared assets.
    void LoadCoins();
    void UpdateTotalCoins();
    void UpdateTotalCoinsCollected();
    void LoadUnlockedPowerups();
    void UpdateUnlockedPowerups();
    void LoadBestDistance();
    void UpdateTotalDistanceRan();
    void UpdateTotalBossKils();
    void UpdateTotalDeaths();
    void UpdateTotalRestarts();
    void UpdateTotalAdsWatched();
    void UpdateTotalCoinsSpent() {}
    void UpdateTotalDeathsByBoss() {}
    void StoreBestRunStats();
    void UpdateBestScore();
    void UpdateBestDistance();
    void UpdateMostCoinsOneRun();
    void UpdateMostBossesKilledOneRun();
    void AddHighScore(int newScore);
    void SaveItemStats();
    void LoadItemStats();
    void PutTobrinToTheTest();

    // The file writer (tests inject one that fails); null restores the real one. Not owned.
    void SetFileWriter(eng::AtomicFileWriter* writer) { writer_ = writer ? writer : &posixWriter_; }
    bool IsSavePending() const { return shouldSave; }
    int WriteCount() const { return writeCount_; }

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Reads and checks one file. False (and a reason) if it cannot be read or decoded.
    bool ReadFile(const std::string& path, SaveData& out, std::string& why) const;
    void SaveIfRequested();
    bool HasStats(const char* operation) const;
    bool HasGameStats(const char* operation) const;

    std::optional<SaveData> currentSave;
    bool shouldSave = false;
    // A damaged file that could not be moved aside: saves wait until it is, so it is never overwritten.
    std::string damagedFile_;
    int writeCount_ = 0;
    eng::PosixAtomicFileWriter posixWriter_;
    eng::AtomicFileWriter* writer_ = &posixWriter_;
};

}  // namespace game
