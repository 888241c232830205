#pragma once
#include <string>

namespace eng {

// An advisory lock (flock) on a folder, held while the object lives, so that two processes never write
// the same files at once. Released by the system if the process dies.
class DirectoryLock {
public:
    enum class Result { Locked, Busy, Failed };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Takes the lock on `dir` without waiting. Busy when another process (or another lock object)
    // holds it; Failed, with the reason, when the folder cannot be opened or locked at all.
    Result Lock(const std::string& dir, std::string* error = nullptr);
    void Unlock();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace eng
