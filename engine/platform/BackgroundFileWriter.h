#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace eng {

class AtomicFileWriter;

// Replaces one file on a thread of its own, so a frame that saves never waits for the disk. The game
// thread hands over whole contents; the thread writes them through an AtomicFileWriter, one replace at a
// time, in the order they were handed over. A request that has not started when a newer one arrives is
// dropped for it (the newer contents hold everything the older ones did), so the newest contents always
// reach the disk. Buffers are sized up front: handing over contents that fit allocates nothing.
class BackgroundFileWriter {
public:
    // `steps` is not owned; it must outlive this writer, or be replaced with SetSteps first.
    BackgroundFileWriter(AtomicFileWriter& steps, size_t capacity);
    // Finishes the write in hand and the one waiting, then stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // What became of the requests finished since the last TakeReport.
    struct Report {
        uint64_t lastRequest = 0;  // number of the newest request finished (0: none)
        bool lastOk = true;        // whether that one reached the disk
        int failures = 0;          // failed writes among them
        std::string error;         // the reason of the last failure
        std::string note;          // the last note of a write that succeeded (AtomicFileWriter::note)
    };

    // Hands over the contents and returns the request's number (1, 2, ...).
    uint64_t Submit(std::string_view bytes);
    // Blocks until every request handed over is finished.
    void Wait();
    bool Idle();
    // Moves what finished since the last call into `out`. False when nothing finished since.
    bool TakeReport(Report& out);
    // Waits until idle, then writes through `steps` from now on.
    void SetSteps(AtomicFileWriter& steps);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    AtomicFileWriter* steps_;
    std::string pending_;
    std::string writing_;
    uint64_t submitted_ = 0;
    uint64_t pendingRequest_ = 0;
    bool hasPending_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<bool> reported_{false};  // written under the lock, read before it
    Report report_;
    std::thread thread_;
};

}  // namespace eng
