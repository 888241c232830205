/*
 * Carries out the separate steps of replacing a file so that a crash leaves either the old or the
 * new version whole. WriteTemp leaves its descriptor in fd_, FlushTemp syncs and closes it, and
 * only then may Rename put the file in place; FlushDir makes the rename itself last. KeepBackup
 * and WriteCheck replace the backup and the check file in the same way, through temporary files of
 * their own. Discard gives up after a failed step.
 */
#include "engine/platform/PosixAtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/FileSystem.h"

namespace eng {

namespace {

// `err` is passed in, so errno is read at the call, before the string building here can change it.
std::string Reason(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// write may take less than asked: of 10000 bytes it may accept 4096, and the next turn goes on at
// byte 4096 with 5904 left. `err` is set only on false.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {  // no progress and no error: treat as a full disk
            err = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

// Writes `bytes` to a new file `to` and flushes it; used where the file system has no hard links.
bool WriteFileSynced(const std::string& to, std::string_view bytes, std::string& error,
                     unsigned mode = 0644) {
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        error = Reason("cannot create", to, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && FsyncRetry(fd) != 0) {
        err = errno;
        ok = false;
    }
    // The descriptor is closed in either case, but a failure here counts only if nothing failed
    // before, so that the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        error = Reason("cannot write", to, err);
        ::unlink(to.c_str());
    }
    return ok;
}

}  // namespace

// Closes the descriptor only; a temporary file not yet renamed or discarded stays on disk.
PosixAtomicFileWriter::~PosixAtomicFileWriter() {
    CloseTemp();
}

void PosixAtomicFileWriter::CloseTemp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PosixAtomicFileWriter::WriteTemp(const std::string& tempPath, std::string_view bytes,
                                      std::string& error) {
    // A descriptor left from an earlier failed attempt would otherwise leak when fd_ is
    // overwritten.
    CloseTemp();
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    fd_ = ::open(tempPath.c_str(), flags, mode_);
    // Tried once, and mkdir makes a single level: if the parent is missing as well, the write
    // fails.
    if (fd_ < 0 && errno == ENOENT && ::mkdir(folder().c_str(), 0755) == 0)  // the folder went away
        fd_ = ::open(tempPath.c_str(), flags, mode_);
    if (fd_ < 0) {
        error = Reason("cannot create", tempPath, errno);
        return false;
    }
    int err = 0;
    // On failure fd_ stays open and the partial file stays in place until Discard.
    if (!WriteAll(fd_, bytes, err)) {
        error = Reason("cannot write", tempPath, err);
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::FlushTemp(std::string& error) {
    if (fd_ < 0) {
        error = "no temporary file open";
        return false;
    }
    if (FsyncRetry(fd_) != 0) {
        error = std::string("cannot flush: ") + std::strerror(errno);
        return false;
    }
    // Forgotten before the close: Linux releases the number even when close fails, and a second
    // close from CloseTemp could hit a file opened since under the same number.
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {  // some file systems report write errors only here
        error = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Returns false only when a new backup could not be made. Otherwise `kept` tells whether the
// backup is a known version, and keptHash means something only then. With `known` holding A and B,
// a file that hashes to A or B becomes the backup; one that hashes to C is left out, with a note.
bool PosixAtomicFileWriter::KeepBackup(const std::string& path, const std::string& backupPath,
                                       const FileCheck& known, uint64_t& keptHash, bool& kept,
                                       std::string& note, std::string& error) {
    // One buffer serves both files: leaveBackup overwrites what was read from `path`.
    std::string& buffer = readBuffer();
    kept = false;
    // The backup stays as it is; it still counts if it is a known version.
    auto leaveBackup = [&] {
        if (ReadWholeFile(backupPath, buffer, maxBytes())) {
            keptHash = FileCheck::Hash(buffer);
            kept = known.Matches(keptHash);
        }
        return true;
    };
    const FileKind kind = KindOf(path);
    if (kind == FileKind::None) return leaveBackup();  // first save, or the damaged file was moved aside
    // Read back and checked: a file this program did not write (or that the disk damaged) never
    // replaces a good backup.
    if (kind != FileKind::Regular || !ReadWholeFile(path, buffer, maxBytes())) {
        note = path + " cannot be read back; the backup is left as it was";
        return leaveBackup();
    }
    const uint64_t hash = FileCheck::Hash(buffer);
    if (!known.Matches(hash)) {
        note = path + " is not a version this program wrote; the backup is left as it was";
        return leaveBackup();
    }
    // The backup is itself replaced atomically, so it is never half-written either.
    const std::string& temp = backupTempPath();
    ::unlink(temp.c_str());
    // link gives the current file a second name without copying it; if that fails, the bytes just
    // checked are written out instead. Any old temp had to go first: link refuses an existing
    // name, and O_TRUNC on a leftover link would empty the file it shares. A linked backup shares
    // its data with `path`, so `path` must be replaced by rename and not written in place.
    if (::link(path.c_str(), temp.c_str()) != 0 && !WriteFileSynced(temp, buffer, error, mode_)) return false;
    if (::rename(temp.c_str(), backupPath.c_str()) != 0) {
        error = Reason("cannot rename", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    keptHash = hash;
    kept = true;
    return true;
}

bool PosixAtomicFileWriter::WriteCheck(const std::string& checkPath, std::string_view text,
                                       std::string& error) {
    const std::string& temp = checkTempPath();
    // Synced before the rename, so that checkPath does not come to name a file whose bytes have
    // not reached the disk.
    if (!WriteFileSynced(temp, text, error, mode_)) return false;
    if (::rename(temp.c_str(), checkPath.c_str()) != 0) {
        error = Reason("cannot rename", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::Rename(const std::string& from, const std::string& to, std::string& error) {
    // Atomic only within one file system; across two, rename fails and nothing is copied.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot rename", from, errno);
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::FlushDir(const std::string& dir, std::string& error) {
    // A rename changes the folder's entries, which syncing the file does not cover, so the folder
    // is opened and synced itself.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open folder", dir, errno);
        return false;
    }
    bool ok = true;
    if (FsyncRetry(fd) != 0 && errno != EINVAL) {  // EINVAL: the file system cannot sync folders
        error = Reason("cannot flush folder", dir, errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

void PosixAtomicFileWriter::Discard(const std::string& tempPath) {
    // The result of the unlink is ignored, since the file may never have been made.
    CloseTemp();
    ::unlink(tempPath.c_str());
}

}  // namespace eng
