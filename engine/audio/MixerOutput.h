#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// The device: SDL_mixer, its channels allocated up front, music streamed from its file. Mixing runs
// on SDL's audio thread; each call here takes SDL's audio lock only for its Mix_* call.
class MixerOutput : public AudioOutput {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device. Null, with the reason, where there is none.
    static std::unique_ptr<MixerOutput> Open(std::string& error);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    bool Load(const SoundBank& bank, const std::filesystem::path& assetsRoot, std::string& error) override;
    int64_t Play(int sound, bool loop, float gain) override;
    void SetGain(int64_t voice, float gain) override;
    void Pause(int64_t voice) override;
    void Resume(int64_t voice) override;
    void Stop(int64_t voice) override;
    bool Playing(int64_t voice) const override;

private:
    MixerOutput() = default;
    void Free();
    // The channel of a live voice, kMusic for the music, or -1 when the handle is stale.
    int Channel(int64_t voice) const;

    static constexpr int kMusic = kChannels;
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
    };
    std::vector<Sound> sounds_;
    std::array<uint32_t, kChannels + 1> serials_{};  // per channel (and the music): its current voice
    uint32_t serial_ = 0;
};

}  // namespace eng
