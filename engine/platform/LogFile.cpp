/*
 * Carries log lines from the calling threads to a file through two buffers. Write appends to
 * pending_ under mutex_; Run, on thread_, swaps pending_ with writing_ and hands the lines to
 * Store outside the lock, so a slow disk does not hold up callers. Store spreads them over files
 * by size, and WriteAll writes the bytes. Once the thread runs, fd_, size_ and failure_ are its
 * own until Close has joined it.
 */
#include "engine/platform/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace eng {

namespace {

// How long plain lines may wait in the buffer before the thread writes them.
constexpr auto kFlushEvery = std::chrono::milliseconds(250);

// "2026-12-23T19:50:01.123Z " into `out` (at least 32 bytes); returns its length.
size_t Stamp(char* out, size_t size) {
    // Both parts come from one reading of the clock; two readings could join the end of one second
    // to the milliseconds of the next.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const size_t n = std::strftime(out, size, "%Y-%m-%dT%H:%M:%S", &utc);
    const int more = std::snprintf(out + n, size - n, ".%03dZ ", static_cast<int>(millis));
    return n + static_cast<size_t>(more > 0 ? more : 0);
}

}  // namespace

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open(const std::string& path, std::string& error, size_t maxBytes) {
    path_ = path;
    rotated_ = RotatedPathFor(path);
    maxBytes_ = maxBytes;
    // Opened here, before the thread starts, so that a bad path is reported to the caller. The
    // reason moves into `error`, and Close will not report it again.
    if (!Reopen(false)) {
        error = path + ": " + failure_;
        failure_.clear();
        return false;
    }
    pending_.reserve(kBufferBytes);
    writing_.reserve(kBufferBytes);
    failure_.reserve(256);
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool LogFile::Reopen(bool truncate) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | (truncate ? O_TRUNC : 0), 0644);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (failure_.empty())
            failure_ = std::string("cannot open the log: ") +
                       (fd_ < 0 ? std::strerror(errno) : "it is not a regular file");
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Bytes already in the file count towards the limit, so appending to a nearly full log rotates
    // soon.
    size_ = static_cast<size_t>(st.st_size);
    return true;
}

void LogFile::Write(LogLevel level, std::string_view text) {
    char stamp[40];
    const size_t stampBytes = Stamp(stamp, sizeof stamp);
    constexpr std::string_view kCut = " [cut]";
    const bool cut = text.size() > kMaxLineBytes;
    if (cut) text = text.substr(0, kMaxLineBytes);
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable() || stop_) return;
        // The last 1 is the line feed. The longest line takes 25 + 4096 + 6 + 1 = 4128 bytes, so
        // an empty buffer holds 15 of them. Keeping within kBufferBytes also keeps the append from
        // allocating.
        const size_t need = stampBytes + text.size() + (cut ? kCut.size() : 0) + 1;
        if (pending_.size() + need > kBufferBytes) {
            ++dropped_;
        } else {
            pending_.append(stamp, stampBytes);
            pending_.append(text);
            if (cut) pending_.append(kCut);
            pending_ += '\n';
        }
        // urgent_ is what the wait in Run tests; a notification without it would be slept through.
        // A line that was just dropped can wake the thread too, since the buffer is then nearly
        // full.
        if (level == LogLevel::Error || pending_.size() > kBufferBytes / 2) wake = urgent_ = true;
    }
    if (wake) wake_.notify_one();
}

void LogFile::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    // A ticket for this flush. Run copies handedOver_ under the same lock as it takes the buffer,
    // so stored_ reaches the ticket only after the lines pending now were passed to Store. With
    // ticket 5, a round already under way ends with stored_ = 4 and the wait goes on for the next
    // one.
    const uint64_t want = ++handedOver_;
    urgent_ = true;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return stored_ >= want || stop_; });
}

std::string LogFile::Close() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock, so it cannot fall between the thread's test of stop_ and its
            // going to sleep. From here on Write refuses lines.
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Read without the lock, which is fine only because the join above has ended the thread that
    // writes it.
    return failure_;
}

void LogFile::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kFlushEvery, [this] { return urgent_ || stop_; });
        urgent_ = false;
        const bool stopping = stop_;
        const uint64_t handedOver = handedOver_;
        // writing_ is empty here but has kept its capacity, so callers get a buffer with its full
        // room back.
        writing_.swap(pending_);
        const uint64_t dropped = dropped_;
        dropped_ = 0;
        lock.unlock();

        if (!writing_.empty()) Store(writing_);
        writing_.clear();
        if (dropped > 0) {
            char note[96];
            const int n = std::snprintf(note, sizeof note,
                                        "... %llu lines dropped: they came faster than the disk took them\n",
                                        static_cast<unsigned long long>(dropped));
            if (n > 0) Store(std::string_view(note, static_cast<size_t>(n)));
        }

        lock.lock();
        // Advanced even when Store failed, so Flush does not hang on a broken disk.
        stored_ = handedOver;
        flushed_.notify_all();
        if (stopping && pending_.empty()) return;
    }
}

bool LogFile::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Closing the file and setting fd_ to -1 makes Store discard all later lines. Only the
        // first failure is kept.
        if (n <= 0) {
            if (failure_.empty()) failure_ = std::string("cannot write the log: ") + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        size_ += static_cast<size_t>(n);
    }
    return true;
}

void LogFile::Store(std::string_view bytes) {
    while (!bytes.empty() && fd_ >= 0) {  // a failure stops the file; it is reported at Close
        // The whole lines that still fit; the rest goes to a new file.
        const size_t room = size_ < maxBytes_ ? maxBytes_ - size_ : 0;
        // With maxBytes_ 100, size_ 70 and three lines of 20 bytes, room is 30 and the last line
        // feed within it is at 19, so 20 bytes go in. The other 40 go to the new file.
        size_t take = bytes.size();
        if (take > room) {
            // With room 0, room - 1 would wrap round and search the whole text, hence the test.
            const size_t lastEnd = room > 0 ? bytes.rfind('\n', room - 1) : std::string_view::npos;
            take = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
            // A line longer than a whole file still goes in, alone in a new one.
            if (take == 0 && size_ == 0) {
                // Without this, take would stay 0 in an empty file and the loop would rotate for
                // ever.
                const size_t end = bytes.find('\n');
                take = end == std::string_view::npos ? bytes.size() : end + 1;
            }
        }
        if (take > 0 && !WriteAll(bytes.substr(0, take))) return;
        bytes.remove_prefix(take);
        if (bytes.empty()) return;
        // Rotation: the full file becomes the older one, and lines go on in a new one.
        if (::rename(path_.c_str(), rotated_.c_str()) != 0) {
            if (failure_.empty())
                failure_ = std::string("cannot move the log aside: ") + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // The old descriptor follows the renamed file, so lines would go on into the rotated one
        // until this replaces it.
        if (!Reopen(true)) return;
    }
}

}  // namespace eng
