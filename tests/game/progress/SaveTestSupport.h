#pragma once
// Helpers for the save tests: a scratch data folder and a file writer that fails or "crashes".
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace savetest {

// A fresh folder under the system's temporary directory, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-save-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        char* made = ::mkdtemp(buffer.data());
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    // Names of the entries, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& name : Entries()) n += name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    std::string path_;
};

// The real writer, except that step `failAt` fails. With `crash` set the process is taken to have died
// there: nothing after it runs, not even the clean-up, and a temporary file being written holds only
// half of its bytes (a power cut in the middle of the write).
class FailingWriter : public eng::PosixAtomicFileWriter {
public:
    using Step = eng::AtomicFileWriter::Step;
    FailingWriter(int failAt, bool crash) : failAt_(failAt), crash_(crash) {}

    int calls = 0;

    bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) override {
        if (Fails(Step::WriteTemp, error)) {
            if (crash_) PosixAtomicFileWriter::WriteTemp(tempPath, bytes.substr(0, bytes.size() / 2), error);
            return false;
        }
        return PosixAtomicFileWriter::WriteTemp(tempPath, bytes, error);
    }
    bool FlushTemp(std::string& error) override {
        return !Fails(Step::FlushTemp, error) && PosixAtomicFileWriter::FlushTemp(error);
    }
    bool KeepBackup(const std::string& path, const std::string& backup, std::string& error) override {
        return !Fails(Step::KeepBackup, error) && PosixAtomicFileWriter::KeepBackup(path, backup, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return !Fails(Step::Rename, error) && PosixAtomicFileWriter::Rename(from, to, error);
    }
    bool FlushDir(const std::string& dir, std::string& error) override {
        return !Fails(Step::FlushDir, error) && PosixAtomicFileWriter::FlushDir(dir, error);
    }
    void Discard(const std::string& tempPath) override {
        if (!crash_) PosixAtomicFileWriter::Discard(tempPath);
    }

private:
    bool Fails(Step step, std::string& error) {
        ++calls;
        if (static_cast<int>(step) != failAt_) return false;
        error = crash_ ? "simulated crash" : "simulated failure";
        return true;
    }
    int failAt_;
    bool crash_;
};

}  // namespace savetest
