/*
 * Opens the folder itself and puts a non-blocking flock on that descriptor. fd_ keeps it while the
 * lock is held and is -1 otherwise.
 */
#include "engine/platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

DirectoryLock::~DirectoryLock() {
    Unlock();
}

DirectoryLock::Result DirectoryLock::Lock(const std::string& dir, std::string* error) {
    Unlock();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open the folder " + dir + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // close may change errno, so it is saved first; EWOULDBLOCK is the one error that means
        // another holder has the lock.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        if (error) *error = "cannot lock the folder " + dir + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
}

void DirectoryLock::Unlock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace eng
