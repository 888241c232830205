/*
 * Feeds raw touch, mouse and key events into an InputFrame and checks the Input::State it
 * maintains. Begin opens each frame: it settles the phases left by the previous one, drops touches
 * that had ended and clears the marks for "pressed this frame"; the events that follow then change
 * the state at once, except where a release has to wait. The last test covers the global Input
 * accessors instead.
 */
#include "engine/input/InputFrame.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class InputFrameTest : public ::testing::Test {
protected:
    // Declared before the frame because members are built in declaration order and the frame is
    // constructed from this state.
    Input::State state;
    InputFrame frame{state};

    // The index is a place in the touch list, not a finger id; places shift when an earlier touch
    // leaves.
    TouchPhase Phase(int i) const { return state.touches[static_cast<size_t>(i)].phase; }
    int Id(int i) const { return state.touches[static_cast<size_t>(i)].fingerId; }
};

TEST_F(InputFrameTest, TouchGoesThroughBeganStationaryMovedEndedThenLeaves) {
    frame.Begin();
    frame.TouchDown(4, {10, 20});
    ASSERT_EQ(state.touchCount, 1);
    EXPECT_EQ(Phase(0), TouchPhase::Began);

    // With no event in the new frame, Begin alone turns Began into Stationary.
    frame.Begin();
    EXPECT_EQ(Phase(0), TouchPhase::Stationary);

    frame.Begin();
    frame.TouchMove(4, {12, 20});
    EXPECT_EQ(Phase(0), TouchPhase::Moved);
    EXPECT_EQ(state.touches[0].position, Vec2(12, 20));

    frame.Begin();
    frame.TouchMove(4, {12, 20});  // same place: no movement
    EXPECT_EQ(Phase(0), TouchPhase::Stationary);

    frame.Begin();
    frame.TouchUp(4);
    // An ended touch stays listed for the rest of its frame, so readers can see the release; the
    // next Begin removes it.
    ASSERT_EQ(state.touchCount, 1);
    EXPECT_EQ(Phase(0), TouchPhase::Ended);

    frame.Begin();
    EXPECT_EQ(state.touchCount, 0);
}

TEST_F(InputFrameTest, MoveInTheFrameItBeganStaysBegan) {
    frame.Begin();
    frame.TouchDown(0, {1, 1});
    // The position follows the move but the phase does not, or a reader would miss the start of
    // the touch.
    frame.TouchMove(0, {5, 5});
    EXPECT_EQ(Phase(0), TouchPhase::Began);
    EXPECT_EQ(state.touches[0].position, Vec2(5, 5));
}

TEST_F(InputFrameTest, TapWithinOneFrameIsSeenAsBeganThenEnds) {
    frame.Begin();
    frame.TouchDown(0, {1, 1});
    frame.TouchUp(0);
    ASSERT_EQ(state.touchCount, 1);
    // Ended would overwrite Began before anyone had read it, so the list shows the release one
    // frame late. IsDown already answers false, as it follows the events and not the list.
    EXPECT_EQ(Phase(0), TouchPhase::Began);
    EXPECT_FALSE(frame.IsDown(0));

    frame.Begin();
    ASSERT_EQ(state.touchCount, 1);
    EXPECT_EQ(Phase(0), TouchPhase::Ended);

    frame.Begin();
    EXPECT_EQ(state.touchCount, 0);
}

TEST_F(InputFrameTest, ListKeepsPressOrderWhenAnEarlierFingerLifts) {
    frame.Begin();
    frame.TouchDown(7, {1, 1});
    frame.TouchDown(3, {2, 2});
    frame.Begin();
    frame.TouchDown(9, {3, 3});
    EXPECT_EQ(Id(0), 7);
    EXPECT_EQ(Id(1), 3);
    EXPECT_EQ(Id(2), 9);
    EXPECT_EQ(Phase(2), TouchPhase::Began);

    // Finger 7 keeps place 0 while it is Ended. Once the next Begin drops it, 3 moves from place 1
    // to 0 and 9 from place 2 to 1.
    frame.Begin();
    frame.TouchUp(7);
    frame.Begin();
    ASSERT_EQ(state.touchCount, 2);
    EXPECT_EQ(Id(0), 3);
    EXPECT_EQ(Id(1), 9);
}

