#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace eng {
namespace {

// A cross-fade over half a second while the game stands still: in real time it completes, in game time it
// waits for the game; a fade of no duration sets its alpha at once; a new fade replaces a running one.
TEST(UiFadeTest, CrossFadesFollowTheClockTheyAreGiven) {
    struct Case {
        const char* what;
        bool realTime;
        float duration;
        float alphaAfterASecond;
        float alphaAfterAQuarterMore;  // with game time running again
    };
    const Case cases[] = {
        {"real time, paused game", true, 0.5f, 0.0f, 0.0f},
        {"game time, paused game", false, 0.5f, 1.0f, 0.5f},
        {"no duration", false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::Reset();
        Scene scene;
        FrameLoop loop{scene};
        Image* image = scene.CreateObject("Label")->AddComponent<Image>();
        Time::SetTimeScale(0);
        image->CrossFadeAlpha(0, c.duration, c.realTime);
        for (int i = 0; i < 60; ++i) loop.Tick(1.0 / 60.0);
        EXPECT_FLOAT_EQ(image->fadeAlpha, c.alphaAfterASecond);
        EXPECT_FLOAT_EQ(image->DrawColor().a, c.alphaAfterASecond);
        // Game time back: the waiting fade goes on; a fade back to 1 replaces whatever still runs.
        Time::SetTimeScale(1);
        for (int i = 0; i < 15; ++i) loop.Tick(1.0 / 60.0);
        EXPECT_NEAR(image->fadeAlpha, c.alphaAfterAQuarterMore, 0.02f);
        image->CrossFadeAlpha(1, 0.25f, false);
        for (int i = 0; i < 30; ++i) loop.Tick(1.0 / 60.0);
        EXPECT_FLOAT_EQ(image->fadeAlpha, 1);
    }
    Time::Reset();
}

}  // namespace
}  // namespace eng
