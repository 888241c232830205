/*
 * Checks how the data folder is chosen, created and reported when unusable, and the form of a few
 * small platform calls. The choice runs through a table of cases with a callback that counts how
 * often it is asked; the preparation tests work on real folders below a scratch folder. Product
 * names and the data folder are shared by the whole process: the fixture restores the names after
 * each of its tests, and the test that moves the folder puts it back itself.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/core/LogCapture.h"

#include "engine/platform/Stopwatch.h"
#include "tests/support/ScratchDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// One row of inputs with the expected folder. Only env may be null, which means unset and differs
// from set but empty; the other texts are dereferenced or made into paths without a check.
struct DirCase {
    const char* flag;
    const char* env;
    const char* pref;
    const char* chosen;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row. A null
// env needs its own text, since streaming a null char pointer is undefined.
void PrintTo(const DirCase& c, std::ostream* os) {
    *os << "flag '" << c.flag << "' env '" << (c.env ? c.env : "(unset)") << "' pref '" << c.pref << "'";
}

class DataDirPrecedenceTest : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDirPrecedenceTest, FlagThenEnvironmentThenPreferencePath) {
    const DirCase& c = GetParam();
    int prefAsked = 0;
    auto chosen = Platform::ChooseDataDir(c.flag, c.env, [&] {
        ++prefAsked;
        return fs::path(c.pref);
    });
    EXPECT_EQ(chosen, fs::path(c.chosen));
    // The preference path is asked for only when nothing else decides (asking creates folders).
    bool shouldAsk = !*c.flag && !(c.env && *c.env);
    EXPECT_EQ(prefAsked, shouldAsk ? 1 : 0);
}

// An empty variable falls through to the preference path just as an unset one does. When nothing
// is given the result is an empty path, which PrepareDataDir refuses further down.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirPrecedenceTest,
    ::testing::Values(DirCase{"/flag", "/env", "/pref", "/flag"}, DirCase{"", "/env", "/pref", "/env"},
                      DirCase{"", "", "/pref", "/pref"}, DirCase{"", nullptr, "/pref", "/pref"},
                      DirCase{"/flag", nullptr, "", "/flag"}, DirCase{"", nullptr, "", ""}));

// A program of its own, with an environment variable no other test uses.
class DataDirPrepareTest : public ::testing::Test {
protected:
    static constexpr const char* kEnv = "PLATFORM_TEST_DATA_DIR";
    void SetUp() override {
        saved = Platform::Product();
        Platform::SetProduct({"studio", "platform-test", kEnv});
    }
    void TearDown() override { Platform::SetProduct(saved); }
    testsupport::ScratchDir scratch;
    // Members are initialised in the order they are declared, so scratch has to stay above root.
    fs::path root = scratch.path();
    ProductNames saved;
};

TEST_F(DataDirPrepareTest, CreatesNestedFoldersAndLeavesNoProbe) {
    std::string error;
    auto dir = root / "a" / "b";
    ASSERT_TRUE(Platform::PrepareDataDir(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(DataDirPrepareTest, UnusableFolderGivesOneLine) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // cases use it as a folder.
    std::ofstream(root / "file") << "x";
    struct Case {
        fs::path dir;
        const char* starts;
    };
    const Case cases[] = {
        {root / "file" / "save", "cannot create the data directory "},
        {root / "file", "cannot create the data directory "},
        {fs::path(), "no data directory: give one with --data-dir DIR or PLATFORM_TEST_DATA_DIR"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Platform::PrepareDataDir(c.dir, error)) << c.dir;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(DataDirPrepareTest, ReadOnlyFolderIsReportedUnlessWeAreRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    auto dir = root / "ro";
    fs::create_directories(dir);
    // Read and execute let the owner enter and list the folder but create nothing in it, so the
    // failure comes from writing and not from creating the folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(Platform::PrepareDataDir(dir, error));
    EXPECT_NE(error.find("cannot write in the data directory"), std::string::npos) << error;
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(DataDirPrepareTest, InitUsesTheProductsEnvironmentVariableWhenNoFlagIsGiven) {
    const fs::path before = Platform::DataDir();
    auto dir = root / "from-env";
    ::setenv(kEnv, dir.c_str(), 1);
    std::string error;
    EXPECT_TRUE(Platform::InitDataDir("", error)) << error;
    EXPECT_EQ(Platform::DataDir(), dir);
    // The variable is still set here, so this also shows that the flag wins over it.
    EXPECT_TRUE(Platform::InitDataDir((root / "flag").string(), error));
    EXPECT_EQ(Platform::DataDir(), root / "flag");
    ::unsetenv(kEnv);
    // Put back the folder the rest of this process saves into.
    EXPECT_TRUE(Platform::InitDataDir(before.string(), error)) << error;
}

// True when `text` has the shape of `pattern`, where '9' stands for any digit and '+' for one or more.
bool Shaped(std::string_view text, std::string_view pattern) {
    // Matches greedily and never steps back: "9+.9+" on "12.3" takes 12, the dot and 3, ending at
    // t = 4. A pattern such as "9+9" could not match, because the first part would take every
    // digit.
    size_t t = 0;
    for (size_t p = 0; p < pattern.size(); ++p) {
        bool many = p + 1 < pattern.size() && pattern[p + 1] == '+';
        auto fits = [&](char c) { return pattern[p] == '9' ? c >= '0' && c <= '9' : c == pattern[p]; };
        if (t >= text.size() || !fits(text[t])) return false;
        ++t;
        if (many) {
            while (t < text.size() && fits(text[t])) ++t;
            // Steps over the '+' itself; the loop's own step then moves on to the next pattern
            // character.
            ++p;
        }
    }
    return t == text.size();
}

TEST(PlatformTest, VersionAndLocalTimeHaveTheirForms) {
    EXPECT_TRUE(Shaped(Platform::VersionText(), "9+.9+.9+")) << Platform::VersionText();
    EXPECT_TRUE(Shaped(Platform::LocalTime(), "9999-99-99 99:99:99")) << Platform::LocalTime();
}

TEST(PlatformTest, EmptyUrlIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(Platform::OpenUrl(""));
    EXPECT_TRUE(log.Has("cannot open an empty address"));
}

TEST(StopwatchTest, NeverRunsBackwards) {
    Stopwatch w;
    double a = w.ElapsedSeconds();
    double b = w.ElapsedSeconds();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a);
    // The first lap counts from the construction of the stopwatch, so it cannot be shorter than
    // the reading taken just before.
    double lap = w.Lap();
    EXPECT_GE(lap, b);
}

}  // namespace
}  // namespace eng
