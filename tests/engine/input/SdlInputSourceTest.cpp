/*
 * Feeds hand-built SDL events through a source into an input frame and checks the state that comes
 * out: touches, mouse buttons, keys, background reports and the quit request. The fixture keeps
 * one source, state and frame for a whole test, so what an earlier frame left held carries into
 * the next. Each frame must be begun before its events are handled.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"

namespace eng {
namespace {

// Feeds made-up SDL events straight to the source; no window or video driver needed.
class SdlInputSourceTest : public ::testing::Test {
protected:
    // With 800 by 400, the fractions used below give whole pixels: (0.25, 0.25) becomes x = 0.25 *
    // 800 = 200 and y = (1 - 0.25) * 400 = 300.
    void SetUp() override { Screen::SetSize(800, 400); }
    // The screen size is static and outlives the fixture, so it is set back for other tests.
    void TearDown() override { Screen::SetSize(1920, 1080); }

    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    void Frame(std::initializer_list<SDL_Event> events) {
        frame.Begin();
        for (const SDL_Event& e : events) source.Handle(e, frame);
    }

    SdlInputSource source;
    // Must stay above frame: members are built in declaration order, and frame is built from
    // state.
    Input::State state;
    InputFrame frame{state};
};

TEST_F(SdlInputSourceTest, FingersBecomePixelTouchesWithYUpAndSmallIds) {
    Frame({Finger(SDL_FINGERDOWN, 123456789012LL, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f)});
    ASSERT_EQ(state.touchCount, 2);
    EXPECT_EQ(state.touches[0].fingerId, 0);
    EXPECT_EQ(state.touches[0].position, Vec2(200, 300));
    EXPECT_EQ(state.touches[1].fingerId, 1);
    EXPECT_EQ(state.touches[1].position, Vec2(800, 0));

    Frame({Finger(SDL_FINGERUP, 123456789012LL, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f)});
    EXPECT_EQ(state.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(state.touches[1].phase, TouchPhase::Moved);

    // The freed small id goes to the next new finger.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)});
    // The ended touch has left the list, while finger 42 is still held and counts as one of the
    // two. A touch's index is therefore not its id: id 0 now sits at index 1.
    ASSERT_EQ(state.touchCount, 2);
    EXPECT_EQ(state.touches[1].fingerId, 0);
}

TEST_F(SdlInputSourceTest, MouseMadeUpFromATouchIsSkipped) {
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    SDL_Event real = fake;
    // The two events use different buttons so that the state shows which one got through.
    real.button.which = 0;
    real.button.button = SDL_BUTTON_RIGHT;
    Frame({fake, real});
    EXPECT_FALSE(state.mouse[0]);
    EXPECT_TRUE(state.mouse[1]);
}

TEST_F(SdlInputSourceTest, KeysMapAndRepeatsAreNotNewPresses) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Frame({down});
    EXPECT_TRUE(state.keysDown[static_cast<size_t>(Key::Space)]);
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    Frame({repeat});
    EXPECT_TRUE(state.keys[static_cast<size_t>(Key::Space)]);
    EXPECT_FALSE(state.keysDown[static_cast<size_t>(Key::Space)]);
}

TEST_F(SdlInputSourceTest, BackgroundIsReportedOnceAndReleasesWhatIsHeld) {
    std::vector<bool> reports;
    source.SetLifecycleCallback([&](bool background) { reports.push_back(background); });
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    SDL_Event willBg{};
    willBg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event didBg{};
    didBg.type = SDL_APP_DIDENTERBACKGROUND;
    // Three signs of leaving arrive in one frame, yet only one true may be reported.
    Frame({willBg, didBg, Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(state.touches[0].phase, TouchPhase::Ended);
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    Frame({fg, Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(SdlInputSourceTest, QuitIsRequestedAndWindowOnlyModeIgnoresPointers) {
    SdlInputSource windowOnly(false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Begun by hand, because Frame() would feed the fixture's own source instead.
    frame.Begin();
    windowOnly.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), frame);
    windowOnly.Handle(quit, frame);
    EXPECT_EQ(state.touchCount, 0);
    EXPECT_TRUE(windowOnly.quitRequested());
}

}  // namespace
}  // namespace eng
