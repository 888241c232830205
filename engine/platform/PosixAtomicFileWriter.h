/*
 * Declares the POSIX version of the AtomicFileWriter steps; between calls it keeps a file
 * descriptor and the permissions for new files.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileCheck.h"

namespace eng {

// The real writer on a POSIX file system.
class PosixAtomicFileWriter : public AtomicFileWriter {
public:
    PosixAtomicFileWriter() = default;
    ~PosixAtomicFileWriter() override;
    // Not copyable, since a copy would hold the same descriptor number and two objects would then
    // own one open file.
    PosixAtomicFileWriter(const PosixAtomicFileWriter&) = delete;
    PosixAtomicFileWriter& operator=(const PosixAtomicFileWriter&) = delete;

    // The permissions new files get (0644 unless set); 0600 for a file with a secret in it.
    void SetMode(unsigned mode) { mode_ = mode; }

    bool WriteTemp(const std::string& tempPath, std::string_view bytes, std::string& error) override;
    // Takes no path, so it depends on the state an earlier call left in the object.
    bool FlushTemp(std::string& error) override;
    bool KeepBackup(const std::string& path, const std::string& backupPath, const FileCheck& known,
                    uint64_t& keptHash, bool& kept, std::string& note, std::string& error) override;
    bool WriteCheck(const std::string& checkPath, std::string_view text, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool FlushDir(const std::string& dir, std::string& error) override;
    void Discard(const std::string& tempPath) override;

private:
    void CloseTemp();
    // -1 means no descriptor, as a successful open gives zero or more.
    int fd_ = -1;
    unsigned mode_ = 0644;
};

}  // namespace eng
