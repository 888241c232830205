/*
 * Checks which record a start goes on with, given a save, its backup and a check file that holds
 * hashes of both. Each test lets the real writer make two saves, damages or removes files behind
 * its back, calls the loader, and then looks at the coins, the number of error lines and the files
 * moved aside. The coins show the source: 2 is the save, 1 the backup, and 3 or 5 a file with a
 * changed digit. The loader also returns the versions it accepts, which a writer needs in order to
 * keep the present save as its next backup.
 */
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileCheck.h"
#include "engine/platform/PosixAtomicFileWriter.h"
#include "game/progress/SaveFileLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/core/LogCapture.h"
#include "engine/platform/FileSystem.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"
#include "tests/support/ScratchDir.h"

using namespace game;

namespace {

// 1,048,576, given alike to the writer's Bind and to the loader.
constexpr size_t kMax = 1 << 20;

SaveData WithCoins(int coins) {
    SaveData s;
    s.Coins = coins;
    // The same scores whatever the coins, so a test can see that the rest of the record came
    // through too.
    s.HighScores = std::vector<int32_t>{900, 120, 0};
    return s;
}

std::string Text(const SaveData& record) {
    return SaveDataJson::Write(record);
}

struct SaveFileLoaderTest : ::testing::Test {
    testsupport::ScratchDir dir;
    // The paths are built from one another, so the order of these members matters: the folder
    // first, then the save, then the two names derived from it. Tests with a folder per case
    // assign them again.
    std::string path = dir.File("save_data.bin");
    std::string backup = eng::AtomicFileWriter::BackupPathFor(path);
    std::string check = eng::AtomicFileWriter::CheckPathFor(path);

