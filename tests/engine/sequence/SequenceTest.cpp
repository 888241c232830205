#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

struct Runner : Component {
    int steps = 0;
    Sequence Count(float gameSeconds, float realSeconds) {
        ++steps;
        co_await NextFrame{};
        ++steps;
        co_await WaitSeconds{gameSeconds};
        ++steps;
        co_await WaitRealSeconds{realSeconds};
        ++steps;
        co_await WaitUntil([this] { return flag; });
        ++steps;
        co_await EndOfFrame{};
        ++steps;
    }
    bool flag = false;
};

struct EndRunner : Component {
    int ends = 0;
    Sequence Ends(int n) {
        for (int i = 0; i < n; ++i) {
            co_await EndOfFrame{};
            ++ends;
        }
    }
    Sequence StartsOneNextFrame() {
        co_await NextFrame{};
        StartSequence(Ends(1));
    }
};

struct Fixture : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    Scene scene;
    FrameLoop loop{scene};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(0.1f);
    }
};

}  // namespace

TEST_F(Fixture, EachAwaitableAndTimeScale) {
    auto* r = scene.CreateObject("R")->AddComponent<Runner>();
    SequenceHandle h = r->StartSequence(r->Count(0.5f, 0.3f));
    EXPECT_EQ(r->steps, 1);  // first step at once
    Frames(1);
    EXPECT_EQ(r->steps, 2);
    Time::SetTimeScale(0);
    Frames(10);  // game time stands still
    EXPECT_EQ(r->steps, 2);
    Time::SetTimeScale(1);
    Frames(5);
    EXPECT_EQ(r->steps, 3);
    Time::SetTimeScale(0);  // real-time wait goes on while paused
    Frames(3);
    EXPECT_EQ(r->steps, 4);
    Time::SetTimeScale(1);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->steps, 6);  // condition, then end of the same frame
    EXPECT_FALSE(scene.sequences().IsRunning(h));
}

TEST_F(Fixture, DeactivationStopsAndPoolIsReused) {
    GameObject* o = scene.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    SequenceHandle h = r->StartSequence(r->Count(1, 1));
    size_t inUse = GetSequencePoolStats().blocksInUse;
    o->SetActive(false);
    EXPECT_FALSE(scene.sequences().IsRunning(h));
    EXPECT_EQ(GetSequencePoolStats().blocksInUse, inUse - 1);
    o->SetActive(true);
    size_t total = GetSequencePoolStats().blocksTotal;
    for (int i = 0; i < 100; ++i) {
        auto hh = r->StartSequence(r->Count(1, 1));
        r->StopSequence(hh);
    }
    EXPECT_EQ(GetSequencePoolStats().blocksTotal, total);
}

// However an end-of-frame wait begins (a first step, a step of the frame's pass, right after another)
// and whatever ends its neighbours, it resumes at the end of its frame, once.
TEST_F(Fixture, EndOfFrameWaitsResumeAtTheEndOfTheirFrame) {
    auto* r = scene.CreateObject("R")->AddComponent<EndRunner>();
    r->StartSequence(r->Ends(3));
    EXPECT_EQ(r->ends, 0);
    Frames(1);
    EXPECT_EQ(r->ends, 1);
    SequenceHandle stopped = r->StartSequence(r->Ends(5));
    r->StopSequence(stopped);
    Frames(2);
    EXPECT_EQ(r->ends, 3);
    Frames(1);
    EXPECT_EQ(r->ends, 3);  // the first is done; nothing waits
    r->StartSequence(r->StartsOneNextFrame());
    Frames(1);
    EXPECT_EQ(r->ends, 4);
    r->StartSequence(r->Ends(1));
    r->gameObject()->SetActive(false);  // stops it while it waits
    r->gameObject()->SetActive(true);
    r->StartSequence(r->Ends(2));
    Frames(2);
    EXPECT_EQ(r->ends, 6);
    EXPECT_EQ(scene.sequences().Count(), 0u);
}
