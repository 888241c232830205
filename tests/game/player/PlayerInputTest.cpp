/*
 * Checks how the player's input component turns touches, keys and mouse buttons into left, right
 * or none. Tests write the input state directly through Input::Mutable, call InputDetector and
 * read CurrentInput. That state and the screen size are global, so the fixture sets them up before
 * each test and restores them after it. The component remembers things from one frame to the next,
 * so the order of Frame calls within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/player/PlayerInput.h"

using eng::Input;
using eng::TouchPhase;
using game::InputDetection;

namespace {

struct InputRig : ::testing::Test {
    eng::GameObject object{"Player"};
    game::PlayerInput* input = object.AddComponent<game::PlayerInput>();

    void SetUp() override {
        Input::Reset();
        eng::Screen::SetSize(1080, 720);
        // A new component has its input off, and every Frame would then give none.
        input->ToggleInput(true);
    }
    void TearDown() override {
        Input::Reset();
        eng::Screen::SetSize(1920, 1080);
    }
    // The fingers of one frame, in the platform's order.
    InputDetection Frame(std::initializer_list<eng::Touch> touches) {
        auto& s = Input::Mutable();
        // Each call replaces the whole list of fingers. Keys and mouse buttons are not touched and
        // carry over to the next frame.
        s.touchCount = 0;
        for (const auto& t : touches) s.touches[static_cast<size_t>(s.touchCount++)] = t;
        input->InputDetector();
        return input->CurrentInput;
    }
};

eng::Touch At(float x, TouchPhase phase = TouchPhase::Stationary, int id = 0) {
    return {id, {x, 300}, phase};
}

}  // namespace

TEST_F(InputRig, HalfScreenBoundaryRoundsOddWidthsDown) {
    struct Case {
        int width;
        float x;
        InputDetection expected;
    };
    // The halves meet at the whole-number half of the width: 1080 / 2 and 1081 / 2 both give 540,
    // so 540 is still left and 540.5 already right. Unrounded, 1081 would split at 540.5 and that
    // x would count as left.
    const Case cases[] = {
        {1080, 540.0f, InputDetection::left}, {1080, 540.5f, InputDetection::right},
        {1081, 540.0f, InputDetection::left}, {1081, 540.5f, InputDetection::right},
        {1080, 0.0f, InputDetection::left},   {1080, 1079.0f, InputDetection::right},
    };
    for (const auto& c : cases) {
        eng::Screen::SetSize(c.width, 720);
        EXPECT_EQ(Frame({At(c.x)}), c.expected) << "width " << c.width << " x " << c.x;
    }
}

TEST_F(InputRig, SecondFingerTakesOverUntilLifted) {
    EXPECT_EQ(Frame({At(900, TouchPhase::Began, 1)}), InputDetection::right);
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1)}), InputDetection::right);
    // A second finger on the left half, listed second.
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1), At(100, TouchPhase::Began, 2)}),
              InputDetection::left);
    // The second finger is no longer in Began and still decides, so its control doesn't rest on
    // the landing frame alone.
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1), At(100, TouchPhase::Stationary, 2)}),
              InputDetection::left);
    // Lifted: the first finger decides again.
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1)}), InputDetection::right);
}

TEST_F(InputRig, FingerLandingFirstInTheListKeepsControl) {
    EXPECT_EQ(Frame({At(900, TouchPhase::Began, 1)}), InputDetection::right);
    // The platform lists the new finger first: it decides, and keeps deciding while both are down.
    EXPECT_EQ(Frame({At(100, TouchPhase::Began, 2), At(900, TouchPhase::Stationary, 1)}),
              InputDetection::left);
    // Two stationary fingers would otherwise follow the second entry, here right. Left shows that
    // the landing in first place is remembered.
    EXPECT_EQ(Frame({At(100, TouchPhase::Stationary, 2), At(900, TouchPhase::Stationary, 1)}),
              InputDetection::left);
    EXPECT_EQ(Frame({At(100, TouchPhase::Moved, 2), At(900, TouchPhase::Stationary, 1)}),
              InputDetection::left);
    // Down to one finger: the flag clears, so a later pair goes back to the second finger.
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1)}), InputDetection::right);
    // Neither finger is in Began, so a flag left over from the earlier pair would show up here as
    // right.
    EXPECT_EQ(Frame({At(900, TouchPhase::Stationary, 1), At(100, TouchPhase::Stationary, 2)}),
              InputDetection::left);
}

TEST_F(InputRig, NoneForThreeFingersNoFingerOrDisabledInput) {
    // All three fingers are on the left half, so none comes from their number and not from sides
    // that disagree.
    EXPECT_EQ(Frame({At(100), At(200), At(300)}), InputDetection::none);
    EXPECT_EQ(Frame({At(100)}), InputDetection::left);
    EXPECT_EQ(Frame({}), InputDetection::none);
    input->ToggleInput(false);
    EXPECT_TRUE(input->disableInput);
    EXPECT_EQ(Frame({At(100)}), InputDetection::none);
    EXPECT_EQ(Frame({At(100), At(900, TouchPhase::Began)}), InputDetection::none);
}

// A plain TEST, because the fixture would switch the input on. It therefore has to reset the
// global input state itself, before and after.
TEST(PlayerInputStart, InputIsOffUntilToggledOn) {
    Input::Reset();
    eng::GameObject object{"Player"};
    auto* input = object.AddComponent<game::PlayerInput>();
    auto& s = Input::Mutable();
    s.touchCount = 1;
    s.touches[0] = At(10, TouchPhase::Began);
    input->InputDetector();
    EXPECT_EQ(input->CurrentInput, InputDetection::none);
    Input::Reset();
}

TEST_F(InputRig, DesktopKeysAndMouseWhenNoFingerIsDown) {
    auto& s = Input::Mutable();
    auto key = [&](eng::Key k, bool down) { s.keys[static_cast<size_t>(k)] = down; };

    key(eng::Key::W, true);
    EXPECT_EQ(Frame({}), InputDetection::left);
    key(eng::Key::W, false);
    key(eng::Key::Down, true);
    EXPECT_EQ(Frame({}), InputDetection::right);
    // A finger overrides the keys.
    EXPECT_EQ(Frame({At(100)}), InputDetection::left);
    // Released before the mouse cases, since a key still held could answer in place of the
    // buttons.
    key(eng::Key::Down, false);

    s.mouse[0] = true;
    EXPECT_EQ(Frame({}), InputDetection::left);
    s.mouse[1] = true;  // both buttons: the secondary wins
    EXPECT_EQ(Frame({}), InputDetection::right);
    s.mouse[0] = s.mouse[1] = false;
    EXPECT_EQ(Frame({}), InputDetection::none);

    // Off means off for keys and buttons too.
    input->ToggleInput(false);
    key(eng::Key::Up, true);
    s.mouse[0] = true;
    EXPECT_EQ(Frame({}), InputDetection::none);
    // Calling the mouse step directly, past InputDetector, must also leave none while the button
    // is still held.
    input->SetCurrentMouseInput({0, 0});
    EXPECT_EQ(input->CurrentInput, InputDetection::none);
}