    // What two saves by the game leave: the save (coins 2), its backup (coins 1), the check file.
    void TwoSaves() {
        eng::PosixAtomicFileWriter writer;
        writer.Bind(path, kMax);
        ASSERT_TRUE(writer.Replace(SaveCodec::Encode(Text(WithCoins(1)))));
        // The second Replace turns the first file into the backup, which is why two saves are
        // needed to get all three files.
        ASSERT_TRUE(writer.Replace(SaveCodec::Encode(Text(WithCoins(2)))));
    }
    void Put(const std::string& file, const std::string& bytes) {
        // Cuts the path down to the name after the last slash, because the folder helper takes a
        // name. It therefore only suits files in the fixture's own folder.
        dir.Write(file.substr(file.rfind('/') + 1), bytes);
    }
    std::string Get(const std::string& file) {
        std::string s;
        EXPECT_TRUE(eng::ReadWholeFile(file, s)) << file;
        return s;
    }
};

TEST_F(SaveFileLoaderTest, TheCheckFileCatchesFlipsTheRecordAloneCannot) {
    // The save's text with one change, as a flipped bit would leave it; stored as the game stores it.
    auto flipped = [](const char* from, const char* to) {
        return [=](std::string text) {
            // If the text to change is not found, replace throws, so a change in the JSON format
            // cannot turn a case into an undamaged one. The quotes in the pattern keep it from
            // matching longer keys that end in Coins.
            text.replace(text.find(from), std::string(from).size(), to);
            return SaveCodec::Encode(text);
        };
    };
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        bool keepCheck, keepBackup;
        int coins;     // what the next start goes on with
        bool damaged;  // one error line, and the save kept aside
    };
    // A flipped key still leaves valid JSON, but the coins would read as 0. A flipped digit reads
    // as a plausible 3, which only the check file can expose. With the hash wrong and no backup to
    // turn to, the readable 3 is still used, but the file is kept aside and an error logged.
    const Case cases[] = {
        {"flipped key", flipped("\"Coins\"", "\"COins\""), true, true, 1, true},
        {"flipped digit", flipped("\"Coins\":2", "\"Coins\":3"), true, true, 1, true},
        {"flipped digit, no backup", flipped("\"Coins\":2", "\"Coins\":3"), true, false, 3, true},
        {"flipped key, a save from before check files", flipped("\"Coins\"", "\"COins\""), false, true, 1,
         true},
        // Without a check file or a backup nothing can tell: the record reads as it always did.
        {"flipped key, no check file, no backup", flipped("\"Coins\"", "\"COins\""), false, false, 0, false},
        {"flipped digit, no check file", flipped("\"Coins\":2", "\"Coins\":3"), false, true, 3, false},
        {"unchanged", [](std::string text) { return SaveCodec::Encode(text); }, true, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir caseDir;
        // TwoSaves writes to the fixture's path, so it has to point into this case's folder first.
        path = caseDir.File("save_data.bin");
        backup = eng::AtomicFileWriter::BackupPathFor(path);
        check = eng::AtomicFileWriter::CheckPathFor(path);
        TwoSaves();
        const std::string damaged = c.damage(Text(WithCoins(2)));
        caseDir.Write("save_data.bin", damaged);
        if (!c.keepCheck) std::filesystem::remove(check);
        if (!c.keepBackup) std::filesystem::remove(backup);

        eng::LogCapture log;
        SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
        EXPECT_EQ(r.record.Coins, c.coins);
        // Holds for each case, whether the record came from the save or the backup.
        EXPECT_EQ(r.record.HighScores, WithCoins(0).HighScores);
        EXPECT_EQ(log.ErrorCount(), c.damaged ? 1 : 0);
        EXPECT_EQ(caseDir.CountStartingWith("save_data.bin.corrupt-"), c.damaged ? 1 : 0);
        // A damaged save is moved away, while one that passes stays where it is.
        EXPECT_EQ(eng::Exists(path), !c.damaged);
        for (const auto& entry : caseDir.Entries())  // kept as it was
            if (entry.rfind("save_data.bin.corrupt-", 0) == 0) {
                EXPECT_EQ(Get(caseDir.File(entry)), damaged);
            }
    }
}

TEST_F(SaveFileLoaderTest, WhenNeitherFileIsWholeTheRecordComesFromWhatStillReads) {
    // A record of `coins` as the game stores it, with one change such as a flipped bit leaves.
    auto stored = [](int coins, const char* from, const char* to) {
        std::string text = Text(WithCoins(coins));
        text.replace(text.find(from), std::string(from).size(), to);
        return SaveCodec::Encode(text);
    };
    // A marker rather than an empty string, since an empty file would be a different case from a
    // missing one.
    const std::string none = "-";  // no file at all
    struct Case {
        const char* name;
        std::string save, backup;
        int coins;  // what the next start goes on with
        int keptAside;
    };
    // With no whole file left, a backup that still reads comes first: its 5 wins over a save whose
    // key is broken. A save with a changed digit, 3, is used when the backup cannot be read, and
    // only when neither reads does the game start from 0.
    const Case cases[] = {
        {"no save, the backup's digit flipped", none, stored(1, "\"Coins\":1", "\"Coins\":5"), 5, 1},
        {"no save, the backup unreadable", none, "not a save", 0, 1},
        {"save unreadable, the backup's digit flipped", "not a save", stored(1, "\"Coins\":1", "\"Coins\":5"),
         5, 2},
        {"save's key flipped, the backup's digit flipped", stored(2, "\"Coins\":2", "\"COins\":2"),
         stored(1, "\"Coins\":1", "\"Coins\":5"), 5, 2},
        {"save's digit flipped, the backup unreadable", stored(2, "\"Coins\":2", "\"Coins\":3"), "not a save",
         3, 2},
        {"both unreadable", "not a save", "nor this", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir caseDir;
        path = caseDir.File("save_data.bin");
        // Leaves a good check file behind, and that is what exposes the changed digits in files
        // that otherwise parse.
        TwoSaves();
        if (c.save == none)
            std::filesystem::remove(path);
        else
            caseDir.Write("save_data.bin", c.save);
        caseDir.Write("save_data.bin.bak", c.backup);

        eng::LogCapture log;
        SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
        EXPECT_EQ(r.record.Coins, c.coins);
        // One line per start, even when two files are damaged.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(caseDir.CountStartingWith("save_data.bin.corrupt-") +
                      caseDir.CountStartingWith("save_data.bin.bak.corrupt-"),
                  c.keptAside);
        // The field stays empty here because the damaged files could be moved out of the way.
        EXPECT_TRUE(r.damagedFile.empty());
    }
}

TEST_F(SaveFileLoaderTest, ABackupThatIsNotARegularFileIsMovedAsideSoTheNextSaveCanReplaceIt) {
    TwoSaves();
    std::filesystem::remove(backup);
    // A folder under the backup's name cannot be read as a backup, and it would stand in the way
    // of the next one.
    std::filesystem::create_directory(backup);
    eng::LogCapture log;
    SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
    EXPECT_EQ(r.record.Coins, 2);
    // The save itself is whole, so nothing is lost and a plain log line is enough.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Has("the backup " + backup + " is not a regular file"));
    EXPECT_FALSE(eng::Exists(backup));

    eng::PosixAtomicFileWriter writer;
    writer.Bind(path, kMax);
    // A new writer knows no earlier versions. Passing on the loader's list lets it accept the
    // present save as its own and keep it as the backup.
    writer.SetKnownGood(r.known);
    std::string error;
    EXPECT_TRUE(writer.Replace(SaveCodec::Encode(Text(WithCoins(3))), &error)) << error;
    SaveData kept;
    std::string text;
    ASSERT_TRUE(SaveCodec::Decode(Get(backup), text));
    ASSERT_TRUE(SaveDataJson::Read(text, kept));
    EXPECT_EQ(kept.Coins, 2);
}

TEST_F(SaveFileLoaderTest, NoSingleBitFlipOfTheSaveLosesCoinsSilently) {
    TwoSaves();
    const std::string good = Get(path);
    const std::string previous = Get(backup);
    int flips = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = good;
            bytes[i] = static_cast<char>(bytes[i] ^ (1 << bit));
            // Only the save is rewritten in each pass. The backup and the check file must come
            // through every load unchanged, or a later pass could not end with Coins 1.
            Put(path, bytes);
            eng::LogCapture log;
            SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
            ASSERT_EQ(r.record.Coins, 1) << "byte " << i << " bit " << bit;  // the backup's
            // A flip can happen to turn the save into the very bytes of the backup, a version still good.
            ASSERT_EQ(log.ErrorCount(), bytes == previous ? 0 : 1) << "byte " << i << " bit " << bit;
            // Clears the copy this pass kept aside, so they do not pile up over thousands of
            // loads.
            for (const auto& entry : dir.Entries())
                if (entry.rfind("save_data.bin.corrupt-", 0) == 0)
                    std::filesystem::remove(dir.path() / entry);
            ++flips;
        }
    }
    // Guards against a loop that hardly ran: more than 1000 flips needs a save of at least 126
    // bytes.
    EXPECT_GT(flips, 1000);
}

