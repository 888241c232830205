/*
 * Passes file contents from a caller to one worker thread through two strings and a mutex. Submit
 * fills pending_ and wakes Run, which swaps it into writing_, unlocks for the disk work, then
 * relocks to fill report_ and wake waiters. TakeReport collects the outcome later, so several
 * finished requests can share one report.
 */
#include "engine/platform/BackgroundFileWriter.h"

#include "engine/platform/AtomicFileWriter.h"

namespace eng {

namespace {
constexpr size_t kMessageBytes = 512;
}

BackgroundFileWriter::BackgroundFileWriter(AtomicFileWriter& steps, size_t capacity) : steps_(&steps) {
    pending_.reserve(capacity);
    writing_.reserve(capacity);
    report_.error.reserve(kMessageBytes);
    report_.note.reserve(kMessageBytes);
    // Started last, since Run uses the members and buffers prepared above.
    thread_ = std::thread([this] { Run(); });
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the thread cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

uint64_t BackgroundFileWriter::Submit(std::string_view bytes) {
    uint64_t request;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Overwrites contents still waiting: if 2 and 3 arrive while 1 is being written, only 1
        // and 3 are written.
        pending_.assign(bytes.data(), bytes.size());
        hasPending_ = true;
        request = pendingRequest_ = ++submitted_;
    }
    wake_.notify_one();
    return request;
}

void BackgroundFileWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !hasPending_ && !busy_; });
}

bool BackgroundFileWriter::Idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !hasPending_ && !busy_;
}

bool BackgroundFileWriter::TakeReport(Report& out) {
    // Asked every frame; most frames nothing finished, and the writer's lock is not taken for that.
    if (!reported_.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reported_.load(std::memory_order_relaxed)) return false;
    reported_.store(false, std::memory_order_relaxed);
    out.lastRequest = report_.lastRequest;
    out.lastOk = report_.lastOk;
    out.failures = report_.failures;
    // Swapping hands the caller's old buffer back for reuse, and the clear below empties it.
    out.error.swap(report_.error);
    out.note.swap(report_.note);
    report_.failures = 0;
    report_.error.clear();
    report_.note.clear();
    return true;
}

void BackgroundFileWriter::SetSteps(AtomicFileWriter& steps) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !hasPending_ && !busy_; });
    steps_ = &steps;
}

void BackgroundFileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stop_; });
        if (!hasPending_) return;  // stopping, and nothing is left to write
        // The swap frees pending_ for the next Submit while the unlocked write reads writing_.
        writing_.swap(pending_);
        const uint64_t request = pendingRequest_;
        // SetSteps cannot change steps_ during the write, because it waits for busy_ to clear.
        AtomicFileWriter& steps = *steps_;
        hasPending_ = false;
        busy_ = true;
        lock.unlock();

        std::string error;  // filled only on failure
        const bool ok = steps.Replace(writing_, &error);

        lock.lock();
        busy_ = false;
        reported_.store(true, std::memory_order_release);
        report_.lastRequest = request;
        report_.lastOk = ok;
        if (!ok) {
            ++report_.failures;
            report_.error.assign(error);
        } else if (!steps.note().empty()) {
            report_.note.assign(steps.note());
        }
        // Wait and SetSteps may both be blocked on this, so all are woken.
        idle_.notify_all();
    }
}

}  // namespace eng
