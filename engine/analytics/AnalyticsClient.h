#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/analytics/AnalyticsTransport.h"
#include "engine/core/Rng.h"

namespace eng {

// Where events go and with what key. No URL: events are only kept in the queue.
struct AnalyticsSettings {
    std::string url;
    std::string key;        // never logged
    std::string queueFile;  // the queue on disk; empty: kept in memory only
};

// How long things take; tests shorten them.
struct AnalyticsTiming {
    double flushSeconds = 30;      // a batch goes out at least this often while events wait
    double minBackoffSeconds = 5;  // a failed batch waits between these, doubling, with jitter
    double maxBackoffSeconds = 60;
    int maxRetries = 5;           // then the batch waits for the next regular send
    double requestSeconds = 10;   // one request's time-out
    double shutdownSeconds = 1;   // what closing may spend sending what is left
    double gatherSeconds = 0.25;  // how long the worker waits for more after the first new event
};

// The wait before retry number `retry` (1 for the first): doubling from the minimum, within the bounds,
// with `jitter01` (0..1) taking up to half of it off; at least what the collector's Retry-After asked.
double AnalyticsBackoff(int retry, double jitter01, double retryAfter, const AnalyticsTiming& timing);

// The analytics client. The game thread records events into a fixed inbox (no allocation, no I/O); one
// worker thread moves them to a bounded queue kept on disk (at most kMaxQueued events or kMaxQueueBytes,
// the oldest dropped first), and sends them in batches of kBatch to the collector. Nothing is recorded
// before Start; Withdraw stops sending and forgets every event, on disk too.
class AnalyticsClient {
public:
    static constexpr size_t kInbox = 256;
    static constexpr size_t kMaxQueued = 1000;
    static constexpr size_t kMaxQueueBytes = 512 * 1024;
    static constexpr size_t kBatch = 20;

    explicit AnalyticsClient(std::unique_ptr<AnalyticsTransport> transport = nullptr,
                             AnalyticsTiming timing = {});
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Loads what an earlier session left queued and starts the worker. A second Start does nothing.
    void Start(const AnalyticsSettings& settings);
    bool started() const { return started_; }
    // Game thread. Ignored before Start; dropped (and counted) when the inbox is full.
    void Record(const AnalyticsEvent& event);
    // Consent withdrawn: stops the worker and removes every queued event.
    void Withdraw();
    // Sends what it can within the shutdown time, keeps the rest on disk, and stops. Never hangs.
    void Shutdown();

    // Counts (any thread).
    uint64_t sentCount() const { return sent_; }
    uint64_t droppedCount() const { return dropped_; }
    size_t queuedCount() const;

private:
    void Run();
    void Work();
    void Drain(std::unique_lock<std::mutex>& lock);
    void Trim();
    void Load();
    void Persist();
    bool SendBatch(double timeoutSeconds);  // true when the batch left the queue (sent or refused)

    std::unique_ptr<AnalyticsTransport> transport_;
    AnalyticsTiming timing_;
    AnalyticsSettings settings_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    bool withdraw_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::array<AnalyticsEvent, kInbox> inbox_{};
    size_t inboxCount_ = 0;

    // Worker only (read under mutex_ for queuedCount).
    std::deque<std::string> queue_;
    size_t queueBytes_ = 0;
    bool dirty_ = false;
    PostResult lastResult_;
    Rng jitter_{0x5EEDu};

    std::atomic<uint64_t> sent_{0}, dropped_{0};
    std::thread worker_;
};

}  // namespace eng
