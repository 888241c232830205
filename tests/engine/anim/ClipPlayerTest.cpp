/*
 * Checks how a clip turns a time into a frame, and how a player carries that time forward and
 * points a sprite renderer at the result. The first test asks the clip directly; the others tick a
 * frame loop at 60 frames a second, so nine ticks are 0.15 s. The game clock is shared static
 * state, so the player tests reset it at both ends. Clips are declared outside the block that
 * holds the scene, so they outlive the player that is given their address.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ParticleService.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AllocCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

// Frames are named f0, f1 and so on. Tests that read FrameSprite call OnEnable on the clip first;
// FrameAt is used without it.
std::unique_ptr<AnimationClip> MakeClip(int frames, float rate, bool loop) {
    auto c = std::make_unique<AnimationClip>();
    c->SetName("Test");
    c->atlas = "course";
    for (int i = 0; i < frames; ++i) c->frames.push_back("f" + std::to_string(i));
    c->frameRate = rate;
    c->loop = loop;
    return c;
}

}  // namespace

TEST(AnimationClip, FrameAtTime) {
    const auto loopPtr = MakeClip(4, 10, true), oncePtr = MakeClip(4, 10, false),
               timedPtr = MakeClip(3, 10, true);
    const AnimationClip& loop = *loopPtr;  // 0.4 s a pass
    const AnimationClip& once = *oncePtr;
    AnimationClip& timed = *timedPtr;
    timed.durations = {0.5f, 0.1f, 0.4f};  // 1 s a pass
    // 1.35 s into the looping clip is three passes of 0.4 s and 0.15 s more, so frame 1. A
    // negative time gives frame 0; wrapping it would give 0.2 s and frame 2. Durations take the
    // place of the frame rate: frame 1 lasts from 0.5 to 0.6 s, so 1.55 s wraps to 0.55 s and
    // lands on it.
    struct Case {
        const AnimationClip* clip;
        double t;
        int frame;
    } cases[] = {
        {&loop, 0, 0},    {&loop, 0.099, 0}, {&loop, 0.1, 1},   {&loop, 0.39, 3},
        {&loop, 0.4, 0},  {&loop, 1.25, 0},  {&loop, 1.35, 1},  {&loop, -1, 0},
        {&once, 0.35, 3}, {&once, 0.4, 3},   {&once, 100, 3},   {&timed, 0.49, 0},
        {&timed, 0.5, 1}, {&timed, 0.61, 2}, {&timed, 1.05, 0}, {&timed, 1.55, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.clip->FrameAt(c.t), c.frame) << "t = " << c.t;
    EXPECT_DOUBLE_EQ(loop.length(), 0.4);
    EXPECT_NEAR(timed.length(), 1.0, 1e-6);
    EXPECT_FALSE(once.IsFinished(0.39));
    EXPECT_TRUE(once.IsFinished(0.4));
    EXPECT_FALSE(loop.IsFinished(9));

    EXPECT_EQ(MakeClip(0, 10, true)->FrameAt(3), 0);
    EXPECT_EQ(MakeClip(3, 0, true)->FrameAt(3), 0);  // no rate: the first frame stays
}

TEST(ClipPlayer, ShowsFramesAsTimePassesAndHoldsWhilePaused) {
    Time::Reset();
    Time::SetTimeScale(1);
    auto clipPtr = MakeClip(4, 10, true);
    AnimationClip& clip = *clipPtr;
    clip.OnEnable();
    {
        Scene scene;
        FrameLoop loop{scene};
        GameObject* o = scene.CreateObject("Coin");
        auto* r = o->AddComponent<SpriteRenderer>();
        auto* player = o->AddComponent<ClipPlayer>();
        player->clip = &clip;
        player->SetTime(0);
        EXPECT_EQ(r->sprite, clip.FrameSprite(0));
        EXPECT_EQ(r->sprite->region, "f0");
        EXPECT_EQ(r->sprite->atlas, "course");

        for (int i = 0; i < 9; ++i) loop.Tick(1.0f / 60);  // 0.15 s
        EXPECT_EQ(player->frame(), 1);
        EXPECT_EQ(r->sprite, clip.FrameSprite(1));

        // Scale 0 stops game time while the ticks go on, so a second of frames leaves the player
        // at 0.15 s.
        Time::SetTimeScale(0);
        const uint64_t before = AllocCounter::Count();
        for (int i = 0; i < 60; ++i) loop.Tick(1.0f / 60);
        EXPECT_EQ(AllocCounter::Count() - before, 0u);  // showing frames allocates nothing
        EXPECT_EQ(player->frame(), 1);
        EXPECT_EQ(r->sprite, clip.FrameSprite(1));

        Time::SetTimeScale(1);
        // 0.15 s plus 0.3 s wraps to 0.05 s, frame 0; time() itself is wrapped, not only the
        // frame.
        for (int i = 0; i < 18; ++i) loop.Tick(1.0f / 60);  // 0.45 s: past the end, wrapped
        EXPECT_EQ(player->frame(), 0);
        EXPECT_LT(player->time(), clip.length());

        player->speed = 2;
        // 0.05 s plus 0.1 s at double speed is 0.25 s, the middle of frame 2.
        for (int i = 0; i < 6; ++i) loop.Tick(1.0f / 60);  // 0.1 s at twice the speed
        EXPECT_EQ(player->frame(), 2);
    }
    Time::Reset();
}

// Where nothing draws, a frame moves only the time on, exactly as when drawn; starting, switching or
// setting the time still points the renderer at its frame, and drawing again shows the frame at once.
TEST(ClipPlayer, WhereNothingDrawsOnlyTheTimeMovesOn) {
    Time::Reset();
    Time::SetTimeScale(1);
    auto clipPtr = MakeClip(4, 10, true), otherPtr = MakeClip(2, 10, true);
    AnimationClip& clip = *clipPtr;
    AnimationClip& other = *otherPtr;
    clip.OnEnable();
    other.OnEnable();
    {
        Scene scene;
        FrameLoop loop{scene};
        // This switch on the particle service also governs clip players: while it is off, ticks
        // leave the renderer alone.
        scene.Service<ParticleService>().SetSimulating(false);
        GameObject* hiddenObj = scene.CreateObject("Hidden");
        auto* hidden = hiddenObj->AddComponent<SpriteRenderer>();
        auto* player = hiddenObj->AddComponent<ClipPlayer>();
        player->clip = &clip;
        player->SetTime(0);
        EXPECT_EQ(hidden->sprite, clip.FrameSprite(0));
        for (int i = 0; i < 9; ++i) loop.Tick(1.0f / 60);  // 0.15 s
        EXPECT_EQ(player->frame(), 1);
        EXPECT_NEAR(player->time(), 0.15, 1e-6);
        EXPECT_EQ(hidden->sprite, clip.FrameSprite(0));  // left as it was
        player->SetTime(0.25);
        EXPECT_EQ(hidden->sprite, clip.FrameSprite(2));
        player->Play(&other);
        EXPECT_EQ(hidden->sprite, other.FrameSprite(0));
        player->Play(&clip, true);
        EXPECT_EQ(hidden->sprite, clip.FrameSprite(0));
        for (int i = 0; i < 9; ++i) loop.Tick(1.0f / 60);
        // Nine ticks have passed since the restart, so running on gives 0.15 s and frame 1;
        // another restart would give frame 0.
        player->Play(&clip);  // the same clip again: its time runs on
        EXPECT_EQ(player->frame(), 1);
        for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60);  // 0.65 s: wrapped past the end
        EXPECT_EQ(player->frame(), 2);
        EXPECT_LT(player->time(), clip.length());

        scene.Service<ParticleService>().SetSimulating(true);
        // This tick brings the time to about 0.27 s, frame 2, while the sprite is still frame 0
        // from the restart, so the renderer has to catch up.
        loop.Tick(1.0f / 60);
        EXPECT_EQ(hidden->sprite, clip.FrameSprite(player->frame()));
    }
    Time::Reset();
}
