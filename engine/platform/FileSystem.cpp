/*
 * Wraps POSIX calls and std::filesystem for reading, probing, renaming and cleaning up files. The
 * helpers build on each other: ParentDirectory gives the folder that CheckWritableFile tests and
 * RemoveStaleTemporaries scans, and Exists lets KindOf and MoveAside notice a link whose target is
 * gone. None of them keeps state between calls.
 */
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

// substr stops at the end of a shorter text, which then compares unequal.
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
    // fstat looks at the open descriptor, so these checks hold for the very file that is read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[4096];
    // Reads to the end of the file rather than to st_size, which only sizes the reservation; the
    // file may shrink or grow in between.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may change errno, and the caller should find the one that read set.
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
    // An absolute `name` replaces `dir`: "a" and "/b" give "/b".
    return (std::filesystem::path(dir) / std::filesystem::path(name)).string();
}

std::string ParentDirectory(const std::string& path) {
    // "x.png" has an empty parent and becomes ".", while "/x.png" gives "/".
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
    // Must be asked before the open below, whose O_CREAT makes the file exist. The tests on st
    // also need it: when this stat fails, st may still describe the folder.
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
    // An empty name stands for the current folder, as in JoinPath, so there is nothing to make.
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
    // rename would silently replace an existing target, so a free name is looked for first. For
    // "a" and ".bad" the candidates are a.bad, then a.bad-1 up to a.bad-999.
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
    // Names are matched by their start, so anything may follow ".tmp": for "save", "save.sum.tmp7"
    // is removed and "save.bak" stays.
    const std::string prefixes[] = {name + ".tmp", name + ".bak.tmp", name + ".sum.tmp"};
    int removed = 0;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty range instead of an exception, and
    // the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(ParentDirectory(path), ec)) {
        const std::string entryName = entry.path().filename().string();
        bool temporary = false;
        for (const auto& prefix : prefixes) temporary = temporary || StartsWith(entryName, prefix);
        if (!temporary || entry.is_directory(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace eng
