#pragma once
// Small file helpers, and replacing a file so that a crash at any moment leaves either the old
// contents or the new ones on disk, never a mix or an empty file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Reads the whole file into `out`. False if it cannot be opened or read, or is larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);
// True if something exists at `path` (a broken file counts).
bool Exists(const std::string& path);
// `dir` joined with `name` by the platform's rule ("a" + "b" -> "a/b"; an empty dir gives "b").
std::string JoinPath(std::string_view dir, std::string_view name);
// The folder part of `path` ("." when there is none).
std::string ParentDirectory(const std::string& path);
// Creates the folder and its parents if missing. False (and a reason) if it cannot.
bool EnsureDirectory(const std::string& dir, std::string* error = nullptr);
// Renames `path` to `path + suffix` (or `path + suffix + "-N"` if that is taken) so that it is kept.
// Returns the new path, or an empty text (and a reason) if nothing was moved.
std::string MoveAside(const std::string& path, std::string_view suffix, std::string* error = nullptr);

// Replaces a whole file in steps. Replace() drives them:
//   1. WriteTemp   create `<path>.tmp` in the same folder and write every byte
//   2. FlushTemp   push the temporary file's bytes to the disk and close it
//   3. KeepBackup  keep the current file (if any) as `<path>.bak`
//   4. Rename      move the temporary file over `path` (atomic on one file system)
//   5. FlushDir    push the folder's new entry to the disk
// A step that fails stops the replace; the target then still holds its previous contents.
// The steps are virtual so tests can fail or "crash" at any one of them.
class AtomicFileWriter {
public:
    enum class Step { WriteTemp = 1, FlushTemp, KeepBackup, Rename, FlushDir };
    static constexpr int kStepCount = 5;

    virtual ~AtomicFileWriter() = default;

    // Returns false and fills `error` (naming the step and the cause) on failure.
    bool Replace(const std::string& path, std::string_view bytes, std::string* error = nullptr);

    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }
    static std::string BackupPathFor(const std::string& path) { return path + ".bak"; }
    static const char* StepName(Step step);

    virtual bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) = 0;
    virtual bool FlushTemp(std::string& error) = 0;
    virtual bool KeepBackup(const std::string& path, const std::string& backupPath, std::string& error) = 0;
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool FlushDir(const std::string& dir, std::string& error) = 0;
    // Clean-up after a failed step: closes and removes the temporary file. Best effort.
    virtual void Discard(const std::string& tempPath) = 0;
};

// The real writer on a POSIX file system.
class PosixAtomicFileWriter : public AtomicFileWriter {
public:
    PosixAtomicFileWriter() = default;
    ~PosixAtomicFileWriter() override;
    PosixAtomicFileWriter(const PosixAtomicFileWriter&) = delete;
    PosixAtomicFileWriter& operator=(const PosixAtomicFileWriter&) = delete;

    bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) override;
    bool FlushTemp(std::string& error) override;
    bool KeepBackup(const std::string& path, const std::string& backupPath, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool FlushDir(const std::string& dir, std::string& error) override;
    void Discard(const std::string& tempPath) override;

private:
    void CloseTemp();
    int fd_ = -1;
};

}  // namespace eng
