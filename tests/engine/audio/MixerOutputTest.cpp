/*
 * Takes the SDL-backed output through its whole life without a real sound device, using the rig
 * only for its scratch folder of WAVs and bank file.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/MixerOutput.h"
#include "engine/audio/SoundBankLoader.h"
#include "tests/engine/audio/AudioTestKit.h"

namespace {

// On SDL's dummy audio driver: the device opens, loads, plays, stops and closes.
TEST(MixerOutputTest, OpensPlaysAndClosesOnTheDummyDriver) {
    // Must come before Open, since SDL reads the driver's name when audio starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    audiokit::Rig rig;
    eng::SoundBank bank = eng::LoadSoundBank(rig.dir.path() / "audio/Test.bank.json", "Test", rig.dir.path());
    std::string error;
    auto out = eng::MixerOutput::Open(error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Load(bank, rig.dir.path(), error)) << error;
    // Sounds are addressed by their place in the bank: 0 is calm, 2 is blip.
    int64_t music = out->Play(0, true, 0.5f);
    int64_t blip = out->Play(2, false, 1.0f);
    ASSERT_NE(music, eng::AudioOutput::kNoVoice);
    ASSERT_NE(blip, eng::AudioOutput::kNoVoice);
    EXPECT_TRUE(out->Playing(music));
    EXPECT_TRUE(out->Playing(blip));
    out->Pause(music);
    out->Resume(music);
    out->SetGain(blip, 0.25f);
    out->Stop(blip);
    EXPECT_FALSE(out->Playing(blip));
    out->Stop(blip);  // a stale handle is ignored
    // Destroying the output must also shut down SDL's audio subsystem.
    out.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
