#pragma once
// A scratch folder of a test's own. CTest runs the tests as parallel processes, so no two tests may
// share a file or folder: every test that needs one holds a ScratchDir (as a fixture member or a local).
// It is made in the system's temporary folder, named after the process and the running test
// ("runner-<pid>-<Suite.Test>-XXXXXX", unique through mkdtemp), and removed with everything in it when
// the object goes (after TearDown for a fixture member).
//
//     struct MyTest : ::testing::Test {
//         testsupport::ScratchDir scratch;
//     };
//     TEST_F(MyTest, Writes) { scratch.Write("assets/a.json", "{}"); ... scratch.path() ... }
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ScratchDir {
public:
    // `label` names what the folder is for when the test has several; throws if it cannot be made.
    explicit ScratchDir(const std::string& label = "");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `relative` inside the folder, as a string (nothing is created).
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }
    // Writes `text` to `relative` (making its folders) and returns the file's path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;
    // The names of the folder's entries, sorted.
    std::vector<std::string> Entries() const;
    int CountStartingWith(const std::string& prefix) const;

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
