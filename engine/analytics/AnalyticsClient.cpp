/*
 * Collects events on the caller's side and posts them in JSON batches from one worker thread,
 * keeping the unsent ones in a file for the next session. Record copies an event into a fixed
 * inbox under the mutex; the worker drains the inbox into a queue of JSON lines, rewrites the file
 * and sends from the front of the queue. Failed sends stay queued and are spaced out by
 * AnalyticsBackoff. Start must come before Record, or the events are ignored. Shutdown gives the
 * worker limited time to send the rest, while Withdraw asks it to discard the queue and the file.
 */
#include "engine/analytics/AnalyticsClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/analytics/CurlTransport.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PosixAtomicFileWriter.h"

namespace eng {

namespace {
using Clock = std::chrono::steady_clock;
// Uses the steady clock, so a change of the system time cannot stretch or cut short a wait.
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}
}  // namespace

// Doubles the wait with each retry up to the maximum, then takes off up to half of it at random so
// that clients don't retry in step. With a minimum of 2 s and a maximum of 60 s, retry 3 starts
// from 8 s; a jitter of 0.5 makes that 6 s and a jitter of 1 makes it 4 s. The result never falls
// below the minimum, so retry 1 waits exactly 2 s.
double AnalyticsBackoff(int retry, double jitter01, double retryAfter, const AnalyticsTiming& timing) {
    double base = timing.minBackoffSeconds * std::pow(2.0, std::max(0, retry - 1));
    base = std::min(base, timing.maxBackoffSeconds);
    double wait = std::max(timing.minBackoffSeconds, base * (1.0 - 0.5 * std::clamp(jitter01, 0.0, 1.0)));
    // A longer wait asked for by the server wins, but only up to ten times the maximum: 600 s when
    // the maximum is 60 s.
    if (retryAfter > wait) wait = std::min(retryAfter, timing.maxBackoffSeconds * 10);
    return wait;
}

AnalyticsClient::AnalyticsClient(std::unique_ptr<AnalyticsTransport> transport, AnalyticsTiming timing)
    : transport_(transport ? std::move(transport) : std::make_unique<CurlTransport>()), timing_(timing) {}

// A std::thread destroyed while still joinable ends the program, so the worker is joined here if
// nobody has stopped it yet.
AnalyticsClient::~AnalyticsClient() {
    Shutdown();
}

// Does nothing while a worker is running. The flags are reset before the thread is created, so the
// worker cannot see values left from an earlier stop.
void AnalyticsClient::Start(const AnalyticsSettings& settings) {
    if (started_) return;
    settings_ = settings;
    stopping_ = false;
    cancel_ = false;
    finished_ = false;
    withdraw_ = false;
    started_ = true;
    worker_ = std::thread([this] { Run(); });
}

void AnalyticsClient::Record(const AnalyticsEvent& event) {
    if (!started_ || stopping_) return;
    size_t count;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A full inbox drops the new event rather than making the caller wait; Trim, by contrast,
        // drops the oldest ones.
        if (inboxCount_ == kInbox) {
            ++dropped_;
            return;
        }
        inbox_[inboxCount_++] = event;
        count = inboxCount_;
    }
    // The worker gathers what comes in a short while after the first; half full, it drains at once.
    if (count == 1 || count == kInbox / 2) wake_.notify_one();
}

void AnalyticsClient::Withdraw() {
    if (!started_) {
        // With no worker to do it, the file is removed here, provided an earlier Start supplied
        // its path.
        if (!settings_.queueFile.empty()) std::remove(settings_.queueFile.c_str());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        withdraw_ = true;
        inboxCount_ = 0;
        stopping_ = true;
    }
    // Handed to Post as well, so that the join need not sit out a request's whole timeout.
    cancel_ = true;
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    started_ = false;
}

void AnalyticsClient::Shutdown() {
    if (!started_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);  // so the worker cannot miss it between check and wait
        stopping_ = true;
    }
    wake_.notify_one();
    // The worker sends what it can in the time allowed; a request still hanging then is cancelled.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timing_.shutdownSeconds * 0.8));
    while (!finished_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // With 2 s allowed, the polling above gives up after 1.6 s, which leaves the rest for the
    // cancelled request to return and the worker to write its file. If the worker has already
    // finished, this has no effect.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    started_ = false;
}

