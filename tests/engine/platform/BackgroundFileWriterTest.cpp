/*
 * Drives a background writer whose disk work is replaced by steps that only record. A test holds
 * the first step, submits more while that write is stuck, then releases it, so the results do not
 * depend on timing. The flags, the counter and the recorded list are shared by the test and
 * whichever thread runs the steps, under one mutex and one condition variable. The steps are
 * declared before the writer in each test, so they outlive it and its last write can still reach
 * them.
 */
#include "engine/platform/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/platform/AtomicFileWriter.h"

namespace eng {
namespace {

// Steps that touch no disk: they record what was written and, while held, keep the write waiting in
// its first step, as a slow disk would.
class RecordingSteps : public AtomicFileWriter {
public:
    // The folder need not exist, because the overrides below ignore the paths they are given.
    RecordingSteps() { Bind("/no/such/folder/file", 1024); }

    bool WriteTemp(const std::string&, std::string_view bytes, std::string& error) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // Counted before the wait, so WaitUntilStarted can return while this write is still held.
        ++started_;
        changed_.notify_all();
        // Waiting gives up the mutex, which lets Hold, Fail and written get in meanwhile. The
        // failure flag is read only afterwards, so a Fail made during the hold still applies to
        // this write.
        changed_.wait(lock, [this] { return !held_; });
        if (failing_) {
            error = "disk full";
            return false;
        }
        written_.emplace_back(bytes);
        return true;
    }
    bool FlushTemp(std::string&) override { return true; }
    bool KeepBackup(const std::string&, const std::string&, const FileCheck&, uint64_t&, bool& kept,
                    std::string&, std::string&) override {
        kept = false;
        return true;
    }
    bool WriteCheck(const std::string&, std::string_view, std::string&) override { return true; }
    bool Rename(const std::string&, const std::string&, std::string&) override { return true; }
    bool FlushDir(const std::string&, std::string&) override { return true; }
    void Discard(const std::string&) override {}

    void Hold(bool held) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
        changed_.notify_all();
    }
    void Fail(bool failing) {
        std::lock_guard<std::mutex> lock(mutex_);
        failing_ = failing;
    }
    // The count runs from construction and never goes down: with one write already started, asking
    // for 1 returns at once even if that write has ended.
    void WaitUntilStarted(int writes) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= writes; });
    }
    // Hands out a copy made under the lock, so the caller can compare it while writes go on.
    std::vector<std::string> written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool failing_ = false;
    int started_ = 0;
    std::vector<std::string> written_;
};

TEST(BackgroundFileWriter, WritesInOrderAndTheNewestReplacesOneStillWaiting) {
    RecordingSteps steps;
    BackgroundFileWriter writer(steps, 64);
    steps.Hold(true);
    EXPECT_EQ(writer.Submit("first"), 1u);
    // Without this wait "first" might still be queued when "second" arrives, and be replaced by
    // it.
    steps.WaitUntilStarted(1);  // "first" is being written
    writer.Submit("second");
    EXPECT_EQ(writer.Submit("third"), 3u);  // takes the waiting one's place
    EXPECT_FALSE(writer.Idle());
    // The hold has to end before Wait, which would otherwise block on the stuck write.
    steps.Hold(false);
    writer.Wait();
    EXPECT_TRUE(writer.Idle());
    EXPECT_EQ(steps.written(), (std::vector<std::string>{"first", "third"}));

    BackgroundFileWriter::Report report;
    ASSERT_TRUE(writer.TakeReport(report));
    // Replaced requests keep their numbers: three were submitted and two written, yet the last one
    // is 3.
    EXPECT_EQ(report.lastRequest, 3u);
    EXPECT_TRUE(report.lastOk);
    EXPECT_EQ(report.failures, 0);
    EXPECT_FALSE(writer.TakeReport(report));  // nothing new since
}

TEST(BackgroundFileWriter, FailuresAreReportedBackAndALaterWriteClearsThem) {
    RecordingSteps steps;
    BackgroundFileWriter writer(steps, 64);
    BackgroundFileWriter::Report report;
    steps.Fail(true);
    writer.Submit("lost");
    writer.Wait();
    ASSERT_TRUE(writer.TakeReport(report));
    EXPECT_FALSE(report.lastOk);
    EXPECT_EQ(report.failures, 1);
    // The text joins the name of the failed step to the error that step gave.
    EXPECT_EQ(report.error, "write temporary file: disk full");

    steps.Fail(false);
    writer.Submit("kept");
    writer.Wait();
    ASSERT_TRUE(writer.TakeReport(report));
    EXPECT_TRUE(report.lastOk);
    EXPECT_EQ(report.failures, 0);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(steps.written(), std::vector<std::string>{"kept"});
}

TEST(BackgroundFileWriter, ItsEndWaitsForTheLastWrite) {
    RecordingSteps steps;
    {
        BackgroundFileWriter writer(steps, 64);
        steps.Hold(true);
        writer.Submit("one");
        steps.WaitUntilStarted(1);
        writer.Submit("two");
        // Released inside the scope, since the writer's end waits for its writes and would hang on
        // a held one. "one" has already started, so "two" queues behind it instead of replacing
        // it.
        steps.Hold(false);
    }
    EXPECT_EQ(steps.written(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace eng
