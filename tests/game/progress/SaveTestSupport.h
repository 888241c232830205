#pragma once
// Helpers for the save tests: a file writer that fails or "crashes".
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/PosixAtomicFileWriter.h"

namespace savetest {

// The real writer, except that step `failAt` fails. With `crash` set the process is taken to have died
// there: nothing after it runs, not even the clean-up, and a temporary file being written holds only
// half of its bytes (a power cut in the middle of the write). The steps run on the save's writer
// thread; `calls` is read only once the writes are finished.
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
    bool KeepBackup(const std::string& path, const std::string& backup, const eng::FileCheck& known,
                    uint64_t& keptHash, bool& kept, std::string& note, std::string& error) override {
        return !Fails(Step::KeepBackup, error) &&
               PosixAtomicFileWriter::KeepBackup(path, backup, known, keptHash, kept, note, error);
    }
    bool WriteCheck(const std::string& checkPath, std::string_view text, std::string& error) override {
        if (Fails(Step::WriteCheck, error)) {
            if (crash_) {  // half of the check file's temporary is on the disk
                std::FILE* f = std::fopen(eng::AtomicFileWriter::TempPathFor(checkPath).c_str(), "wb");
                if (f) {
                    std::fwrite(text.data(), 1, text.size() / 2, f);
                    std::fclose(f);
                }
            }
            return false;
        }
        return PosixAtomicFileWriter::WriteCheck(checkPath, text, error);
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

// The real writer, except that while it is held each write waits in its first step, as on a slow disk.
class SlowWriter : public eng::PosixAtomicFileWriter {
public:
    bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
        }
        return PosixAtomicFileWriter::WriteTemp(tempPath, bytes, error);
    }
    void Hold(bool held) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
        changed_.notify_all();
    }
    void WaitUntilStarted(int writes) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= writes; });
    }
    int started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int started_ = 0;
};

}  // namespace savetest