// Events that Drain is turning into text are in neither place, so another thread may briefly read
// a lower count.
size_t AnalyticsClient::queuedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + inboxCount_;
}

// Must be called with the lock held and returns with it held, but lets go in between so that
// Record isn't blocked by the JSON work. The caller must therefore read shared state again
// afterwards.
void AnalyticsClient::Drain(std::unique_lock<std::mutex>& lock) {
    // Copies out under the lock, turns them into text outside it.
    std::array<AnalyticsEvent, kInbox> batch;
    size_t n = inboxCount_;
    std::copy_n(inbox_.begin(), n, batch.begin());
    inboxCount_ = 0;
    lock.unlock();
    std::deque<std::string> fresh;
    for (size_t i = 0; i < n; ++i) fresh.push_back(batch[i].ToJson().dump());
    lock.lock();
    for (auto& s : fresh) {
        // The extra byte is the newline Persist writes after each event, so queueBytes_ matches
        // the file size: a 120-byte event counts as 121.
        queueBytes_ += s.size() + 1;
        queue_.push_back(std::move(s));
    }
    if (n) dirty_ = true;
    Trim();
}

// Needs the lock held. Drops from the front, oldest first, until both the count and the byte limit
// are met.
void AnalyticsClient::Trim() {
    while (!queue_.empty() && (queue_.size() > kMaxQueued || queueBytes_ > kMaxQueueBytes)) {
        queueBytes_ -= queue_.front().size() + 1;
        queue_.pop_front();
        ++dropped_;
        dirty_ = true;
    }
}

// Puts the last session's events into the queue. The file itself isn't rewritten here, so damaged
// lines stay in it until the next Persist.
void AnalyticsClient::Load() {
    if (settings_.queueFile.empty()) return;
    std::string text;
    if (!Exists(settings_.queueFile)) return;
    if (!ReadWholeFile(settings_.queueFile, text, kMaxQueueBytes * 2)) {
        Log::Error("analytics: the queue " + settings_.queueFile + " cannot be read; starting an empty one");
        return;
    }
    size_t bad = 0, at = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline is still taken; the position then moves past the end of
        // the text and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        AnalyticsEvent e;
        // Exceptions are turned off for this parse: a broken line gives a discarded value and
        // costs only that one event.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !AnalyticsEvent::FromJson(j, e)) {
            ++bad;
            continue;
        }
        queueBytes_ += line.size() + 1;
        queue_.push_back(std::move(line));
    }
    Trim();
    if (bad) Log::Error("analytics: " + std::to_string(bad) + " damaged queued events skipped");
}

// Rewrites the whole file from the queue. The text is copied under the lock and written without
// it, so slow disk work never holds up Record.
void AnalyticsClient::Persist() {
    if (settings_.queueFile.empty()) return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& s : queue_) (text += s) += '\n';
        dirty_ = false;
    }
    std::string error;
    PosixAtomicFileWriter writer;
    writer.Bind(settings_.queueFile, text.size());
    if (!writer.Replace(text, &error)) Log::Error("analytics: the queue cannot be kept: " + error);
}

// Posts up to kBatch events from the front of the queue. Returns true when the batch is settled,
// whether accepted or refused, and false when it stays queued for another try.
bool AnalyticsClient::SendBatch(double timeoutSeconds) {
    std::string body = "{\"events\":[";
    size_t n;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        n = std::min(kBatch, queue_.size());
        for (size_t i = 0; i < n; ++i) (body += (i ? "," : "")) += queue_[i];
    }
    body += "]}";
    PostResult r = transport_->Post(settings_.url, settings_.key, body, timeoutSeconds, cancel_);
    lastResult_ = r;
    // Any 2xx settles the batch, and so does a 4xx such as 400, since sending the same text again
    // would be refused again. 429 asks for patience rather than refusing, so it is retried like a
    // 503.
    bool done = (r.status >= 200 && r.status < 300) || (r.status >= 400 && r.status < 500 && r.status != 429);
    if (!done) return false;
    if (r.status >= 400)
        Log::Error("analytics: the collector refused a batch of " + std::to_string(n) + " events (HTTP " +
                   std::to_string(r.status) + "); they are dropped");
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock was free during the request, but only the worker changes the queue, and it was busy
    // here, so the first n entries are still the ones sent.
    for (size_t i = 0; i < n && !queue_.empty(); ++i) {
        queueBytes_ -= queue_.front().size() + 1;
        queue_.pop_front();
    }
    if (r.status < 300)
        sent_ += n;
    else
        dropped_ += n;
    dirty_ = true;
    return true;
}

