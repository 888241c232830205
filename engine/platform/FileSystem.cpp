#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Copies `from` to `to` and flushes it; used where the file system has no hard links.
bool CopyFileSynced(const std::string& from, const std::string& to, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) {
        error = Reason("cannot read", from, errno ? errno : EIO);
        return false;
    }
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

std::string JoinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    return (std::filesystem::path(dir) / std::filesystem::path(name)).string();
}

std::string ParentDirectory(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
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

const char* AtomicFileWriter::StepName(Step step) {
    switch (step) {
        case Step::WriteTemp:
            return "write temporary file";
        case Step::FlushTemp:
            return "flush temporary file";
        case Step::KeepBackup:
            return "keep backup";
        case Step::Rename:
            return "rename over";
        case Step::FlushDir:
            return "flush folder";
    }
    return "?";
}

bool AtomicFileWriter::Replace(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string temp = TempPathFor(path);
    std::string why;
    auto fail = [&](Step step, bool discard) {
        if (discard) Discard(temp);
        if (error) *error = std::string(StepName(step)) + ": " + why;
        return false;
    };
    if (!WriteTemp(temp, bytes, why)) return fail(Step::WriteTemp, true);
    if (!FlushTemp(why)) return fail(Step::FlushTemp, true);
    if (!KeepBackup(path, BackupPathFor(path), why)) return fail(Step::KeepBackup, true);
    if (!Rename(temp, path, why)) return fail(Step::Rename, true);
    // The new file is in place; a failed folder flush only means the rename may not yet be durable.
    if (!FlushDir(ParentDirectory(path), why)) return fail(Step::FlushDir, false);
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
    fd_ = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
                                       std::string& error) {
    if (!Exists(path)) return true;  // first save: nothing to keep
    // The backup is itself replaced atomically, so it is never half-written either.
    const std::string temp = backupPath + ".tmp";
    ::unlink(temp.c_str());
    if (::link(path.c_str(), temp.c_str()) != 0 && !CopyFileSynced(path, temp, error)) return false;
    if (::rename(temp.c_str(), backupPath.c_str()) != 0) {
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
