/*
 * Drives a ProgrammaticInputSource by hand and checks the input state it produces frame by frame.
 * The tests set what should be held, then call Next, which begins a frame and polls the source
 * into it; the source turns the difference from the previous frame into presses, moves and
 * releases. A last test covers how a source is installed in a scene and found again.
 */
#include "engine/input/ProgrammaticInputSource.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputService.h"

namespace eng {
namespace {

class ProgrammaticInputSourceTest : public ::testing::Test {
protected:
    // The round size makes the expected points easy to follow: the middle of the left half is
    // (250, 300), that of the right (750, 300). TearDown sets another size because the screen is
    // global.
    void SetUp() override { Screen::SetSize(1000, 600); }
    void TearDown() override { Screen::SetSize(1920, 1080); }
    // Returns the fixture's one state, not a copy. References from earlier calls show the newest
    // frame too, so each frame must be checked before the next call.
    const Input::State& Next() {
        frame.Begin();
        source.Poll(frame);
        return state;
    }
    ProgrammaticInputSource source;
    Input::State state;
    InputFrame frame{state};
};

TEST_F(ProgrammaticInputSourceTest, HoldPressesOnTheChosenHalfAndSwitchingLiftsFirst) {
    source.SetHold(ProgrammaticInputSource::Hold::Left);
    const Input::State& a = Next();
    ASSERT_EQ(a.touchCount, 1);
    EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(a.touches[0].position, Vec2(250, 300));

    EXPECT_EQ(Next().touches[0].phase, TouchPhase::Stationary);

    source.SetHold(ProgrammaticInputSource::Hold::Right);
    const Input::State& b = Next();
    // The lifted finger stays listed as Ended for this frame while the new press takes the next
    // place, so two touches appear although only one is held.
    ASSERT_EQ(b.touchCount, 2);
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(b.touches[1].phase, TouchPhase::Began);
    EXPECT_EQ(b.touches[1].position, Vec2(750, 300));

    source.SetHold(ProgrammaticInputSource::Hold::None);
    // The left touch has dropped out by now and the right one has moved up to place 0, where it
    // ends.
    EXPECT_EQ(Next().touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Next().touchCount, 0);
}

TEST_F(ProgrammaticInputSourceTest, ExplicitTouchesKeepTheirOrderAndMove) {
    ProgrammaticInputSource::HeldTouch two[] = {{5, {900, 10}}, {2, {10, 10}}};
    source.SetTouches(two);
    const Input::State& a = Next();
    ASSERT_EQ(a.touchCount, 2);
    EXPECT_EQ(a.touches[0].fingerId, 5);
    EXPECT_EQ(a.touches[1].fingerId, 2);

    ProgrammaticInputSource::HeldTouch moved[] = {{2, {20, 10}}};
    // The new list replaces the old one: finger 5 is missing and gets lifted, while finger 2 goes
    // from x = 10 to 20 and counts as moved.
    source.SetTouches(moved);
    const Input::State& b = Next();
    EXPECT_EQ(b.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(b.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(Next().touchCount, 1);
}

TEST_F(ProgrammaticInputSourceTest, KeysAndButtonsChangeOnlyWhenSet) {
    source.SetKey(Key::Escape, true);
    source.SetMouseButton(0, true);
    const Input::State& a = Next();
    EXPECT_TRUE(a.keysDown[static_cast<size_t>(Key::Escape)]);
    EXPECT_TRUE(a.mouseDown[0]);
    // Nothing was set in between, so the key stays held, but its mark for a fresh press lasts one
    // frame.
    const Input::State& b = Next();
    EXPECT_TRUE(b.keys[static_cast<size_t>(Key::Escape)]);
    EXPECT_FALSE(b.keysDown[static_cast<size_t>(Key::Escape)]);
    source.SetKey(Key::Escape, false);
    EXPECT_FALSE(Next().keys[static_cast<size_t>(Key::Escape)]);
}

TEST(ProgrammaticInputSourceSceneTest, InstallAddsOnceAndFindReturnsIt) {
    Scene scene;
    // Looking for a source does not create one.
    EXPECT_EQ(ProgrammaticInputSource::Find(scene), nullptr);
    ProgrammaticInputSource& a = ProgrammaticInputSource::Install(scene);
    // Comparing addresses proves that a second install hands back the existing source instead of
    // adding another.
    EXPECT_EQ(&ProgrammaticInputSource::Install(scene), &a);
    EXPECT_EQ(ProgrammaticInputSource::Find(scene), &a);
}

}  // namespace
}  // namespace eng
