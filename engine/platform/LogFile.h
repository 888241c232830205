#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/LogSink.h"

namespace eng {

// The log's lines in a file, each stamped with the wall-clock time (UTC). Write() only copies the line
// into a buffer sized up front; a thread of its own writes the buffer out, at once for an error and
// otherwise a few times a second, so logging never waits for the disk nor allocates. When the file would
// pass `maxBytes` it is moved to `<path>.1` (replacing the one there) and a new one begun. Lines that
// come faster than the disk takes them are dropped, and the file says how many. A line longer than
// kMaxLineBytes is cut.
class LogFile : public LogSink {
public:
    static constexpr size_t kDefaultMaxBytes = 1'000'000;
    static constexpr size_t kBufferBytes = 64 * 1024;
    // A longer line is cut to this and marked " [cut]".
    static constexpr size_t kMaxLineBytes = 4096;

    LogFile() = default;
    // Writes what is left and stops the thread.
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens `path` for appending (made if missing). False, with the reason, if it cannot be.
    bool Open(const std::string& path, std::string& error, size_t maxBytes = kDefaultMaxBytes);
    void Write(LogLevel level, std::string_view text) override;
    // Blocks until every line written so far is in the file.
    void Flush();
    // Writes what is left, stops the thread and closes the file. Returns the first write failure since
    // Open (empty: none).
    std::string Close();

    const std::string& path() const { return path_; }
    static std::string RotatedPathFor(const std::string& path) { return path + ".1"; }

private:
    void Run();
    // The writer thread's part: appends `bytes`, rotating first when they would not fit.
    void Store(std::string_view bytes);
    bool WriteAll(std::string_view bytes);
    bool Reopen(bool truncate);

    std::string path_, rotated_;
    size_t maxBytes_ = kDefaultMaxBytes;
    int fd_ = -1;
    size_t size_ = 0;  // of the file, as the writer thread knows it

    std::mutex mutex_;
    std::condition_variable wake_, flushed_;
    std::string pending_;                   // lines handed over, guarded by mutex_
    std::string writing_;                   // the writer thread's own
    uint64_t handedOver_ = 0, stored_ = 0;  // counts of hand-overs, for Flush
    uint64_t dropped_ = 0;
    bool urgent_ = false, stop_ = false;
    std::string failure_;
    std::thread thread_;
};

}  // namespace eng
