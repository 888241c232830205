/*
 * Drives the audio service with events, switches, states and parameters from a small test bank,
 * then reads what reached a silent output: how many voices a sound has, their gain and whether
 * they are paused. Fades and lengths advance as the rig ticks frames, so the tests of timing
 * alternate calls with stretches of run time. Playing events and voices are counted apart, since
 * an event can go on with no voice. Numbers such as 100 and 101 in the calls are event ids from
 * the bank.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/platform/AllocCounter.h"
#include "tests/engine/audio/AudioTestKit.h"

namespace {

using eng::AudioAction;
using eng::FadeCurve;

struct AudioServiceTest : ::testing::Test {
    // The rig must stay first: audio is bound from it, and members are initialised in the order
    // they are declared.
    audiokit::Rig rig;
    eng::AudioService& audio = *rig.audio;
    eng::GameObject* emitter = nullptr;

    void SetUp() override {
        ASSERT_NE(audio.LoadBank("Test"), 0u);
        emitter = rig.scene.CreateObject("Speaker");
    }
    int Sound(const char* name) const { return eng::FindNamed(audio.bank()->sounds, name); }
    int Voices(const char* sound, float* gain = nullptr, bool* paused = nullptr) {
        return rig.output->Voices(Sound(sound), gain, paused);
    }
};

TEST_F(AudioServiceTest, AnEffectPlaysForItsLengthAndIsThenDone) {
    uint32_t id = audio.PostEvent("Play_Blip", emitter);
    ASSERT_NE(id, 0u);
    float gain = 0;
    EXPECT_EQ(Voices("blip", &gain), 1);
    EXPECT_FLOAT_EQ(gain, 0.5f);  // the sound's own volume
    // The blip file lasts 0.5 s, so it is still playing at 0.4 s and over at 0.6 s.
    rig.Run(0.4);
    EXPECT_TRUE(audio.IsPlaying(id));
    rig.Run(0.2);
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_EQ(Voices("blip"), 0);
    EXPECT_EQ(audio.postedCount(), 1u);
}

TEST_F(AudioServiceTest, MusicFadesInThenFollowsItsSwitchWithAFadeOutAndIn) {
    audio.PostEvent(100, emitter);
    float gain = -1;
    rig.Run(0.5);
    Voices("calm", &gain);
    EXPECT_NEAR(gain, 0.5f, 0.03f);  // halfway through a one-second linear fade in
    rig.Run(0.6);
    Voices("calm", &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);

    // The switch on another emitter changes nothing here; on this one, calm fades out, then wild in.
    eng::GameObject* other = rig.scene.CreateObject("Other");
    ASSERT_TRUE(audio.SetSwitch("Music", "Wild", other));
    rig.Run(0.1);
    EXPECT_EQ(Voices("calm", &gain), 1);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    // Group 10 and switch 12 are Music and Wild. The container fades for 500 ms each way, one
    // after the other: at 0.25 s calm is on its way out and wild hasn't begun, at 0.6 s wild is
    // coming in, and at 1.2 s it is at full gain.
    ASSERT_TRUE(audio.SetSwitch(10, 12, emitter));
    rig.Run(0.25);
    EXPECT_EQ(Voices("calm", &gain), 1);
    EXPECT_LT(gain, 0.95f);
    EXPECT_EQ(Voices("wild"), 0);
    rig.Run(0.35);
    EXPECT_EQ(Voices("calm"), 0);
    EXPECT_EQ(Voices("wild"), 1);
    rig.Run(0.6);
    Voices("wild", &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);

    // A case with no track goes quiet, and the event stays, so a later switch brings music back.
    audio.SetSwitch("Music", "Quiet", emitter);
    rig.Run(0.6);
    EXPECT_EQ(Voices("wild") + Voices("calm"), 0);
    EXPECT_EQ(audio.PlayingCount(), 1);
    audio.PostEvent("Go_Wild", emitter);  // an event that sets the switch
    rig.Run(0.6);
    EXPECT_EQ(Voices("wild"), 1);
}

TEST_F(AudioServiceTest, PauseResumeAndStopFadeAndKeepTheirOrder) {
    audio.PostEvent("Play_Music", emitter);
    rig.Run(1.1);
    // The pause takes hold only when the 400 ms fade has reached silence. Resuming lifts it first
    // and then fades in, so neither cuts the sound short.
    audio.ExecuteActionOnEvent(100, AudioAction::Pause, 400, FadeCurve::Sine, emitter);
    rig.Run(0.2);
    float gain = 0;
    bool paused = true;
    Voices("calm", &gain, &paused);
    EXPECT_FALSE(paused);  // still fading out
    EXPECT_LT(gain, 1.0f);
    rig.Run(0.3);
    Voices("calm", &gain, &paused);
    EXPECT_TRUE(paused);
    EXPECT_FLOAT_EQ(gain, 0.0f);

    audio.ExecuteActionOnEvent(100, AudioAction::Resume, 400, FadeCurve::Sine, emitter);
    rig.Run(0.1);
    Voices("calm", &gain, &paused);
    EXPECT_FALSE(paused);
    EXPECT_GT(gain, 0.0f);
    rig.Run(0.4);
    Voices("calm", &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);

    audio.PostEvent("Stop_Music", emitter);  // a stop with a 200 ms fade, from the bank
    rig.Run(0.1);
    EXPECT_EQ(Voices("calm"), 1);
    rig.Run(0.15);
    EXPECT_EQ(Voices("calm"), 0);
    // A finished stop ends the event as well, unlike a switch to a case with no track.
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioServiceTest, StatesAndParametersScaleTheirBusOnly) {
    audio.PostEvent("Play_Music", emitter);
    rig.Run(1.05);
    audio.PostEvent("Play_Long", emitter);
    ASSERT_TRUE(audio.SetState("Game", "Paused"));
    ASSERT_TRUE(audio.SetParameter("MusicVolume", 50));
    rig.Run(0.02);
    float music = 0, effect = 0;
    Voices("calm", &music);
    // Play_Long lists two sounds, and either may have started. Had both music factors reached the
    // effect, its gain would be at most 0.25.
    if (Voices("long", &effect) == 0) Voices("blip", &effect);
    EXPECT_FLOAT_EQ(music, 0.25f);  // half for the state, half for the parameter
    EXPECT_GT(effect, 0.45f);       // effects untouched (blip's own volume is 0.5)
}

TEST_F(AudioServiceTest, ApplicationPauseHoldsEverythingAndResumeOnlyWhatTheGameHadPlaying) {
    audio.PostEvent("Play_Music", emitter);
    audio.PostEvent("Play_Blip", emitter);
    rig.Run(0.2);
    // A null emitter reaches the event although it was posted on a particular one.
    audio.ExecuteActionOnEvent(101, AudioAction::Pause, 0, FadeCurve::Linear, nullptr);
    rig.scene.ApplicationPause(true);
    bool paused = false;
    Voices("calm", nullptr, &paused);
    EXPECT_TRUE(paused);
    rig.Run(1.0);  // time in the background does not use up the effect
    rig.scene.ApplicationPause(false);
    Voices("calm", nullptr, &paused);
    EXPECT_FALSE(paused);
    Voices("blip", nullptr, &paused);
    EXPECT_TRUE(paused);  // the game paused it: it stays paused
    audio.ExecuteActionOnEvent(101, AudioAction::Resume, 0, FadeCurve::Linear, nullptr);
    // The blip had used 0.2 s before its pause, so 0.2 s more leaves it short of its 0.5 s and the
    // next 0.2 s ends it.
    rig.Run(0.2);
    EXPECT_EQ(Voices("blip"), 1);
    rig.Run(0.2);
    EXPECT_EQ(Voices("blip"), 0);
}

TEST_F(AudioServiceTest, UnknownNamesAreReportedOnceAndPostNothing) {
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.PostEvent("Play_Nothing", emitter), 0u);
    EXPECT_EQ(audio.PostEvent(9999u, emitter), 0u);
    EXPECT_FALSE(audio.SetSwitch("Music", "Loud", emitter));
    EXPECT_EQ(audio.LoadBank("Elsewhere"), 0u);
    EXPECT_EQ(log.Count("no event named Play_Nothing"), 1);
    EXPECT_EQ(log.Count("9999"), 1);
    EXPECT_EQ(log.Count("no switch named Loud"), 1);
    EXPECT_EQ(log.Count("no bank named Elsewhere"), 1);
    // Refused calls count as nothing posted and leave no entry in the recording, the failed switch
    // included.
    EXPECT_EQ(audio.postedCount(), 0u);
    EXPECT_EQ(audio.recorder().total(), 0u);
}

TEST_F(AudioServiceTest, TheRecordingNamesEveryActionAndStaysBounded) {
    audio.PostEvent("Play_Music", emitter);
    audio.SetSwitch("Music", "Wild", emitter);
    audio.ExecuteActionOnEvent(100, AudioAction::Pause, 250, FadeCurve::Sine, emitter);
    audio.SetState("Game", "Paused");
    const auto& rec = audio.recorder();
    ASSERT_EQ(rec.size(), 4u);
    // After the name come the id, the fade in milliseconds, the curve and the emitter, with a dash
    // for what doesn't apply. A state is set without an emitter, so its line ends in a dash.
    EXPECT_EQ(eng::AudioRecorder::Line(rec.at(0)), "0 0.000 post Play_Music 100 - - Speaker");
    EXPECT_EQ(eng::AudioRecorder::Line(rec.at(1)), "0 0.000 switch Music:Wild 12 - - Speaker");
    EXPECT_EQ(eng::AudioRecorder::Line(rec.at(2)), "0 0.000 pause Play_Music 100 250 sine Speaker");
    EXPECT_EQ(eng::AudioRecorder::Line(rec.at(3)), "0 0.000 state Game:Paused 22 - - -");

    for (size_t i = 0; i < eng::AudioRecorder::kCapacity + 10; ++i) audio.PostEvent("Play_Blip", emitter);
    EXPECT_EQ(rec.size(), eng::AudioRecorder::kCapacity);
    // The total goes on counting when the size has reached its cap: the four entries above plus
    // kCapacity + 10 posts.
    EXPECT_EQ(rec.total(), eng::AudioRecorder::kCapacity + 14);
    EXPECT_STREQ(rec.at(rec.size() - 1).name, "Play_Blip");
}

TEST_F(AudioServiceTest, PostingAndRenderingInASteadyFrameAllocateNothing) {
    audio.PostEvent("Play_Music", emitter);
    rig.Run(0.1);
    const uint64_t before = eng::AllocCounter::Count();
    for (int i = 0; i < 100; ++i) audio.PostEvent(i % 2 ? "Play_Blip" : "Play_Long", emitter);
    audio.SetSwitch("Music", "Wild", emitter);
    audio.ExecuteActionOnEvent(101, AudioAction::Stop, 100, FadeCurve::Exp, nullptr);
    // Called directly rather than through a tick, so the count covers audio work and not the rest
    // of a frame.
    audio.RenderAudio();
    EXPECT_EQ(eng::AllocCounter::Count() - before, 0u);
}

TEST_F(AudioServiceTest, FullOfEffectsTheOldestGivesWayAndMusicKeepsPlaying) {
    // Posted first, the music is the oldest of all, so giving way by age alone would drop it.
    audio.PostEvent("Play_Music", emitter);
    for (int i = 0; i < eng::AudioService::kMaxPlaying * 2; ++i) audio.PostEvent("Play_Blip", emitter);
    EXPECT_EQ(Voices("calm"), 1);
    EXPECT_LE(audio.PlayingCount(), eng::AudioService::kMaxPlaying);
}

}  // namespace
