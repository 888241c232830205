#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

struct SoundBank;

// Where the middleware's sounds go: a device, or nowhere. Voices are handles the output gives out; a
// handle whose sound has ended (or whose channel went to another sound) is ignored by every call.
class AudioOutput {
public:
    static constexpr int64_t kNoVoice = -1;

    virtual ~AudioOutput() = default;
    // Start-up only: readies every sound of the bank (effects loaded, music opened for streaming).
    // False, with the reason, when a sound cannot be used.
    virtual bool Load(const SoundBank& bank, const std::filesystem::path& assetsRoot, std::string& error) = 0;
    // Starts sound `sound` (an index into the bank) at gain 0..1. kNoVoice when nothing is free.
    virtual int64_t Play(int sound, bool loop, float gain) = 0;
    virtual void SetGain(int64_t voice, float gain) = 0;
    virtual void Pause(int64_t voice) = 0;
    virtual void Resume(int64_t voice) = 0;
    virtual void Stop(int64_t voice) = 0;
    // False once the voice has ended on its own or was stopped.
    virtual bool Playing(int64_t voice) const = 0;
    // The middleware's clock, in real seconds, before it asks about voices this frame.
    virtual void Advance(double /*now*/) {}
};

}  // namespace eng
