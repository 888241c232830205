/*
 * Times voices instead of sounding them. Load takes each effect's length from its WAV header, Play
 * puts that length into a voice slot, and Settle charges the elapsed time against it, using the
 * clock that Advance sets. Advance itself touches no voice, so a voice can be out of date until a
 * method that needs its state settles it. Effects use the first kVoices slots and music the one
 * after them.
 */
#include "engine/audio/SilentOutput.h"

#include <cstring>
#include <fstream>

#include "engine/audio/SoundBank.h"

namespace eng {

namespace {
uint32_t Le32(const unsigned char* p) {
    // The top byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit
    // a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Voice handles: the slot in the low byte, the slot's serial above it.
int64_t Handle(size_t slot, uint32_t serial) {
    return static_cast<int64_t>(serial) << 8 | static_cast<int64_t>(slot);
}
}  // namespace

// Walks the chunks up to the data chunk and divides its size by the byte rate: 176400 bytes at
// 88200 bytes a second last 2 seconds. The format chunk has to come before the data.
bool WavSeconds(const std::filesystem::path& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) ||
        std::memcmp(head + 8, "WAVE", 4))
        return false;
    uint32_t byteRate = 0;
    // The cap bounds the work done on a file that has no data chunk near its start.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return false;
        uint32_t size = Le32(ch + 4);
        if (!std::memcmp(ch, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return false;
            if (Le16(fmt) != 1) return false;  // PCM only
            byteRate = Le32(fmt + 8);
            // Sixteen bytes are already read, and a chunk of odd size is followed by a pad byte.
            // An 18-byte format chunk therefore skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(ch, "data", 4)) {
            if (byteRate == 0) return false;
            seconds = static_cast<double>(size) / byteRate;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

bool SilentOutput::Load(const SoundBank& bank, const std::filesystem::path& assetsRoot, std::string& error) {
    sounds_.clear();
    for (const BankSound& s : bank.sounds) {
        SoundInfo info;
        info.music = s.bus == SoundBus::Music;
        // Music streams and loops; only effects need a length.
        if (!info.music && !WavSeconds(assetsRoot / s.file, info.seconds)) {
            error = s.file + ": not a PCM WAV file";
            return false;
        }
        sounds_.push_back(info);
    }
    return true;
}

int64_t SilentOutput::Play(int sound, bool loop, float gain) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return kNoVoice;
    const bool music = sounds_[sound].music;
    size_t first = music ? kVoices : 0, last = music ? voices_.size() : kVoices;
    for (size_t i = first; i < last; ++i) {
        Voice& v = voices_[i];
        // An effect whose time has run out stays marked live until it is settled, so this is what
        // frees its slot.
        if (v.live) Settle(v);
        if (v.live && !music) continue;
        // A new music track takes the place of the old one, as a device streaming one track would.
        v = Voice{++serial_, sound, loop, false, true, gain, sounds_[sound].seconds, now_};
        return Handle(i, v.serial);
    }
    return kNoVoice;
}

void SilentOutput::Settle(Voice& v) const {
    if (!v.live || v.paused) {
        // Moving the mark without touching the time left keeps a pause from being charged.
        v.since = now_;
        return;
    }
    if (!v.loop && !sounds_[v.sound].music) {
        // A 2-second effect started at 10 and paused at 10.5 has 1.5 left; resumed at 13, it ends
        // at 14.5.
        v.left -= now_ - v.since;
        if (v.left <= 0) v.live = false;
    }
    v.since = now_;
}

SilentOutput::Voice* SilentOutput::Find(int64_t voice) {
    return const_cast<Voice*>(static_cast<const SilentOutput*>(this)->Find(voice));
}

const SilentOutput::Voice* SilentOutput::Find(int64_t voice) const {
    if (voice < 0) return nullptr;
    size_t slot = static_cast<size_t>(voice & 0xFF);
    if (slot >= voices_.size()) return nullptr;
    const Voice& v = voices_[slot];
    return v.live && v.serial == static_cast<uint32_t>(voice >> 8) ? &v : nullptr;
}

void SilentOutput::SetGain(int64_t voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}
void SilentOutput::Pause(int64_t voice) {
    if (Voice* v = Find(voice)) {
        // Settled before the flag changes, so the time up to now counts as played.
        Settle(*v);
        v->paused = true;
    }
}
void SilentOutput::Resume(int64_t voice) {
    if (Voice* v = Find(voice)) {
        // Settle has to see the voice still paused, or the whole pause would count as played.
        Settle(*v);
        v->paused = false;
    }
}
void SilentOutput::Stop(int64_t voice) {
    if (Voice* v = Find(voice)) v->live = false;
}
bool SilentOutput::Playing(int64_t voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    // Settling a copy lets this const query notice an ended voice without changing the stored one.
    Voice copy = *v;
    Settle(copy);
    return copy.live;
}
int SilentOutput::Voices(int sound, float* gain, bool* paused) const {
    int n = 0;
    uint32_t newest = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.sound != sound || !Playing(Handle(i, v.serial))) continue;
        ++n;
        // A higher serial means a later Play, whichever slot it landed in.
        if (v.serial < newest) continue;
        newest = v.serial;
        if (gain) *gain = v.gain;
        if (paused) *paused = v.paused;
    }
    return n;
}

}  // namespace eng
