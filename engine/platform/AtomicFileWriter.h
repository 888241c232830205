#pragma once
// Replacing a file so that a crash at any moment leaves either the old contents or the new ones on disk,
// never a mix or an empty file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/FileCheck.h"

namespace eng {

// Replaces a whole file in steps, keeping a verified backup and a check file (see FileCheck) beside it.
// Replace() drives them:
//   1. WriteTemp   create the temporary file (its name carries the process id) and write every byte
//   2. FlushTemp   push the temporary file's bytes to the disk and close it
//   3. KeepBackup  keep the current file as `<path>.bak`, only if it reads back as a known version
//   4. WriteCheck  replace `<path>.sum` (atomically, through its own temporary) with the new version's
//                  hash and that of the version the backup now holds
//   5. Rename      move the temporary file over `path` (atomic on one file system)
//   6. FlushDir    push the folder's new entries to the disk
// A step that fails stops the replace; the target then still holds its previous contents, and the check
// file names it. The steps are virtual so tests can fail or "crash" at any one of them.
//
// Bind() builds every path and sizes every buffer once, so a replace of up to `maxBytes` allocates
// nothing (a failure's message aside). A writer is used by one thread at a time.
class AtomicFileWriter {
public:
    enum class Step { WriteTemp = 1, FlushTemp, KeepBackup, WriteCheck, Rename, FlushDir };
    static constexpr int kStepCount = 6;

    virtual ~AtomicFileWriter() = default;

    void Bind(const std::string& path, size_t maxBytes);
    const std::string& path() const { return path_; }
    size_t maxBytes() const { return maxBytes_; }

    // The versions of the file known to be whole: from the check file read at start-up, or the hash of
    // the file that was loaded. Replace() keeps it up to date.
    void SetKnownGood(const FileCheck& known) { known_ = known; }
    const FileCheck& knownGood() const { return known_; }

    // Returns false and fills `error` (naming the step and the cause) on failure.
    [[nodiscard]] bool Replace(std::string_view bytes, std::string* error = nullptr);
    // Set by the last Replace when the backup was left as it was, and why (the file in place was not a
    // version this writer knows). Empty otherwise.
    const std::string& note() const { return note_; }

    // Temporary files carry the process id, so two processes never write into the same one.
    static std::string TempPathFor(const std::string& path);
    static std::string BackupPathFor(const std::string& path) { return path + ".bak"; }
    static std::string CheckPathFor(const std::string& path) { return path + ".sum"; }
    static const char* StepName(Step step);

    virtual bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) = 0;
    virtual bool FlushTemp(std::string& error) = 0;
    // Keeps the file at `path` as `backupPath` if its bytes hash to a version in `known`. Sets `kept`
    // to the hash of the version the backup holds afterwards when that is a known one (and false when it
    // is not, or there is no backup). A file that does not verify is left alone and `note` says so.
    virtual bool KeepBackup(const std::string& path, const std::string& backupPath, const FileCheck& known,
                            uint64_t& keptHash, bool& kept, std::string& note, std::string& error) = 0;
    virtual bool WriteCheck(const std::string& checkPath, std::string_view text, std::string& error) = 0;
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool FlushDir(const std::string& dir, std::string& error) = 0;
    // Clean-up after a failed step: closes and removes the temporary file. Best effort.
    virtual void Discard(const std::string& tempPath) = 0;

protected:
    // For the steps: a buffer of maxBytes for reading a file back, the temporaries of the backup and
    // the check file, and the folder.
    std::string& readBuffer() { return readBuffer_; }
    const std::string& backupTempPath() const { return backupTemp_; }
    const std::string& checkTempPath() const { return checkTemp_; }
    const std::string& folder() const { return dir_; }

private:
    std::string path_, temp_, backup_, backupTemp_, check_, checkTemp_, dir_;
    size_t maxBytes_ = 0;
    std::string readBuffer_;
    std::string note_;
    FileCheck known_;
};

}  // namespace eng
