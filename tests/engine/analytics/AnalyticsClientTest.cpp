/*
 * Runs the analytics client against a collector on the loopback address and checks what arrives,
 * what counts as sent, queued or dropped, and what stays in the queue file. The fixture gives each
 * test its own scratch folder and collector; a test scripts the answers, starts a client through
 * Settings, records events and waits. The client sends from its own thread, so tests use WaitFor,
 * a poll of the file or Shutdown before they read what it did. Event values are running numbers,
 * which lets Batches show order, loss and repeats. Separate tests cover the backoff rule and the
 * JSON form without a client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/platform/AllocCounter.h"
#include "tests/engine/analytics/LoopbackCollector.h"
#include "tests/support/ScratchDir.h"

namespace {

using analyticskit::Answer;
using analyticskit::LoopbackCollector;
using eng::AnalyticsClient;
using eng::AnalyticsEvent;

// Seconds shrunk so a test takes a moment; the shapes of the waits are the real ones.
eng::AnalyticsTiming Fast() {
    eng::AnalyticsTiming t;
    t.flushSeconds = 0.2;
    t.minBackoffSeconds = 0.05;
    t.maxBackoffSeconds = 0.4;
    t.requestSeconds = 2;
    // Shorter than requestSeconds, so closing during a hung request has to give up before that
    // request would time out by itself.
    t.shutdownSeconds = 1;
    return t;
}

struct AnalyticsClientTest : ::testing::Test {
    testsupport::ScratchDir dir;
    LoopbackCollector collector;

    // Without a URL the events have nowhere to go and stay queued. The file is the same either
    // way, so a second client on this fixture picks up what the first one left.
    eng::AnalyticsSettings Settings(bool withUrl = true) {
        return {withUrl ? collector.url() : "", "k-123", dir.File("analytics_queue.jsonl")};
    }
    // Values run from `from` to from + count - 1: 200 and 20 give 200 to 219, so a batch can be
    // told by its first value.
    static void RecordNumbered(AnalyticsClient& c, int from, int count) {
        for (int i = from; i < from + count; ++i) c.Record(AnalyticsEvent::Design("Run:End:Distance", i));
    }
    // The values of the design events of every batch the collector took, in order.
    std::vector<std::vector<int>> Batches() const {
        std::vector<std::vector<int>> out;
        for (const auto& r : collector.requests()) {
            // Parsing without exceptions turns a bad body into an empty entry, which keeps the
            // result's indexes in step with collector.requests().
            nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
            std::vector<int> values;
            if (j.is_object())
                for (const auto& e : j["events"]) values.push_back(static_cast<int>(e.value("value", -1.0)));
            out.push_back(values);
        }
        return out;
    }
    size_t QueueFileLines() const {
        std::ifstream in(dir.File("analytics_queue.jsonl"));
        size_t n = 0;
        for (std::string l; std::getline(in, l);) n += !l.empty();
        return n;
    }
};

TEST_F(AnalyticsClientTest, EventsGoInOrderInBatchesOfTwentyWithTheKeyHeader) {
    AnalyticsClient client(nullptr, Fast());
    RecordNumbered(client, 0, 3);  // before Start: not recorded
    client.Start(Settings());
    RecordNumbered(client, 0, 45);
    // Waiting for the third request before Shutdown proves that the last 5 events, too few for a
    // full batch, go out while the client is still running.
    ASSERT_TRUE(collector.WaitFor(3));
    client.Shutdown();
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), 20u);
    EXPECT_EQ(batches[1].size(), 20u);
    EXPECT_EQ(batches[2].size(), 5u);
    EXPECT_EQ(batches[0].front(), 0);
    EXPECT_EQ(batches[2].back(), 44);
    EXPECT_NE(collector.requests()[0].head.find("X-Game-Key: k-123"), std::string::npos);
    // The three events recorded before Start would have made this 48 and the last batch 8.
    EXPECT_EQ(client.sentCount(), 45u);
}

TEST_F(AnalyticsClientTest, TimeOutsServerErrorsAndTooManyRequestsRetryAndABadRequestDropsTheBatch) {
    // Answers are used up in request order: requests 0 to 3 all carry the first batch, request 4
    // the second, and request 5 is past the end of the script and gets the default 200.
    collector.Then({0, "", true});  // hangs: the request times out
    collector.Then({500});
    collector.Then({429, "0.5"});
    collector.Then({200});
    collector.Then({400});
    eng::AnalyticsTiming timing = Fast();
    timing.requestSeconds = 0.3;
    AnalyticsClient client(nullptr, timing);
    client.Start(Settings());
    RecordNumbered(client, 0, 20);
    ASSERT_TRUE(collector.WaitFor(4));
    RecordNumbered(client, 100, 20);  // answered 400: dropped, not retried
    ASSERT_TRUE(collector.WaitFor(5));
    RecordNumbered(client, 200, 20);
    ASSERT_TRUE(collector.WaitFor(6));
    client.Shutdown();
    auto b = Batches();
    ASSERT_EQ(b.size(), 6u);
    for (int i : {1, 2, 3}) EXPECT_EQ(b[i], b[0]) << "try " << i;  // the same batch again after each failure
    EXPECT_EQ(b[4].front(), 100);
    EXPECT_EQ(b[5].front(), 200);  // the refused batch is gone
    auto r = collector.requests();
    // Time between the arrivals of request i - 1 and request i, so gap(2) is the wait after the
    // 500 and gap(3) the wait after the 429.
    auto gap = [&](int i) { return std::chrono::duration<double>(r[i].at - r[i - 1].at).count(); };
    EXPECT_GE(gap(2), timing.minBackoffSeconds * 0.5);  // backed off, jitter taking at most half
    // 0.5 s is more than maxBackoffSeconds, 0.4 here, so this also shows that the ceiling does not
    // cut a wait the server asked for. The 0.02 s is slack for measuring.
    EXPECT_GE(gap(3), 0.5 - 0.02);                      // as long as Retry-After asked
    // The first and third batches, 20 each; repeats of the first are not counted again.
    EXPECT_EQ(client.sentCount(), 40u);
    EXPECT_EQ(client.droppedCount(), 20u);
}

TEST(AnalyticsBackoff, DoublesWithinItsBoundsAndHonoursRetryAfter) {
    eng::AnalyticsTiming t;  // the shipped 5 to 60 seconds
    double last = 0;
    for (int retry = 1; retry <= 8; ++retry) {
        // The second argument is the jitter: 0.0 gives the longest wait and 1.0 the shortest,
        // which still may not fall below the minimum. A third argument of -1 stands for no
        // Retry-After.
        double high = eng::AnalyticsBackoff(retry, 0.0, -1, t),
               low = eng::AnalyticsBackoff(retry, 1.0, -1, t);
        EXPECT_GE(low, 5.0);
        EXPECT_LE(high, 60.0);
        EXPECT_LE(low, high);
        EXPECT_GE(high, last);
        last = high;
    }
    // With no jitter the wait is 5 s doubled per further retry: the third gives 5 * 2 * 2 = 20,
    // and the eighth would give 640 but is held at 60.
    EXPECT_DOUBLE_EQ(eng::AnalyticsBackoff(1, 0.0, -1, t), 5.0);
    EXPECT_DOUBLE_EQ(eng::AnalyticsBackoff(3, 0.0, -1, t), 20.0);
    EXPECT_DOUBLE_EQ(eng::AnalyticsBackoff(8, 0.0, -1, t), 60.0);
    EXPECT_DOUBLE_EQ(eng::AnalyticsBackoff(1, 0.0, 42, t), 42.0);
}

TEST_F(AnalyticsClientTest, WithNoCollectorTheQueueKeepsTheNewestThousandAndSurvivesARestart) {
    {
        AnalyticsClient offline(nullptr, Fast());
        offline.Start(Settings(false));
        for (int round = 0; round < 5; ++round) {
            // In rounds, each kept on disk before the next, so the inbox never overflows.
            RecordNumbered(offline, round * 220, 220);
            // Polls for at most 2 s a round. The targets are 220, 440, 660, 880 and then 1000,
            // because the fifth round brings the total to 1100 and the queue stops at 1000.
            for (int i = 0; i < 400 && QueueFileLines() < std::min<size_t>(1000, (round + 1) * 220u); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        offline.Shutdown();
        EXPECT_EQ(offline.queuedCount(), 1000u);
        EXPECT_EQ(offline.droppedCount(), 100u);
    }
    EXPECT_EQ(QueueFileLines(), 1000u);
    // The next session sends what the last one kept, oldest first.
    AnalyticsClient online(nullptr, Fast());
    online.Start(Settings());
    // 1000 events in batches of 20 make 50 requests, hence the longer limit of 10 s.
    ASSERT_TRUE(collector.WaitFor(50, 10));
    online.Shutdown();
    auto b = Batches();
    // Values 0 to 99 were the 100 dropped, so the oldest one left is 100.
    EXPECT_EQ(b.front().front(), 100);
    EXPECT_EQ(online.sentCount(), 1000u);
    EXPECT_EQ(QueueFileLines(), 0u);
}

TEST_F(AnalyticsClientTest, ClosingDuringAHungRequestReturnsWithinASecondAndKeepsTheEvents) {
    collector.Then({0, "", true});
    AnalyticsClient client(nullptr, Fast());
    client.Start(Settings());
    RecordNumbered(client, 0, 20);
    ASSERT_TRUE(collector.WaitFor(1));
    auto start = std::chrono::steady_clock::now();
    client.Shutdown();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound lies between shutdownSeconds, 1, and requestSeconds, 2: waiting for the request's
    // own timeout would fail here.
    EXPECT_LT(took, 1.5);
    EXPECT_EQ(client.sentCount(), 0u);
    EXPECT_EQ(QueueFileLines(), 20u);
}

TEST_F(AnalyticsClientTest, WithdrawnConsentSendsNothingMoreAndForgetsTheQueue) {
    AnalyticsClient client(nullptr, Fast());
    client.Start(Settings(false));
    RecordNumbered(client, 0, 5);
    // Waits until the events are on disk, so that the check below sees an existing file removed
    // and not one that was never written.
    for (int i = 0; i < 200 && QueueFileLines() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.Withdraw();
    RecordNumbered(client, 5, 5);
    EXPECT_EQ(client.queuedCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("analytics_queue.jsonl")));
    EXPECT_TRUE(collector.requests().empty());
}

TEST_F(AnalyticsClientTest, RecordingOnTheGameThreadAllocatesNothing) {
    AnalyticsClient client(nullptr, Fast());
    client.Start(Settings(false));
    AnalyticsEvent e = AnalyticsEvent::Resource(eng::ResourceFlow::Source, "Coin", 12, "PickUp", "Coin001");
    client.Record(e);  // warm-up
    // The worker allocates as it takes them in, on its own thread; this thread must not.
    const uint64_t before = eng::AllocCounter::ThreadCount();
    for (int i = 0; i < 100; ++i) client.Record(e);
    EXPECT_EQ(eng::AllocCounter::ThreadCount() - before, 0u);
    client.Shutdown();
    // The warm-up event and the 100 counted ones all reached the queue, so the loop did not avoid
    // allocating by dropping events.
    EXPECT_EQ(client.queuedCount(), 101u);
}

TEST(AnalyticsEventTest, EachKindRoundTripsThroughTheCollectorsForm) {
    const AnalyticsEvent events[] = {
        AnalyticsEvent::Design("Run:End:Time", 12.5),
        AnalyticsEvent::Design("Stats:Run:Death 2"),
        AnalyticsEvent::Progression(eng::ProgressionStatus::Complete, "World 2"),
        AnalyticsEvent::Resource(eng::ResourceFlow::Sink, "Coin", 250, "MagnetizerUpgrade", "MagUp"),
    };
    for (const AnalyticsEvent& e : events) {
        AnalyticsEvent back;
        ASSERT_TRUE(AnalyticsEvent::FromJson(e.ToJson(), back)) << e.ToJson().dump();
        // Compared in JSON form, so a field lost on the way in shows up as a difference on the way
        // out.
        EXPECT_EQ(back.ToJson(), e.ToJson());
    }
    EXPECT_EQ(events[3].ToJson()["flow"], "sink");
    EXPECT_EQ(events[2].ToJson()["status"], "complete");
    AnalyticsEvent ignored;
    EXPECT_FALSE(
        AnalyticsEvent::FromJson(nlohmann::json::parse(R"({"category": "weird", "ts": 1})"), ignored));
}

}  // namespace
