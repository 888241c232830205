/*
 * Exercises the file helpers and the atomic replace against a real scratch folder. The first tests
 * cover reading, telling file kinds apart, probing for writability and clearing leftovers. The
 * last one takes a single writer through successive replacements, reading the file, its backup and
 * its check file back from disk, so each stage there depends on the state left by the one before.
 */
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileCheck.h"
#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/PosixAtomicFileWriter.h"
#include "tests/support/ScratchDir.h"

namespace eng {
namespace {

TEST(FileSystem, OnlyRegularFilesAreReadAndNothingWaitsOnAFifo) {
    testsupport::ScratchDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Starts non-empty to show that a failed read clears the output instead of leaving old content
    // in it.
    std::string out = "old";
    EXPECT_FALSE(ReadWholeFile(fifo, out));  // returns at once: no writer is ever waited for
    EXPECT_EQ(out, "");
    EXPECT_EQ(KindOf(fifo), FileKind::Other);
    EXPECT_EQ(KindOf(dir.path().string()), FileKind::Other);
    EXPECT_EQ(KindOf(dir.File("none")), FileKind::None);
    dir.Write("file", "abc");
    EXPECT_EQ(KindOf(dir.File("file")), FileKind::Regular);
    EXPECT_TRUE(ReadWholeFile(dir.File("file"), out));
    EXPECT_EQ(out, "abc");
    // The file holds 3 bytes against a limit of 2, and the read is refused rather than cut short.
    EXPECT_FALSE(ReadWholeFile(dir.File("file"), out, 2));  // over the limit
}

TEST(FileSystem, AWritableFileIsCheckedWithoutChangingWhatIsThere) {
    testsupport::ScratchDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    dir.Write("old.png", "picture");
    struct Case {
        std::string path, why;  // why empty: writable
    };
    // The expected message also gives the expected verdict, since an empty one means writable. In
    // the last case the folder does exist, but /proc lets no file be created there, so the reason
    // comes from the system's error and not from the missing-folder check.
    const Case cases[] = {
        {dir.File("new.png"), ""},
        {dir.File("old.png"), ""},
        {"relative-in-the-working-folder.png", ""},
        {dir.File("no-such/x.png"), "the folder " + dir.File("no-such") + " does not exist"},
        {dir.path().string(), "cannot write " + dir.path().string() + ": it is a folder"},
        {fifo, "cannot write " + fifo + ": it is not a regular file"},
        {"/proc/runner-check.png", "cannot write /proc/runner-check.png: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(CheckWritableFile(c.path, why), c.why.empty()) << c.path;
        EXPECT_EQ(why, c.why);
    }
    // The check leaves no file behind, and one already there as it was.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"old.png", "pipe"}));
    // This path is resolved against the working folder, not the scratch one, so the listing above
    // would not show it left behind.
    EXPECT_FALSE(Exists("relative-in-the-working-folder.png"));
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(dir.File("old.png"), kept));
    EXPECT_EQ(kept, "picture");
}

TEST(FileSystem, TemporaryNamesBelongToTheProcess) {
    const std::string temp = AtomicFileWriter::TempPathFor("/d/save_data.bin");
    EXPECT_EQ(temp, "/d/save_data.bin.tmp-" + std::to_string(::getpid()));
}

TEST(FileSystem, StaleTemporariesOfAnyRunAreRemovedAndNothingElse) {
    testsupport::ScratchDir dir;
    const std::string path = dir.File("save_data.bin");
    for (const char* name :
         {"save_data.bin.tmp", "save_data.bin.tmp-123", "save_data.bin.bak.tmp", "save_data.bin.bak.tmp-9",
          "save_data.bin.sum.tmp-77", "save_data.bin", "save_data.bin.bak", "save_data.bin.sum",
          "save_data.bin.corrupt-20260101-000000", "other.tmp-1", "runner.log"})
        dir.Write(name, "x");
    // The name fits the pattern of a temporary, but it is a folder and has to survive.
    std::filesystem::create_directory(dir.path() / "save_data.bin.tmp-dir");
    // The five are the plain and the numbered temporary of the file, the same two of its backup,
    // and the numbered one of its check file.
    EXPECT_EQ(RemoveStaleTemporaries(path), 5);
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"other.tmp-1", "runner.log", "save_data.bin", "save_data.bin.bak",
                                        "save_data.bin.corrupt-20260101-000000", "save_data.bin.sum",
                                        "save_data.bin.tmp-dir"}));
}

TEST(FileSystem, ReplaceKeepsTheBackupOnlyFromAVersionItKnowsAndNamesBothInTheCheckFile) {
    testsupport::ScratchDir dir;
    const std::string path = dir.File("f");
    auto read = [](const std::string& p) {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(p, s)) << p;
        return s;
    };
    // Reads the check from disk each time, so it shows what a later run would find and not what
    // the writer remembers.
    auto check = [&] {
        FileCheck c;
        EXPECT_TRUE(FileCheck::Parse(read(AtomicFileWriter::CheckPathFor(path)), c));
        return c;
    };
    PosixAtomicFileWriter writer;
    writer.Bind(path, 1024);
    ASSERT_TRUE(writer.Replace("one"));
    // There was no earlier file, so the check names one version and no previous one.
    EXPECT_EQ(check(), FileCheck::Of(FileCheck::Hash("one")));
    ASSERT_TRUE(writer.Replace("two"));
    EXPECT_EQ(read(AtomicFileWriter::BackupPathFor(path)), "one");
    // Held in a variable because the previous hash is passed by pointer, where null stands for
    // none.
    const uint64_t one = FileCheck::Hash("one");
    EXPECT_EQ(check(), FileCheck::Of(FileCheck::Hash("two"), &one));
    // The writer's own record has to agree with the file on disk, as the next replacement is
    // judged by what is known.
    EXPECT_EQ(writer.knownGood(), check());
    EXPECT_EQ(writer.note(), "");

    // Something else wrote the file: it does not become the backup.
    dir.Write("f", "stranger");
    // The check names the hashes of "two" and "one", and "stranger" matches neither. The backup
    // therefore stays "one", and the new check pairs "three" with it.
    ASSERT_TRUE(writer.Replace("three"));
    EXPECT_EQ(read(path), "three");
    EXPECT_EQ(read(AtomicFileWriter::BackupPathFor(path)), "one");
    EXPECT_EQ(check(), FileCheck::Of(FileCheck::Hash("three"), &one));
    EXPECT_NE(writer.note().find("is not a version this program wrote"), std::string::npos) << writer.note();

    // The folder went away: it is made again.
    std::filesystem::remove_all(dir.path());
    // The backup went with the folder, so the check starts over with a single version, although
    // the same writer has written before.
    ASSERT_TRUE(writer.Replace("four"));
    EXPECT_EQ(read(path), "four");
    EXPECT_EQ(check(), FileCheck::Of(FileCheck::Hash("four")));
}

}  // namespace
}  // namespace eng
