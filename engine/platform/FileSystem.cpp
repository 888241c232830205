#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

std::string Reason(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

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

constexpr size_t kReadBufferBytes = 64 * 1024;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            errno = err;
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while we read it
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileKind KindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
    return Exists(path) ? FileKind::Other : FileKind::None;  // a link to nothing is still something
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    return (std::filesystem::path(dir) / std::filesystem::path(name)).string();
}

std::string ParentDirectory(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool CheckWritableFile(const std::string& path, std::string& why) {
    const std::string folder = ParentDirectory(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "the folder " + folder + " does not exist";
        return false;
    }
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        why = "cannot write " + path + ": it is a folder";
        return false;
    }
    if (existed && !S_ISREG(st.st_mode)) {
        why = "cannot write " + path + ": it is not a regular file";
        return false;
    }
    // Opened for writing without truncating, so a picture already there is kept until it is replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return true;
}

bool EnsureDirectory(const std::string& dir, std::string* error) {
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create folder " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

std::string MoveAside(const std::string& path, std::string_view suffix, std::string* error) {
    std::string base = path + std::string(suffix);
    std::string target = base;
    for (int n = 1; Exists(target); ++n) {
        if (n > 999) {
            if (error) *error = "no free name beside " + path;
            return {};
        }
        target = base + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = Reason("cannot move aside", path, errno);
        return {};
    }
    return target;
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    const std::string prefixes[] = {name + ".tmp", name + ".bak.tmp", name + ".sum.tmp"};
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ParentDirectory(path), ec)) {
        const std::string entryName = entry.path().filename().string();
        bool temporary = false;
        for (const auto& prefix : prefixes) temporary = temporary || StartsWith(entryName, prefix);
        if (!temporary || entry.is_directory(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

const char* AtomicFileWriter::StepName(Step step) {
    switch (step) {
        case Step::WriteTemp:
            return "write temporary file";
        case Step::FlushTemp:
            return "flush temporary file";
        case Step::KeepBackup:
            return "keep backup";
        case Step::WriteCheck:
            return "write check file";
        case Step::Rename:
            return "rename over";
        case Step::FlushDir:
            return "flush folder";
    }
    return "?";
}

std::string AtomicFileWriter::TempPathFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

void AtomicFileWriter::Bind(const std::string& path, size_t maxBytes) {
    path_ = path;
    temp_ = TempPathFor(path);
    backup_ = BackupPathFor(path);
    backupTemp_ = TempPathFor(backup_);
    check_ = CheckPathFor(path);
    checkTemp_ = TempPathFor(check_);
    dir_ = ParentDirectory(path);
    maxBytes_ = maxBytes;
    // Room for any file of ours; a larger one still reads, it only costs an allocation.
    readBuffer_.reserve(std::min<size_t>(maxBytes, kReadBufferBytes));
    note_.reserve(256);
}

bool AtomicFileWriter::Replace(std::string_view bytes, std::string* error) {
    note_.clear();
    std::string why;
    auto fail = [&](Step step, bool discard) {
        if (discard) Discard(temp_);
        if (error) *error = std::string(StepName(step)) + ": " + why;
        return false;
    };
    if (path_.empty()) {
        why = "no file to write to";
        return fail(Step::WriteTemp, false);
    }
    const uint64_t hash = FileCheck::Hash(bytes);
    if (!WriteTemp(temp_, bytes, why)) return fail(Step::WriteTemp, true);
    if (!FlushTemp(why)) return fail(Step::FlushTemp, true);
    uint64_t keptHash = 0;
    bool kept = false;
    if (!KeepBackup(path_, backup_, known_, keptHash, kept, note_, why)) return fail(Step::KeepBackup, true);
    // Names the new version and the one the backup holds, which is also the one still in place until
    // the rename: whichever of the two a crash leaves, it matches.
    const FileCheck next = FileCheck::Of(hash, kept ? &keptHash : nullptr);
    char text[FileCheck::kMaxText];
    const size_t length = next.Format(text);
    if (!WriteCheck(check_, std::string_view(text, length), why)) return fail(Step::WriteCheck, true);
    known_ = next;
    if (!Rename(temp_, path_, why)) return fail(Step::Rename, true);
    // The new file is in place; a failed folder flush only means the rename may not yet be durable.
    if (!FlushDir(dir_, why)) return fail(Step::FlushDir, false);
    return true;
}

PosixAtomicFileWriter::~PosixAtomicFileWriter() {
    CloseTemp();
}

void PosixAtomicFileWriter::CloseTemp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PosixAtomicFileWriter::WriteTemp(const std::string& tempPath, std::string_view bytes,
                                      std::string& error) {
    CloseTemp();
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    fd_ = ::open(tempPath.c_str(), flags, mode_);
    if (fd_ < 0 && errno == ENOENT && ::mkdir(folder().c_str(), 0755) == 0)  // the folder went away
        fd_ = ::open(tempPath.c_str(), flags, mode_);
    if (fd_ < 0) {
        error = Reason("cannot create", tempPath, errno);
        return false;
    }
    int err = 0;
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
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {  // some file systems report write errors only here
        error = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::KeepBackup(const std::string& path, const std::string& backupPath,
                                       const FileCheck& known, uint64_t& keptHash, bool& kept,
                                       std::string& note, std::string& error) {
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
    if (!WriteFileSynced(temp, text, error, mode_)) return false;
    if (::rename(temp.c_str(), checkPath.c_str()) != 0) {
        error = Reason("cannot rename", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::Rename(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot rename", from, errno);
        return false;
    }
    return true;
}

bool PosixAtomicFileWriter::FlushDir(const std::string& dir, std::string& error) {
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
    CloseTemp();
    ::unlink(tempPath.c_str());
}

}  // namespace eng