TEST_F(InputFrameTest, OddEventsAreHarmless) {
    frame.Begin();
    frame.TouchUp(5);            // never went down
    frame.TouchMove(5, {1, 1});  // never went down
    EXPECT_EQ(state.touchCount, 0);

    frame.TouchDown(1, {1, 1});
    frame.TouchDown(1, {4, 4});  // a repeated down is a move
    ASSERT_EQ(state.touchCount, 1);
    EXPECT_EQ(state.touches[0].position, Vec2(4, 4));

    // Finger 1 is still down, so twenty more presses run past the capacity; the list stops at its
    // limit and the surplus is ignored.
    for (int id = 10; id < 30; ++id) frame.TouchDown(id, {0, 0});
    EXPECT_EQ(state.touchCount, Input::kMaxTouches);

    frame.MouseButton(7, true);  // no such button
    frame.MouseButton(-1, true);
    EXPECT_FALSE(state.mouse[0] || state.mouse[1] || state.mouse[2]);
}

TEST_F(InputFrameTest, ButtonsAndKeysHaveHeldAndPressedThisFrame) {
    frame.Begin();
    frame.MouseButton(1, true);
    frame.KeyEvent(Key::Space, true);
    EXPECT_TRUE(state.mouse[1]);
    EXPECT_TRUE(state.mouseDown[1]);
    EXPECT_TRUE(state.keys[static_cast<size_t>(Key::Space)]);
    EXPECT_TRUE(state.keysDown[static_cast<size_t>(Key::Space)]);

    frame.Begin();
    EXPECT_TRUE(state.mouse[1]);
    EXPECT_FALSE(state.mouseDown[1]);
    // The press dates from an earlier frame and has been seen, so this release shows immediately.
    frame.MouseButton(1, false);
    EXPECT_FALSE(state.mouse[1]);

    // Pressed and released within one frame: read as held for that frame, released in the next.
    frame.Begin();
    frame.KeyEvent(Key::P, true);
    frame.KeyEvent(Key::P, false);
    EXPECT_TRUE(state.keys[static_cast<size_t>(Key::P)]);
    EXPECT_TRUE(state.keysDown[static_cast<size_t>(Key::P)]);
    frame.Begin();
    EXPECT_FALSE(state.keys[static_cast<size_t>(Key::P)]);
    EXPECT_FALSE(state.keysDown[static_cast<size_t>(Key::P)]);
}

TEST_F(InputFrameTest, ReleaseAllLiftsEverything) {
    frame.Begin();
    frame.TouchDown(0, {1, 1});
    frame.MouseButton(0, true);
    frame.KeyEvent(Key::W, true);
    // Starting a new frame makes the presses old ones. In the frame of the press itself a release
    // is held back, as the tap and key tests show.
    frame.Begin();
    frame.ReleaseAll();
    EXPECT_EQ(Phase(0), TouchPhase::Ended);
    EXPECT_FALSE(state.mouse[0]);
    EXPECT_FALSE(state.keys[static_cast<size_t>(Key::W)]);
}

TEST(InputTest, TouchOutsideTheListIsADefaultTouch) {
    // Input is global state shared by the tests in this binary, hence the reset on both sides.
    Input::Reset();
    Input::Mutable().touchCount = 1;
    Input::Mutable().touches[0] = Touch{3, {5, 6}, TouchPhase::Moved};
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // Place 1 exists in the array but lies beyond touchCount, so it must read as a default touch,
    // just like the indices -1 and 99 outside the list.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).position, Vec2());
    EXPECT_EQ(Input::GetTouch(99).position, Vec2());
    Input::Reset();
}

}  // namespace
}  // namespace eng
