/*
 * Runs particle effects through a real scene and frame loop, checking the look of a burst, the
 * random numbers it may touch, and how playing ends where nothing is drawn. Play spawns a burst at
 * once, and ticks then age it until no particle lives. With simulation switched off there are no
 * live particles, yet isPlaying must still follow the effect's lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleService.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace eng;

TEST(ParticleSystem, SpraysInsideItsConeGrowsAndFades) {
    Time::Reset();
    Scene scene;
    FrameLoop loop{scene};
    GameObject* o = scene.CreateObject("Thrust");
    o->transform().SetPosition({3, 4, 0});
    auto* p = o->AddComponent<ParticleSystem>();
    p->burstCount = ParticleSystem::kMaxParticles;
    p->direction = 270;  // straight down
    p->spread = 40;
    p->speed = 5;
    p->size = 0.5f;
    p->endScale = 3;
    p->lifetime = 1;
    p->startColor = {1, 1, 1, 1};
    p->endColor = {1, 0, 0, 0};
    p->Play();
    ASSERT_EQ(p->aliveCount(), ParticleSystem::kMaxParticles);
    for (const auto& q : p->particles()) {
        EXPECT_EQ(q.position, (Vec2{3, 4}));
        const float angle = std::atan2(q.velocity.y, q.velocity.x) * 180.0f / math::kPi;  // -180..180
        // The direction of 270 degrees comes back from atan2 as -90. A spread of 40 is the whole
        // cone, so a particle may stray 20 degrees either way; the extra thousandth allows for
        // float rounding.
        EXPECT_NEAR(angle, -90.0f, 20.0f + 1e-3f);
        EXPECT_FLOAT_EQ(p->SizeAt(q), 0.5f);
    }
    for (int i = 0; i < 21; ++i) loop.Tick(1.0f / 60);  // 0.35 s
    for (const auto& q : p->particles()) {
        // The list can hold slots whose particle has died.
        if (!q.alive) continue;
        EXPECT_LT(q.position.y, 4.0f);
        EXPECT_GT(p->SizeAt(q), 0.5f);
        EXPECT_LT(p->ColorAt(q).a, 1.0f);
    }
    for (int i = 0; i < 60; ++i) loop.Tick(1.0f / 60);  // past every life: the burst is over
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, EffectsLeaveTheSharedChanceAlone) {
    // The course's choices come from the shared chance: an effect playing must not shift them.
    Time::Reset();
    Scene scene;
    FrameLoop loop{scene};
    auto* p = scene.CreateObject("Sparkle")->AddComponent<ParticleSystem>();
    p->looping = true;
    p->rate = 120;
    Random::Seed(99);
    // Drawn from a separate generator with the same seed, so the test itself doesn't advance the
    // shared one.
    const uint32_t expected = Rng(99).NextU32();
    p->Play();
    for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60);
    // Without live particles the next check would prove nothing.
    EXPECT_GT(p->aliveCount(), 0);
    EXPECT_EQ(Random::Shared().NextU32(), expected);
}

TEST(ParticleSystem, WhereNothingDrawsABurstOnlyKeepsTime) {
    Time::Reset();
    Scene scene;
    scene.Service<ParticleService>().SetSimulating(false);
    FrameLoop loop{scene};
    auto* p = scene.CreateObject("Burst")->AddComponent<ParticleSystem>();
    p->burstCount = 12;
    p->lifetime = 0.5f;
    p->Play();
    EXPECT_EQ(p->aliveCount(), 0);
    int framesPlaying = 0;
    for (int i = 0; i < 60; ++i) {
        loop.Tick(1.0f / 60);
        if (p->isPlaying()) ++framesPlaying;
        EXPECT_EQ(p->aliveCount(), 0);
    }
    // Playing for its lifetime (0.5 s), then over, as a shown burst would be.
    EXPECT_GE(framesPlaying, 29);
    EXPECT_LE(framesPlaying, 30);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(scene.updateCount(), 0u);  // nothing left to do each frame
    // Played again, switched off and on, or streaming: the same answers without a frame's visit.
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject()->SetActive(true);
    p->Play();
    for (int i = 0; i < 15; ++i) loop.Tick(1.0f / 60);
    EXPECT_TRUE(p->isPlaying());
    // That makes 31 ticks since Play, about 0.52 s: one past the lifetime, to leave room for
    // rounding.
    for (int i = 0; i < 16; ++i) loop.Tick(1.0f / 60);
    EXPECT_FALSE(p->isPlaying());
    p->looping = true;
    p->Play();
    // A full second is twice the lifetime, which doesn't end a looping effect; Stop does.
    for (int i = 0; i < 60; ++i) loop.Tick(1.0f / 60);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->aliveCount(), 0);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(scene.updateCount(), 0u);
}
