#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/core/Component.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/PosixAtomicFileWriter.h"
#include "game/progress/SaveData.h"

namespace game {

class PersistentStats;
class GameStats;
class ItemData;

// Holds the save record in memory and keeps it in `save_data.bin` in the persistent data directory.
// Changes reach the file only through these operations; those that request a save set a flag that is
// honoured at most once per frame.
//
// A save leaves the frame at once: the frame writes the record's text into buffers sized at start-up
// and hands the bytes to a writer thread, which replaces the file atomically, keeps the previous one as
// `save_data.bin.bak` and the hashes of both in `save_data.bin.sum`. Writes happen in request order and
// a newer request replaces one still waiting, so the newest record is always the one that reaches the
// disk; quitting or going to the background waits for it. A failed write is reported here, on the game
// thread, and tried again at the next requested save.
//
// A file that is damaged is never overwritten: it is moved aside as `save_data.bin.corrupt-<time>` and
// the game goes on from the backup, or from a fresh record (see SaveFileLoader).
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
    [[nodiscard]] SaveData Load();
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
    // A purchase or an equip: the balance, the unlock flag and every item's state into the record
    // together, so the one write that follows carries all of them or none.
    void SavePurchase();
    void LoadItemStats();
    void PutTobrinToTheTest();

    // The file writer (tests inject one that fails); null restores the real one. Not owned.
    void SetFileWriter(eng::AtomicFileWriter* writer);
    bool IsSavePending() const { return shouldSave; }
    // Saves handed to the writer.
    int WriteCount() const { return writeCount_; }
    // Waits for the writes handed over, reports their failures, and tells whether every save requested
    // so far reached the disk (true when none was requested).
    bool FinishWrites();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Fixes the file this manager keeps at its first load, sizes its buffers and starts the writer.
    void Bind();
    // Logs what the writer finished since the last look.
    void TakeWriterReport();
    void SaveIfRequested();
    bool HasStats(const char* operation) const;
    bool HasGameStats(const char* operation) const;

    std::optional<SaveData> currentSave;
    bool shouldSave = false;
    // A damaged file that could not be moved aside: saves wait until it is, so it is never overwritten.
    std::string damagedFile_;
    int writeCount_ = 0;
    // The last save requested has not reached the disk (it failed, or could not be handed over).
    bool unsaved_ = false;
    std::string path_;
    std::string text_, bytes_;
    // The high-score list a save without one takes at its first score: made with the manager, with
    // room for the score added before the list is cut back.
    std::vector<int32_t> scoreRoom_ = std::vector<int32_t>(NUM_OF_HIGHSCORES + 1, 0);
    eng::BackgroundFileWriter::Report report_;
    eng::PosixAtomicFileWriter posixWriter_;
    eng::AtomicFileWriter* writer_ = &posixWriter_;
    // Last, so it stops (after its last write) before the steps it uses go.
    std::unique_ptr<eng::BackgroundFileWriter> background_;
};

}  // namespace game