// Work has several ways out; setting the flag here covers them all for the polling in Shutdown.
void AnalyticsClient::Run() {
    Work();
    finished_ = true;
}

// The lock is held from the top of each round until the decisions are made, then released for disk
// and network work.
void AnalyticsClient::Work() {
    Load();
    auto lastSend = Clock::now();
    auto nextTry = Clock::now();
    int retries = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Asleep until an event comes, or the next send is due (only when there is something to send).
        if (inboxCount_ == 0 && !stopping_) {
            // Nothing could be sent, so there is no deadline: only a new event or a stop ends this
            // sleep.
            if (settings_.url.empty() || queue_.empty()) {
                wake_.wait(lock);
            } else {
                // A full batch or a retry goes when its back-off allows; a short one waits for the flush.
                auto regular = lastSend + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(timing_.flushSeconds));
                // With a flush time of 30 s, three queued events wait until 30 s after the last
                // send, while a full batch or a retry waits only for nextTry.
                const bool now = retries > 0 || queue_.size() >= kBatch;
                wake_.wait_until(lock, now ? nextTry : std::max(nextTry, regular));
            }
        }
        if (inboxCount_ > 0 && inboxCount_ < kInbox / 2 && !stopping_) {
            // Events come in bursts (a run's end): take the burst in one drain and one write.
            wake_.wait_for(lock, std::chrono::duration<double>(timing_.gatherSeconds),
                           [this] { return stopping_ || inboxCount_ >= kInbox / 2; });
        }
        // Checked before Drain, so that events still in the inbox aren't queued and written to the
        // file again.
        if (withdraw_) {
            queue_.clear();
            queueBytes_ = 0;
            lock.unlock();
            if (!settings_.queueFile.empty()) std::remove(settings_.queueFile.c_str());
            return;
        }
        Drain(lock);
        // Read after Drain, which releases the lock, so that a stop arriving meanwhile is noticed
        // in this round.
        const bool closing = stopping_;
        const bool full = queue_.size() >= kBatch;
        const bool waited = Since(lastSend) >= timing_.flushSeconds;
        // Closing overrides the back-off, because this session has no later chance to send.
        const bool canSend =
            !settings_.url.empty() && !queue_.empty() && (Clock::now() >= nextTry || closing);
        lock.unlock();
        // Written before sending, so a crash during the request loses nothing. The price is that
        // events sent just before a crash may go out again next session.
        if (dirty_) Persist();
        if (closing) {
            // What is left goes out within the shutdown time; the rest stays on disk for the next session.
            auto start = Clock::now();
            while (canSend && queuedCount() > 0) {
                // Each request gets only what remains of the shutdown time; the first failure ends
                // the loop.
                double left = timing_.shutdownSeconds - Since(start);
                if (left <= 0.01 || !SendBatch(left)) break;
            }
            if (dirty_) Persist();
            return;
        }
        if (canSend && (full || waited || retries > 0)) {
            // Taken before the request, so the time it takes counts towards the flush interval.
            lastSend = Clock::now();
            if (SendBatch(timing_.requestSeconds)) {
                retries = 0;
                nextTry = Clock::now();
            } else if (++retries > timing_.maxRetries) {
                // Offline for long: keep the events and try again at the next regular send.
                retries = 0;
                // With maxRetries at 5, this is reached on the sixth failure in a row.
                nextTry = lastSend + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(timing_.flushSeconds));
            } else {
                double wait = AnalyticsBackoff(retries, jitter_.Value(), lastResult_.retryAfter, timing_);
                nextTry = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
            }
            // Records the removal of a settled batch; after a failed send the queue is unchanged
            // and nothing needs writing on its account.
            if (dirty_) Persist();
        }
        lock.lock();
    }
}

}  // namespace eng
