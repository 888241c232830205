// Two copies of the shipped program started together on one data folder: the one that gets the folder
// plays and saves, the other stops at start-up without touching anything, and the save that is left is
// whole. Runs the real program as two processes, as a player double-tapping the icon would.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileCheck.h"
#include "engine/platform/FileSystem.h"
#include "game/progress/SaveFileLoader.h"
#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

constexpr size_t kMaxSave = 1 << 20;

struct Instance {
    pid_t pid = -1;
    int exit = -1;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    std::string s;
    return eng::ReadWholeFile(path, s) ? s : std::string();  // a file the run never wrote reads as empty
}

// Starts the program with `args`, its standard output and error going to files in `dir`.
pid_t Start(const std::vector<std::string>& args, const testsupport::ScratchDir& dir, int index) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(RUNNER_EXECUTABLE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string out = dir.File("out" + std::to_string(index));
    const std::string err = dir.File("err" + std::to_string(index));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int r = posix_spawn(&pid, RUNNER_EXECUTABLE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : -1;
}

void Finish(Instance& in, const testsupport::ScratchDir& dir, int index) {
    int status = 0;
    while (::waitpid(in.pid, &status, 0) < 0 && errno == EINTR) {
    }
    in.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    in.out = ReadText(dir.File("out" + std::to_string(index)));
    in.err = ReadText(dir.File("err" + std::to_string(index)));
}

int64_t Balance(const Instance& in) {
    std::string s = in.out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t nl = s.rfind('\n');
    auto summary = nlohmann::json::parse(s.substr(nl == std::string::npos ? 0 : nl + 1));
    EXPECT_EQ(summary["saved"], true);
    return summary["balance"].get<int64_t>();
}

TEST(TwoInstancesTest, TwoProgramsOnOneFolderNeverLoseTheSave) {
    for (int pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        testsupport::ScratchDir dir;
        const std::string data = dir.File("data");
        const std::string save = eng::JoinPath(data, "save_data.bin");
        // A save from an earlier session, so there is something to lose.
        Instance first;
        first.pid = Start(
            {"--headless", "--seconds", "1", "--grant-coins", "7", "--json", "--data-dir", data}, dir, 0);
        ASSERT_GT(first.pid, 0);
        Finish(first, dir, 0);
        ASSERT_EQ(first.exit, 0) << first.err;
        const int64_t before = Balance(first);

        Instance two[2];
        for (int i = 0; i < 2; ++i) {
            const std::string seed = std::to_string(pair * 2 + i + 1);
            two[i].pid = Start({"--headless", "--autoplay", "--autostart", "--seconds", "300", "--seed", seed,
                                "--grant-coins", "10", "--json", "--data-dir", data},
                               dir, i + 1);
            ASSERT_GT(two[i].pid, 0);
        }
        for (int i = 0; i < 2; ++i) Finish(two[i], dir, i + 1);

        int64_t survivor = -1;
        int stopped = 0;
        for (const Instance& in : two) {
            if (in.exit == 0) {
                // Played, and every save it asked for is on the disk. Both may play if one was done
                // before the other started: the later one then went on from the earlier one's save.
                const int64_t balance = Balance(in);
                EXPECT_GE(balance, before + 10);
                survivor = std::max(survivor, balance);
                continue;
            }
            ++stopped;
            EXPECT_EQ(in.exit, 1) << in.err;
            EXPECT_EQ(in.out, "");
            EXPECT_EQ(in.err, "runner: the data folder " + data + " is in use by another instance\n");
        }
        ASSERT_LE(stopped, 1) << "no instance played";

        // What the next start finds: the survivor's record, nothing damaged, no stray temporaries.
        eng::LogCapture log;
        game::SaveFileLoader::Result loaded = game::SaveFileLoader::Load(save, kMaxSave);
        EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_EQ(loaded.record.Coins, survivor);
        EXPECT_TRUE(eng::Exists(eng::AtomicFileWriter::BackupPathFor(save)));
        eng::FileCheck check;
        ASSERT_TRUE(eng::FileCheck::Parse(ReadText(eng::AtomicFileWriter::CheckPathFor(save)), check));
        EXPECT_TRUE(check.Matches(eng::FileCheck::Hash(ReadText(save))));
        EXPECT_TRUE(
            check.Matches(eng::FileCheck::Hash(ReadText(eng::AtomicFileWriter::BackupPathFor(save)))));
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

}  // namespace
