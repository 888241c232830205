/*
 * Checks the file-backed log sink against real files in a scratch folder, and the static Log calls
 * against a sink in memory. The file tests write lines, bring them to disk with Flush or Close,
 * read the whole file back, split it and strip the time stamps before comparing. The Log test
 * changes the process-wide sink and quiet setting, so it puts both back before it judges the
 * results.
 */
#include "engine/platform/LogFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "tests/support/ScratchDir.h"

namespace eng {
namespace {

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
        out.push_back(text.substr(pos, end - pos));
    // After the loop pos is one past the last newline, so it equals the size only when the text is
    // empty or ends in a newline. An unfinished tail is reported here and is not among the
    // returned lines.
    EXPECT_EQ(pos, text.size()) << "the file ends inside a line";
    return out;
}

// The text of a line without its time stamp.
std::string Text(const std::string& line) {
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )");
    EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    // The stamp takes 25 characters: 10 for the date, the T, 12 for the time with milliseconds,
    // the Z and a space.
    return line.size() > 25 ? line.substr(25) : "";
}

TEST(LogFile, AppendsStampedLinesAfterWhatTheFileHeldAndCutsOverlongOnes) {
    testsupport::ScratchDir dir;
    const std::string path = dir.Write("runner.log", "an earlier session\n").string();
    {
        // The log lives in this inner block so that its destructor has run before the last read
        // below.
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(path, error)) << error;
        log.Write(LogLevel::Plain, "first");
        log.Write(LogLevel::Error, "ERROR: second");
        // Ten characters over the limit: kMaxLineBytes of them are kept and the marker is added on
        // top of that length.
        log.Write(LogLevel::Plain, std::string(LogFile::kMaxLineBytes + 10, 'x'));
        log.Flush();
        const auto lines = Lines(Read(path));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "an earlier session");
        EXPECT_EQ(Text(lines[1]), "first");
        EXPECT_EQ(Text(lines[2]), "ERROR: second");
        EXPECT_EQ(Text(lines[3]), std::string(LogFile::kMaxLineBytes, 'x') + " [cut]");
        log.Write(LogLevel::Plain, "written at the end");
    }
    EXPECT_EQ(Text(Lines(Read(path)).back()), "written at the end");  // closing writes what is left
}

TEST(LogFile, AFullFileMovesToDotOneAndNeitherPassesTheLimit) {
    testsupport::ScratchDir dir;
    const std::string path = dir.File("runner.log");
    dir.Write("runner.log.1", "a rotation of long ago\n");
    constexpr size_t kMax = 300;
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.Open(path, error, kMax)) << error;
    std::vector<std::string> all;
    for (int i = 0; i < 40; ++i) {
        all.push_back("line " + std::to_string(i));
        log.Write(LogLevel::Plain, all.back());
        if (i % 7 == 0) log.Flush();  // hand-overs of one line and of several
    }
    EXPECT_EQ(log.Close(), "");
    const std::string current = Read(path), older = Read(LogFile::RotatedPathFor(path));
    EXPECT_LE(current.size(), kMax);
    EXPECT_LE(older.size(), kMax);
    // Whole lines only, and the two files hold the newest lines in order.
    std::vector<std::string> kept;
    for (const auto& line : Lines(older)) kept.push_back(Text(line));
    for (const auto& line : Lines(current)) kept.push_back(Text(line));
    ASSERT_GE(kept.size(), 2u);
    // Compares with the newest kept.size() lines, so a lost, doubled or swapped line fails while
    // the number kept stays free.
    EXPECT_EQ(kept, std::vector<std::string>(all.end() - static_cast<long>(kept.size()), all.end()));
}

TEST(LogFile, APlaceThatIsNoFileIsRefusedWithTheReason) {
    testsupport::ScratchDir dir;
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(dir.path().string(), error));
    EXPECT_EQ(error, dir.path().string() + ": cannot open the log: Is a directory");
    log.Write(LogLevel::Error, "goes nowhere");  // and does no harm
    EXPECT_EQ(log.Close(), "");
}

// A sink that keeps what it is given.
struct KeptLines : LogSink {
    std::vector<std::string> lines;
    void Write(LogLevel level, std::string_view text) override {
        lines.push_back((level == LogLevel::Error ? "E " : "P ") + std::string(text));
    }
};

TEST(Log, TheSinkHasEveryLineWhileQuietKeepsPlainLinesOffTheConsole) {
    KeptLines sink;
    // The sink is a local handed over by pointer, so it must be taken out again before this test
    // returns.
    Log::SetSink(&sink);
    Log::SetQuiet(true);
    testing::internal::CaptureStderr();
    Log::Info("plain");
    Log::Error("ERROR: bad");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::SetQuiet(false);
    Log::SetSink(nullptr);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"P plain", "E ERROR: bad"}));
    EXPECT_EQ(console, "ERROR: bad\n");
}

}  // namespace
}  // namespace eng
