/*
 * Runs the save manager against real files in a scratch folder. A test changes the record in
 * memory, lets the manager hand it to a writer on another thread, and then reads the folder back,
 * either directly or through a second manager that plays the next launch. All managers of a test
 * live in one scene, share the fixture's stats unless a test swaps them, and take their folder
 * from a static setting, which is pointed at a new folder before a case makes its manager. Writes
 * finish in their own time, so they must be settled before files are judged; Read and
 * NextLaunchRecord do that themselves.
 */
#include "game/progress/SaveDataManager.h"

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Rng.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AllocCounter.h"
#include "engine/platform/FileSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"
#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/ScratchDir.h"

using namespace game;
using eng::LogCapture;

namespace {

// Asks for saves from the after-update hook, which only the end-of-frame check can see that frame.
struct LateRequester : eng::Component {
    // Must be set before requests is raised, since LateUpdate uses it without a check.
    SaveDataManager* manager = nullptr;
    int requests = 0;
    void LateUpdate() override {
        for (int i = 0; i < requests; ++i) manager->ShouldSave();
        // Cleared so that one batch lasts one frame; otherwise later ticks would ask again and the
        // "no request, no write" check could not hold.
        requests = 0;
    }
};

// The folder is declared first and so destroyed last, after the scene in which the managers were
// created. Tests get one manager ready made, but nothing is loaded until they call
// SaveDataManagerInit or Reload.
struct SaveManagerTest : ::testing::Test {
    testsupport::ScratchDir dir;
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    EventManager events;
    PersistentStats stats;
    GameStats gameStats;
    SaveDataManager* manager = nullptr;
    // Each manager NewManager made, so that Settle can wait for all of them and not just for the
    // fixture's own.
    std::vector<SaveDataManager*> managers;

