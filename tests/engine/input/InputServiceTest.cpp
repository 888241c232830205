/*
 * Checks that InputService polls its sources early enough and in the right order. One test drives
 * a whole FrameLoop and lets a probe component record the touch count in each physics step; the
 * other calls PollInput directly with two stub sources. Results are read through the global Input,
 * which the tests reset when done.
 */
#include "engine/input/InputService.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ProgrammaticInputSource.h"

namespace eng {
namespace {

// Records what each physics step sees of the touch list.
class StepProbe : public Component {
public:
    std::vector<int> seen;
    void FixedUpdate() override { seen.push_back(Input::touchCount()); }
};

TEST(InputServiceTest, ATouchSetBeforeAFrameActsInThatFramesFirstPhysicsStep) {
    Time::Reset();
    Scene scene;
    auto& source = ProgrammaticInputSource::Install(scene);
    auto* probe = scene.CreateObject("Probe")->AddComponent<StepProbe>();
    FrameLoop loop(scene);

    loop.Tick(0.05f);  // two steps, nothing held
    source.SetHold(ProgrammaticInputSource::Hold::Left);
    loop.Tick(0.05f);
    ASSERT_GE(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0], 0);
    // Counted from the end, so the check does not depend on how many steps the first tick ran.
    EXPECT_EQ(probe->seen[probe->seen.size() - 2], 1);  // both steps of the second frame
    EXPECT_EQ(probe->seen.back(), 1);
    Time::Reset();
    Input::Reset();
}

TEST(InputServiceTest, SourcesArePolledInOrderAfterTheFrameBegins) {
    struct Tap : InputSource {
        int id;
        explicit Tap(int i) : id(i) {}
        // Sends the same press on each poll. A repeated down at an unchanged place counts as no
        // movement, which is why the second poll leaves the touch Stationary.
        void Poll(InputFrame& f) override { f.TouchDown(id, {1, 1}); }
    };
    Scene scene;
    auto& service = scene.Service<InputService>();
    // The service takes ownership of its sources; the order of adding them is the order of
    // polling, so 3 is listed before 8.
    service.AddSource(std::make_unique<Tap>(3));
    service.AddSource(std::make_unique<Tap>(8));
    service.PollInput();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    service.PollInput();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Reset();
}

}  // namespace
}  // namespace eng
