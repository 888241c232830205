/*
 * Makes a uniquely named folder for the running test and deletes it with the object. The
 * constructor fixes path_, which writing, listing and counting then work under, and the destructor
 * passes an error_code throughout so that filesystem errors don't throw during cleanup.
 */
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// The running test's full name, reduced to characters that are safe in a file name.
std::string TestName() {
    // Null when no test is running, as when main makes its folder before RUN_ALL_TESTS; the name
    // is then "no-test".
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    // A parameterised name such as "Sizes/Fit.Works/0" becomes "Sizes_Fit.Works_0"; a slash left
    // in would name a parent folder that mkdtemp doesn't create.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    if (name.size() > 120) name.resize(120);
    return name;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& label) {
    std::string stem = "runner-" + std::to_string(::getpid()) + "-" + TestName();
    if (!label.empty()) stem += "-" + label;
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy, and
    // path_ is read from that copy afterwards.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // A test may have left a folder it cannot enter; open it up so everything goes.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    // Each folder is opened up while the iterator stands on it, before increment tries to descend
    // into it.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int ScratchDir::CountStartingWith(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 can match only at the start; an empty prefix counts every entry.
    for (const auto& name : Entries()) n += name.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace testsupport