TEST_F(SaveFileLoaderTest, ASaveThatIsNotARegularFileIsKeptAsideWithoutWaitingOnIt) {
    TwoSaves();
    std::filesystem::remove(path);
    // Opening a pipe for plain reading blocks until something opens it for writing, so a loader
    // that simply opened the save would hang here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    eng::LogCapture log;
    SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
    EXPECT_EQ(r.record.Coins, 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("it is not a regular file"));
    EXPECT_FALSE(eng::Exists(path));
    EXPECT_EQ(dir.CountStartingWith("save_data.bin.corrupt-"), 1);
    EXPECT_TRUE(r.damagedFile.empty());
}

TEST_F(SaveFileLoaderTest, ADamagedBackupWithNoSaveIsKeptAsideWithAMessage) {
    TwoSaves();
    std::filesystem::remove(path);
    Put(backup, "not a save");
    eng::LogCapture log;
    SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
    // With no save and an unreadable backup there is nothing to go on with, so the record is
    // fresh, and the loss counts as an error.
    EXPECT_EQ(r.record, SaveData{});
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("the backup " + backup + " is damaged")) << log.Lines().back().text;
    EXPECT_FALSE(eng::Exists(backup));
    EXPECT_EQ(dir.CountStartingWith("save_data.bin.bak.corrupt-"), 1);
}

TEST_F(SaveFileLoaderTest, ADamagedCheckFileIsSetAsideAndTheSaveJudgedByItsContents) {
    TwoSaves();
    // Starts like a check file but holds no usable hash, so it must not be taken as proof that the
    // save is bad.
    Put(check, "check 1 crc64 garbage\n");
    eng::LogCapture log;
    SaveFileLoader::Result r = SaveFileLoader::Load(path, kMax);
    EXPECT_EQ(r.record.Coins, 2);
    // Losing the check file costs no progress, so it is logged but not as an error.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(log.Has("the check file " + check + " is damaged"));
    EXPECT_FALSE(eng::Exists(check));
    // Both files are whole records, so the writer may go on from both.
    EXPECT_TRUE(r.known.Matches(eng::FileCheck::Hash(Get(path))));
    EXPECT_TRUE(r.known.Matches(eng::FileCheck::Hash(Get(backup))));
}

}  // namespace