    void SetUp() override {
        // Time is global, so it is reset before and after each test to keep one test's ticks out
        // of the next.
        eng::Time::Reset();
        // A fatal failure here makes gtest skip the test body, so no test runs without a scratch
        // folder; TearDown still runs.
        ASSERT_FALSE(dir.path().empty());
        SaveDataManager::SetDirectory(dir.path());
        stats.eventManager = &events;
        manager = NewManager();
    }
    void TearDown() override {
        SaveDataManager::SetDirectory("");
        eng::Time::Reset();
    }
    // Adds one more manager to the same scene, wired to the same stats as the others. Its record
    // starts out fresh: it does not see what another manager holds in memory, only what reaches
    // the folder.
    SaveDataManager* NewManager() {
        auto* m = scene.CreateObject("SaveManager")->AddComponent<SaveDataManager>();
        m->persistentStats = &stats;
        m->gameStats = &gameStats;
        managers.push_back(m);
        return m;
    }
    // Every write handed over is on the disk (the writes run on the save's own thread).
    void Settle() {
        for (SaveDataManager* m : managers) m->FinishWrites();
    }
    std::string SavePath() const { return dir.File(SaveDataManager::kFileName); }
    // Waits for the writers first, so the bytes are those of the last finished write. A file that
    // cannot be read fails the test but does not end it.
    std::string Read(const std::string& path) {
        Settle();
        std::string bytes;
        EXPECT_TRUE(eng::ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    // Undoes Stored in reverse order: first the file encoding, then the JSON. It reads the file
    // itself, without the loader's fallback to the backup, so it shows what that one file holds.
    SaveData RecordIn(const std::string& path) {
        std::string text;
        SaveData record;
        EXPECT_TRUE(SaveCodec::Decode(Read(path), text)) << path;
        EXPECT_TRUE(SaveDataJson::Read(text, record)) << path;
        return record;
    }
    // Puts bytes in place as something other than the game would: no backup, no check file.
    static void Write(const std::string& path, const std::string& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A fatal assert only returns from this helper, which is why it returns void; the calling
        // test carries on.
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static std::string Stored(const SaveData& record) {
        return SaveCodec::Encode(SaveDataJson::Write(record));
    }
    // A record the next launch would read from this folder.
    SaveData NextLaunchRecord() {
        // Without the wait the new manager could load the folder while an older one is still
        // writing to it. Loading can also move damaged files aside, so calling this may change the
        // folder.
        Settle();
        SaveDataManager* next = NewManager();
        next->SaveDataManagerInit();
        return next->Current();
    }
};

}  // namespace

TEST_F(SaveManagerTest, FirstStartUsesAFreshRecordAndWritesNothingUntilSaved) {
    LogCapture log;
    // Having no file is a normal start: the call still returns true and logs no error.
    EXPECT_TRUE(manager->SaveDataManagerInit());
    EXPECT_TRUE(log.Has("UH OH NO LOAD"));
    EXPECT_TRUE(log.Has("SAVE MANAGER : FOUND SAVE : " + dir.path().string()));
    EXPECT_EQ(log.ErrorCount(), 0);
    // The shared values start out non-zero so the loads have something to overwrite: 77 coins and
    // distance 9 must both become 0.
    stats.SetCoins(77);
    stats.SetBestDistance(9);
    stats.UnlockedPowerups = true;
    manager->LoadCoins();
    manager->LoadBestDistance();
    manager->LoadUnlockedPowerups();
    EXPECT_EQ(stats.GetTotalCoins(), 0);
    EXPECT_EQ(stats.GetBestDistance(), 0);
    EXPECT_FALSE(stats.UnlockedPowerups);
    EXPECT_TRUE(dir.Entries().empty());

    manager->Save();
    Settle();
    // Only the save and its check file appear. There is no backup, because there was no earlier
    // file to keep.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{SaveDataManager::kFileName, "save_data.bin.sum"}));
    EXPECT_EQ(Read(SavePath()), SaveCodec::Encode(SaveDataJson::Write(SaveData{})));
    EXPECT_EQ(manager->SaveDataPath(), SavePath());
}

TEST_F(SaveManagerTest, HighScoresKeepTheBestThreeHighestFirst) {
    // Each step works on the table the previous one left. The first score creates three slots
    // padded with zeros, 200 pushes 120 and 50 down one place, and 10 and -5 are below the third
    // place, 50, so they change nothing.
    const std::pair<int, std::vector<int32_t>> steps[] = {
        {120, {120, 0, 0}},   {50, {120, 50, 0}},   {200, {200, 120, 50}},
        {10, {200, 120, 50}}, {-5, {200, 120, 50}},
    };
    // The table is optional and has no value until a score is added, which differs from a table of
    // three zeros.
    EXPECT_FALSE(manager->Current().HighScores.has_value());
    for (const auto& [score, table] : steps) {
        manager->AddHighScore(score);
        EXPECT_EQ(manager->Current().HighScores, table) << "after " << score;
    }
    EXPECT_FALSE(manager->IsSavePending());  // adding alone only changes memory
}

TEST_F(SaveManagerTest, BestRunStatsChangeOnlyForStrictlyBetterRuns) {
    SaveData& save = manager->Current();
    save.BestDistance = 100;
    save.MostCoinsOneRun = 5;
    save.MostBossesOneRun = 1;
    // Deliberately different from the record's 100, so a tie that copied the distance across would
    // show up as 100 instead of 7.
    stats.SetBestDistance(7);
    // The order is score, distance, coins, bosses. The last three equal the stored bests exactly,
    // while 1500 enters the still empty score table.
    const int tie[] = {1500, 100, 5, 1};
    stats.SetScoreVariables(tie);
    manager->StoreBestRunStats();
    EXPECT_EQ(save.HighScores, (std::vector<int32_t>{1500, 0, 0}));
    EXPECT_EQ(save.BestDistance, 100);
    EXPECT_EQ(save.MostCoinsOneRun, 5);
    EXPECT_EQ(save.MostBossesOneRun, 1);
    EXPECT_EQ(stats.GetBestDistance(), 7);  // an equal run does not touch the shared value either
    EXPECT_TRUE(manager->IsSavePending());

    // Each best is beaten by exactly one, the smallest run that counts as better. The score 900 is
    // lower than 1500 and takes second place.
    const int better[] = {900, 101, 6, 2};
    stats.SetScoreVariables(better);
    manager->StoreBestRunStats();
    EXPECT_EQ(save.HighScores, (std::vector<int32_t>{1500, 900, 0}));
    EXPECT_EQ(save.BestDistance, 101);
    EXPECT_EQ(stats.GetBestDistance(), 101);
    EXPECT_EQ(save.MostCoinsOneRun, 6);
    EXPECT_EQ(save.MostBossesOneRun, 2);
}

TEST_F(SaveManagerTest, CopiesBetweenTheRecordAndTheSharedAssets) {
    LogCapture log;
    stats.SetCoins(300);
    manager->UpdateTotalCoins();
    EXPECT_EQ(manager->Current().Coins, 300);
    EXPECT_TRUE(log.Has("SAVE MANAGER : Updating Coins = 300 Save: 300"));
    EXPECT_TRUE(manager->IsSavePending());

    // The lifetime coin counter counts what finished runs collected, not the balance at each run's end.
    for (int run = 0; run < 4; ++run) manager->UpdateTotalCoins();
    EXPECT_EQ(manager->Current().totalCoinsCollected, 0);
    gameStats.persistentStats = &stats;
    for (int runCoins : {3, 5}) {
        // Starts a new run, so the lifetime total takes 3 and then 5, giving 8, while the balance
        // grows from 300 to 308.
        gameStats.ResetStats();
        gameStats.UpdateCoins(runCoins);
        stats.UpdateCoins(runCoins);
        manager->UpdateTotalCoins();
    }
    EXPECT_EQ(manager->Current().totalCoinsCollected, 8);
    EXPECT_EQ(manager->Current().Coins, 308);

    // The first manager already has a save pending, so a second one is needed to show that the
    // totals leave the flag clear.
    SaveDataManager* other = NewManager();  // the run totals request no save
    SaveData& save = other->Current();
    gameStats.UpdateDistance(120);
    gameStats.IncrementBossKills();
    gameStats.IncrementDeathCount();
    // Two rounds show that the calls add up rather than overwrite: a distance of 120 gives 240,
    // and one boss kill gives 2.
    for (int i = 0; i < 2; ++i) {
        other->UpdateTotalDistanceRan();
        other->UpdateTotalBossKils();
        other->UpdateTotalDeaths();
        other->UpdateTotalRestarts();
        other->UpdateTotalAdsWatched();
    }
    EXPECT_EQ(save.totalDistanceRan, 240);
    EXPECT_EQ(save.totalBossKills, 2);
    EXPECT_EQ(save.totalDeaths, 2);
    EXPECT_EQ(save.totalRestarts, 2);
    EXPECT_EQ(save.totalAdsWatched, 2);
    EXPECT_FALSE(other->IsSavePending());

    save.totalDistanceRan = 2147483647 - 50;  // a lifetime total stops at the limit instead of wrapping
    // The total is 50 short of the 32-bit limit and the run adds 120, so a plain sum would go 70
    // beyond what the type can hold.
    other->UpdateTotalDistanceRan();
    EXPECT_EQ(save.totalDistanceRan, 2147483647);

    stats.UnlockedPowerups = true;
    // Comes last because, unlike the totals, it does request a save and would spoil the check
    // above.
    other->UpdateUnlockedPowerups();
    EXPECT_TRUE(save.unlockedPowerups);
    EXPECT_TRUE(other->IsSavePending());
}

TEST_F(SaveManagerTest, ConsentAndIdentitySettersRequestASave) {
    LogCapture log;
    // The getter logs the value it returns, so the same call is made again after the setter to see
    // the line change from False to True.
    EXPECT_FALSE(manager->GetGDRPAsked());
    EXPECT_TRUE(log.Has("SaveDataManager : ----------------------------------------- GDRP False"));
    EXPECT_TRUE(manager->SetGDPRAsked(true));
    EXPECT_TRUE(manager->SetGDPRPermission(true));
    EXPECT_TRUE(manager->SetDeviceNumber(4242));
    EXPECT_TRUE(manager->SetGroupCode("B"));
    EXPECT_TRUE(manager->IsSavePending());
    EXPECT_TRUE(manager->GetGDRPAsked());
    EXPECT_TRUE(log.Has("GDRP True"));
    EXPECT_TRUE(manager->GetGDPRPermission());
    EXPECT_EQ(manager->GetDeviceNumber(), 4242);
    EXPECT_EQ(manager->Current().GroupCode, "B");
}

TEST_F(SaveManagerTest, TenRequestsInAFrameCauseOneWrite) {
    // The end-of-frame check is a sequence and has to be started. Without it the late requests
    // below would still be pending after their own frame.
    manager->StartSequence(manager->SaveOnEndOfFrame());
    auto* late = scene.CreateObject("Late")->AddComponent<LateRequester>();
    late->manager = manager;

    // Requests only raise a flag, so ten of them cost the same as one.
    for (int i = 0; i < 10; ++i) manager->ShouldSave();
    loop.Tick(1.0f / 60);  // seen by the per-frame check
    // WriteCount counts records handed to the writer, not finished writes, so it can be checked
    // without settling.
    EXPECT_EQ(manager->WriteCount(), 1);
    EXPECT_FALSE(manager->IsSavePending());

    late->requests = 10;
    loop.Tick(1.0f / 60);  // made after the per-frame check: the end of the frame writes them
    EXPECT_EQ(manager->WriteCount(), 2);
    EXPECT_FALSE(manager->IsSavePending());

    loop.Tick(1.0f / 60);
    loop.Tick(1.0f / 60);
    EXPECT_EQ(manager->WriteCount(), 2);  // no request, no write
}

TEST_F(SaveManagerTest, PendingSavesAreWrittenWhenTheAppPausesOrQuits) {
    manager->ShouldSave();
    // A resume is not a reason to write; the request stays pending until the app really pauses.
    scene.ApplicationPause(false);
    EXPECT_EQ(manager->WriteCount(), 0);
    scene.ApplicationPause(true);
    EXPECT_EQ(manager->WriteCount(), 1);
    scene.ApplicationQuit();
    EXPECT_EQ(manager->WriteCount(), 1);  // nothing pending any more
    manager->ShouldSave();
    scene.ApplicationQuit();
    EXPECT_EQ(manager->WriteCount(), 2);
    // Checked without Settle, so the test relies on the file being in place by the time the quit
    // call returns.
    EXPECT_TRUE(eng::Exists(SavePath()));
}

TEST_F(SaveManagerTest, SavedRecordLoadsBackAndThePreviousFileIsKept) {
    SaveData& save = manager->Current();
    save.Coins = 10;
    // Quotes and a two-byte UTF-8 character check that JSON escaping and the file encoding give
    // back the same bytes.
    save.GroupCode = "team \"\xC3\xA9\"";
    manager->Save();
    Settle();  // else the second save may take the first one's place before it is written
    save.Coins = 20;
    save.HighScores = std::vector<int32_t>{3, 2, 1};
    manager->Save();

    // The reference still points at the first manager's live record, so this compares what is in
    // memory with what a new manager read from disk.
    EXPECT_EQ(NextLaunchRecord(), save);
    EXPECT_EQ(RecordIn(eng::AtomicFileWriter::BackupPathFor(SavePath())).Coins, 10);

    save.Coins = 999;  // unsaved
    // Reload goes back to the file and drops what was only in memory, so 999 gives way to the
    // saved 20.
    manager->Reload();
    EXPECT_EQ(manager->Current().Coins, 20);
}

TEST_F(SaveManagerTest, ClearWritesAFreshRecordAtOnce) {
    SaveData& save = manager->Current();
    save.Coins = 500;
    save.MagnetizerLevel = 3;
    save.GDPR_Asked = true;
    save.totalDeaths = 8;
    manager->Save();
    // No ShouldSave and no tick follow, so Clear has to hand the fresh record over itself. If the
    // save before it is still waiting, the fresh record replaces it, and the file ends up the
    // same.
    manager->Clear();
    EXPECT_EQ(manager->Current(), SaveData{});
    EXPECT_EQ(RecordIn(SavePath()), SaveData{});
}

TEST_F(SaveManagerTest, DamagedFileIsKeptAsideLoggedOnceAndTheGameGoesOnFresh) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    eng::Rng rng(1234);
    std::string noise;
    for (int i = 0; i < 300; ++i) noise += static_cast<char>(rng.NextU32() & 0xFF);
    std::string good = SaveCodec::Encode(SaveDataJson::Write(SaveData{}));
    // The cases break different layers in turn: the file encoding, the JSON syntax, the shape of
    // the document, the type of a field and the text encoding. The loader has to treat them all
    // alike.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not Base64", "this is not a save file!"},
        {"truncated", good.substr(0, good.size() - 7)},
        {"bad JSON", SaveCodec::Encode("{\"Coins\":12,")},
        {"not an object", SaveCodec::Encode("[1,2,3]")},
        {"wrong field type", SaveCodec::Encode("{\"Coins\":\"lots\"}")},
        {"not UTF-8", SaveCodec::Encode("{\"GroupCode\":\"\xFF\"}")},
        {"random bytes", noise},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A folder for each case keeps the count of files kept aside at exactly one.
        testsupport::ScratchDir caseDir;
        SaveDataManager::SetDirectory(caseDir.path());
        const std::string path = caseDir.File(SaveDataManager::kFileName);
        Write(path, bytes);

        LogCapture log;
        SaveDataManager* m = NewManager();
        EXPECT_TRUE(m->SaveDataManagerInit());
        EXPECT_EQ(m->Current(), SaveData{});
        EXPECT_EQ(log.ErrorCount(), 1);
        // The damaged file is moved, not copied, so the save's name is free and the next save has
        // no bad file to turn into a backup.
        EXPECT_FALSE(eng::Exists(path));
        ASSERT_EQ(caseDir.CountStartingWith("save_data.bin.corrupt-"), 1);

        m->Current().Coins = 5;
        m->Save();
        EXPECT_EQ(RecordIn(path).Coins, 5);
        for (const auto& entry : caseDir.Entries())  // the damaged bytes are still there, untouched
            if (entry.rfind("save_data.bin.corrupt-", 0) == 0) {
                EXPECT_EQ(Read(caseDir.File(entry)), bytes);
            }
        // Saving after the recovery must not report the damage a second time.
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

TEST_F(SaveManagerTest, DamagedFileFallsBackToTheBackup) {
    manager->Current().Coins = 1;
    manager->Save();
    // The first save has to be on the disk before the second begins, or it could be replaced while
    // waiting and there would be no backup.
    Settle();
    manager->Current().Coins = 2;
    manager->Save();  // the backup holds Coins 1
    Settle();
    std::string backup = eng::AtomicFileWriter::BackupPathFor(SavePath());
    {
        // Only the save is overwritten. The backup still holds the first record, so the next
        // launch can go on with Coins 1.
        std::FILE* f = std::fopen(SavePath().c_str(), "wb");
        std::fputs("garbage", f);
        std::fclose(f);
    }
    LogCapture log;
    EXPECT_EQ(NextLaunchRecord().Coins, 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("continuing from the backup"));

    // Both damaged: both are kept aside and the game starts fresh, still with one error line.
    {
        std::FILE* f = std::fopen(backup.c_str(), "wb");
        std::fputs("more garbage", f);
        std::fclose(f);
    }
    {
        // The launch above moved the damaged save aside, so a new one has to be put in its place.
        std::FILE* f = std::fopen(SavePath().c_str(), "wb");
        std::fputs("garbage again", f);
        std::fclose(f);
    }
    log.Clear();
    EXPECT_EQ(NextLaunchRecord(), SaveData{});
    EXPECT_EQ(log.ErrorCount(), 1);
    // One copy comes from each launch, so the names given to files kept aside must differ or the
    // second would overwrite the first.
    EXPECT_EQ(dir.CountStartingWith("save_data.bin.corrupt-"), 2);
    EXPECT_EQ(dir.CountStartingWith("save_data.bin.bak.corrupt-"), 1);
}

TEST_F(SaveManagerTest, NoFileButABackupContinuesFromTheBackup) {
    manager->Current().Coins = 3;
    manager->Save();
    Settle();
    // Saving the unchanged record again still replaces the file, and the first version, also with
    // Coins 3, becomes the backup.
    manager->Save();
    std::remove(SavePath().c_str());  // as after a crash right after a damaged file was moved aside
    EXPECT_EQ(NextLaunchRecord().Coins, 3);
}

TEST_F(SaveManagerTest, AFailureOrCrashAtAnyWriteStepLeavesAReadableSave) {
    // A failure is an error the writer can still clean up after; a crash stops it dead, so
    // temporary files may stay behind until the next launch.
    for (bool crash : {false, true}) {
        for (int step = 1; step <= eng::AtomicFileWriter::kStepCount; ++step) {
            SCOPED_TRACE(std::string(crash ? "crash" : "failure") + " at step " + std::to_string(step));
            testsupport::ScratchDir caseDir;
            SaveDataManager::SetDirectory(caseDir.path());
            const std::string path = caseDir.File(SaveDataManager::kFileName);

            // The first save goes through the normal writer, so each step is tried with a good
            // older file in place.
            SaveDataManager* m = NewManager();
            m->Current().Coins = 1;
            m->Save();
            ASSERT_EQ(RecordIn(path).Coins, 1);

            savetest::FailingWriter writer(step, crash);
            m->SetFileWriter(&writer);
            m->Current().Coins = 2;
            LogCapture log;
            m->ShouldSave();
            loop.Tick(1.0f / 60);
            // False means the newest record did not reach the disk. It stays false for all steps,
            // even the last, where the new file is already visible.
            EXPECT_FALSE(m->FinishWrites());
            EXPECT_EQ(log.ErrorCount(), 1);
            EXPECT_EQ(m->Current().Coins, 2);  // kept in memory
            if (!crash) {
                EXPECT_EQ(caseDir.CountStartingWith("save_data.bin.tmp"), 0);
            }

            // The check file names the save and the backup the crash left, whichever they are.
            eng::FileCheck check;
            std::string bytes;
            ASSERT_TRUE(eng::ReadWholeFile(eng::AtomicFileWriter::CheckPathFor(path), bytes));
            ASSERT_TRUE(eng::FileCheck::Parse(bytes, check));
            EXPECT_TRUE(check.Matches(eng::FileCheck::Hash(Read(path))));
            if (const std::string backup = eng::AtomicFileWriter::BackupPathFor(path); eng::Exists(backup)) {
                EXPECT_TRUE(check.Matches(eng::FileCheck::Hash(Read(backup))));
            }

            // The next launch reads either the old file or the new one, never a broken one, and clears
            // away the temporary files of the crash.
            log.Clear();
            // FlushDir is the one step at which the new save already has its final name, so the
            // launch finds Coins 2. Stopping at any other step leaves the old save with Coins 1.
            const int expected = step == static_cast<int>(eng::AtomicFileWriter::Step::FlushDir) ? 2 : 1;
            // This settles the failed manager again as well, which must not log its error a second
            // time.
            EXPECT_EQ(NextLaunchRecord().Coins, expected);
            EXPECT_EQ(log.ErrorCount(), 0);
            for (const char* temporary :
                 {"save_data.bin.tmp", "save_data.bin.bak.tmp", "save_data.bin.sum.tmp"})
                EXPECT_EQ(caseDir.CountStartingWith(temporary), 0) << temporary;

            // A failed write is tried again at the next requested save.
            m->SetFileWriter(nullptr);
            m->ShouldSave();
            loop.Tick(1.0f / 60);
            EXPECT_EQ(RecordIn(path).Coins, 2);
            EXPECT_TRUE(m->FinishWrites());
            EXPECT_EQ(caseDir.CountStartingWith("save_data.bin.tmp"), 0);
        }
    }
}

TEST_F(SaveManagerTest, ACrashDuringTheFirstSaveLeavesNoBrokenFile) {
    // The range ends with Rename itself: a crash there still comes before the new file gets its
    // name. With no older save either, the launch must look like a first start.
    for (int step = 1; step < static_cast<int>(eng::AtomicFileWriter::Step::Rename) + 1; ++step) {
        testsupport::ScratchDir caseDir;
        SaveDataManager::SetDirectory(caseDir.path());
        LogCapture log;
        savetest::FailingWriter writer(step, true);
        SaveDataManager* m = NewManager();
        m->SetFileWriter(&writer);
        m->Current().Coins = 4;
        m->Save();
        m->SetFileWriter(nullptr);  // waits for the crashed write
        // Drops the error of the crashed write, so only what the launch logs is counted.
        log.Clear();
        EXPECT_EQ(NextLaunchRecord(), SaveData{}) << step;
        EXPECT_TRUE(log.Has("UH OH NO LOAD"));
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

TEST_F(SaveManagerTest, MissingSharedAssetsLogInsteadOfCrashing) {
    LogCapture log;
    manager->persistentStats = nullptr;
    manager->gameStats = nullptr;
    manager->LoadCoins();
    manager->UpdateTotalCoins();
    manager->UpdateTotalDeaths();
    // A list with one null entry, not an empty list, so that loading the items really meets a
    // missing asset.
    manager->itemData = {nullptr};
    manager->LoadItemStats();
    // Four calls with something missing, four error lines.
    EXPECT_EQ(log.ErrorCount(), 4);
    // The updates must find out that an asset is missing before they change the record.
    EXPECT_EQ(manager->Current(), SaveData{});
}

TEST_F(SaveManagerTest, TheFrameHandsTheSaveOverAndTheNewestRecordReachesTheDisk) {
    manager->StartSequence(manager->SaveOnEndOfFrame());
    // Puts a finished save in place before the writer is slowed down.
    manager->Current().Coins = 1;
    manager->Save();
    Settle();
    savetest::SlowWriter slow;
    manager->SetFileWriter(&slow);
    // Held before the first request, so no write can slip through.
    slow.Hold(true);
    for (int coins = 2; coins <= 5; ++coins) {  // four frames that save while the disk is stuck
        manager->Current().Coins = coins;
        manager->ShouldSave();
        loop.Tick(1.0f / 60);  // returns: the frame does not wait for the disk
        // Makes sure the writer has taken Coins 2. Otherwise the next frame could replace it while
        // it waited, and the number of started writes would depend on timing.
        if (coins == 2) slow.WaitUntilStarted(1);
    }
    EXPECT_EQ(manager->WriteCount(), 5);  // one per frame that asked
    // Must come before FinishWrites, which would otherwise wait for a writer that is never
    // released.
    slow.Hold(false);
    EXPECT_TRUE(manager->FinishWrites());
    // The first held write, then the newest; those between were replaced while they waited.
    EXPECT_EQ(slow.started(), 2);
    EXPECT_EQ(RecordIn(SavePath()).Coins, 5);
    // Coins 2 was the file in place when Coins 5 was written, so it became the backup; 3 and 4
    // never reached the disk.
    EXPECT_EQ(RecordIn(eng::AtomicFileWriter::BackupPathFor(SavePath())).Coins, 2);
    manager->SetFileWriter(nullptr);
}

TEST_F(SaveManagerTest, FinishWritesTellsWhetherEveryRequestedSaveReachedTheDisk) {
    LogCapture log;
    EXPECT_TRUE(manager->FinishWrites());  // none requested
    manager->Current().Coins = 1;
    manager->Save();
    EXPECT_TRUE(manager->FinishWrites());

    // Stopping at Rename means the new bytes never take the save's place, so the disk still holds
    // Coins 1.
    savetest::FailingWriter failing(static_cast<int>(eng::AtomicFileWriter::Step::Rename), false);
    manager->SetFileWriter(&failing);
    manager->Current().Coins = 2;
    manager->Save();
    EXPECT_FALSE(manager->FinishWrites());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("will try again at the next save"));
    EXPECT_FALSE(manager->FinishWrites());  // still not on the disk, and said only once
    EXPECT_EQ(log.ErrorCount(), 1);

    manager->SetFileWriter(nullptr);
    manager->Save();  // the retry carries everything the failed one had
    EXPECT_TRUE(manager->FinishWrites());
    EXPECT_EQ(RecordIn(SavePath()).Coins, 2);
}

TEST_F(SaveManagerTest, AFileSomethingElseWroteNeverBecomesTheBackup) {
    manager->Current().Coins = 1;
    manager->Save();
    Settle();
    manager->Current().Coins = 2;
    manager->Save();
    Settle();
    // The contents are a valid record, so decoding finds nothing wrong; only the check file can
    // tell that the game did not write it.
    Write(SavePath(), Stored(SaveData{}));  // as a second program on the folder would
    LogCapture log;
    manager->Current().Coins = 3;
    manager->Save();
    EXPECT_TRUE(manager->FinishWrites());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("is not a version this program wrote; the backup is left as it was"));
    EXPECT_EQ(RecordIn(SavePath()).Coins, 3);
    // The backup still holds Coins 1 from the first save. It is not 0, which would be the foreign
    // file, nor 2, which that file had overwritten.
    EXPECT_EQ(RecordIn(eng::AtomicFileWriter::BackupPathFor(SavePath())).Coins, 1);
    log.Clear();
    EXPECT_EQ(NextLaunchRecord().Coins, 3);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SaveManagerTest, ASaveAllocatesNothingOnTheGameThreadOrTheWriter) {
    if (!eng::AllocCounter::Active()) GTEST_SKIP() << "no counting hook in this binary";
    manager->StartSequence(manager->SaveOnEndOfFrame());
    SaveData& save = manager->Current();
    // A full table and a group code are set up beforehand, so their storage exists before counting
    // starts.
    save.HighScores = std::vector<int32_t>{500, 20, 0};
    save.GroupCode = "B";
    manager->Save();  // the first save warms what the system keeps per file
    Settle();
    manager->AddHighScore(1);
    eng::AllocScope scope;
    for (int i = 0; i < 20; ++i) {
        save.Coins = 1000 + i;
        // The scores run from 0 to 760 in steps of 40, so they fall below, between and above the
        // entries and the table really shifts while allocations are counted.
        manager->AddHighScore(i * 40);
        manager->ShouldSave();
        loop.Tick(1.0f / 60);
        // Waiting inside the loop gets each write finished within the counted stretch, so the
        // writer thread's allocations are included.
        manager->FinishWrites();
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The last pass set 1000 + 19. Reading the file back allocates, but the count was taken before
    // that.
    EXPECT_EQ(RecordIn(SavePath()).Coins, 1019);
}

TEST_F(SaveManagerTest, APurchaseCutOffAtAnyWriteStepLeavesTheBalanceAndTheItemTogether) {
    for (int step = 1; step <= eng::AtomicFileWriter::kStepCount; ++step) {
        SCOPED_TRACE("crash at step " + std::to_string(step));
        testsupport::ScratchDir caseDir;
        SaveDataManager::SetDirectory(caseDir.path());
        // A new wallet and item for each step, so each purchase starts with the item not bought.
        PersistentStats wallet;
        wallet.eventManager = &events;
        MagnetizerPowerupData magnet;
        magnet.pStats = &wallet;
        SaveDataManager* m = NewManager();
        m->persistentStats = &wallet;
        m->itemData = {&magnet};
        magnet.OnEnable();
        m->LoadItemStats();
        wallet.UpdateCoins(1000);
        // Copies the balance and the item into the record, giving a starting point of 1000 coins,
        // level 0 and a cost of 250.
        m->SavePurchase();
        m->Save();

        savetest::FailingWriter writer(step, true);
        // Changing the writer waits for the write in progress, so the starting point is saved by
        // the normal writer and only the purchase meets the crash.
        m->SetFileWriter(&writer);
        LogCapture log;
        magnet.PurchaseBehavior();
        // One call puts the lower balance and the raised level into the same record, so a single
        // file replacement carries both or neither.
        m->SavePurchase();
        loop.Tick(1.0f / 60);
        EXPECT_FALSE(m->FinishWrites());

        const SaveData after = NextLaunchRecord();
        // The level tells which version survived, and the other fields must agree with it. Bought
        // means 1000 - 250 = 750 coins and a next cost of 300; otherwise all is as before.
        const bool bought = after.MagnetizerLevel == 1;
        EXPECT_EQ(after.Coins, bought ? 750 : 1000) << "level " << after.MagnetizerLevel;
        EXPECT_EQ(after.MagnetizerCost, bought ? 300 : 250);
        EXPECT_EQ(after.UnlockedMagnetizer, bought);
        m->SetFileWriter(nullptr);
    }
}
