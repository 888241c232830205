#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng {

// Plays nothing, but keeps time like a device: an effect ends when its length has passed, so what is
// playing matches what a player would hear. Lengths come from the WAV headers, read at start-up.
class SilentOutput : public AudioOutput {
public:
    static constexpr int kVoices = 32;
    static constexpr int kMusicVoices = 1;  // like a device: one music track streams at a time

    bool Load(const SoundBank& bank, const std::filesystem::path& assetsRoot, std::string& error) override;
    int64_t Play(int sound, bool loop, float gain) override;
    void SetGain(int64_t voice, float gain) override;
    void Pause(int64_t voice) override;
    void Resume(int64_t voice) override;
    void Stop(int64_t voice) override;
    bool Playing(int64_t voice) const override;
    void Advance(double now) override { now_ = now; }

    // What is sounding (tests and the recording): how many voices play sound `sound`, and the gain and
    // pause of the newest of them.
    int Voices(int sound, float* gain = nullptr, bool* paused = nullptr) const;

private:
    struct Voice {
        uint32_t serial = 0;
        int sound = -1;
        bool loop = false, paused = false, live = false;
        float gain = 0;
        double left = 0;   // seconds of sound still to play
        double since = 0;  // when `left` was last brought up to date
    };
    Voice* Find(int64_t voice);
    const Voice* Find(int64_t voice) const;
    void Settle(Voice& v) const;

    struct SoundInfo {
        double seconds = 0;
        bool music = false;
    };
    std::vector<SoundInfo> sounds_;
    std::array<Voice, kVoices + kMusicVoices> voices_{};
    uint32_t serial_ = 0;
    double now_ = 0;
};

// Length in seconds of a PCM WAV file, from its header. False when the file is not one.
bool WavSeconds(const std::filesystem::path& file, double& seconds);

}  // namespace eng
