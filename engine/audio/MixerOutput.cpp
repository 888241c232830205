/*
 * Plays a bank's sounds through SDL_mixer, with music on the library's one music stream and
 * effects on its channels. Play returns a handle made of a channel number and a serial, and the
 * calls that take a handle resolve it through Channel, which rejects one whose slot has since been
 * stopped or reused. Load has to succeed before Play can find a sound.
 */
#include "engine/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/SoundBank.h"

namespace eng {

namespace {
int Volume(float gain) {
    // Written as a negation so that NaN gives silence and does not reach lround.
    if (!(gain > 0)) return 0;
    return gain >= 1 ? MIX_MAX_VOLUME : static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // The subsystem and library were started above, so a failed open has to undo both before
        // returning.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerOutput>(new MixerOutput());
}

MixerOutput::~MixerOutput() {
    // Playback stops before Free, because the mixer reads from chunks and music while they sound.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Free();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerOutput::Free() {
    for (Sound& s : sounds_) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
        if (s.music) Mix_FreeMusic(s.music);
    }
    sounds_.clear();
}

bool MixerOutput::Load(const SoundBank& bank, const std::filesystem::path& assetsRoot, std::string& error) {
    Free();
    for (const BankSound& b : bank.sounds) {
        Sound s;
        std::string path = (assetsRoot / b.file).string();
        if (b.bus == SoundBus::Music)
            s.music = Mix_LoadMUS(path.c_str());
        else
            s.chunk = Mix_LoadWAV(path.c_str());
        if (!s.music && !s.chunk) {
            error = b.file + ": " + Mix_GetError();
            // One bad file empties the whole list, so a failed load leaves nothing for Play to
            // find.
            Free();
            return false;
        }
        // Added in bank order, so the position here equals the sound's index in bank.sounds.
        sounds_.push_back(s);
    }
    return true;
}

int64_t MixerOutput::Play(int sound, bool loop, float gain) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return kNoVoice;
    const Sound& s = sounds_[sound];
    int channel;
    if (s.music) {
        Mix_VolumeMusic(Volume(gain));
        if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0) return kNoVoice;
        channel = kMusic;
    } else {
        channel = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return kNoVoice;
        Mix_Volume(channel, Volume(gain));
    }
    // A new serial makes earlier handles to this channel stale. Serial 5 on channel 3 gives 5 << 8
    // | 3 = 1283, which Channel splits back into 3 and 5.
    serials_[channel] = ++serial_;
    return static_cast<int64_t>(serial_) << 8 | channel;
}

int MixerOutput::Channel(int64_t voice) const {
    if (voice < 0) return -1;
    int channel = static_cast<int>(voice & 0xFF);
    // The bound is tested first, so serials_ is not read past its last slot, kMusic.
    if (channel > kMusic || serials_[channel] != static_cast<uint32_t>(voice >> 8)) return -1;
    return channel;
}

void MixerOutput::SetGain(int64_t voice, float gain) {
    int c = Channel(voice);
    if (c == kMusic)
        Mix_VolumeMusic(Volume(gain));
    else if (c >= 0)
        Mix_Volume(c, Volume(gain));
}

void MixerOutput::Pause(int64_t voice) {
    int c = Channel(voice);
    if (c == kMusic)
        Mix_PauseMusic();
    else if (c >= 0)
        Mix_Pause(c);
}

void MixerOutput::Resume(int64_t voice) {
    int c = Channel(voice);
    if (c == kMusic)
        Mix_ResumeMusic();
    else if (c >= 0)
        Mix_Resume(c);
}

void MixerOutput::Stop(int64_t voice) {
    int c = Channel(voice);
    if (c == kMusic)
        Mix_HaltMusic();
    else if (c >= 0)
        Mix_HaltChannel(c);
    if (c >= 0) serials_[c] = 0;
}

bool MixerOutput::Playing(int64_t voice) const {
    int c = Channel(voice);
    if (c == kMusic) return Mix_PlayingMusic() != 0;
    return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace eng
