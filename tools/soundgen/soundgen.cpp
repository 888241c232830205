// Makes the game's sounds from nothing but arithmetic: effects as 16-bit WAV, music loops as WAV for
// oggenc to encode. Deterministic: the same program writes the same files.
//   soundgen OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A xorshift generator. The state must not be zero, because zero maps to itself and the output
// would stay at -1 forever. The same seed gives the same samples, which keeps the files
// repeatable.
struct Noise {
    uint32_t s = 0x12345678u;
    double Next() {  // -1..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto the range: 0x80000000 gives 0.
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

using Mono = std::vector<double>;
// Both channels start silent and equally long; Compose mixes by adding to them.
struct Stereo {
    Mono l, r;
    explicit Stereo(size_t n) : l(n), r(n) {}
};

// Equal temperament from A at 440 Hz: note 69 gives 440, note 81 gives 880, and each semitone
// multiplies by the twelfth root of 2.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One-pole low-pass, for taming noise and saws.
struct LowPass {
    // The filter's memory, so each voice needs its own instance, fed in sample order.
    double y = 0;
    double Run(double x, double cutoff) {
        // The share of the remaining distance covered per sample: a 400 Hz cutoff gives about
        // 0.055, and higher cutoffs follow the input faster.
        double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

// A resonant state-variable filter: band-pass and low-pass outputs.
struct Svf {
    // Run returns nothing; callers read these after each sample. A higher q damps the band less
    // and makes it ring more narrowly.
    double low = 0, band = 0;
    void Run(double x, double cutoff, double q) {
        // The cutoff is held to 7350 Hz, where f reaches 2 sin(30 degrees) = 1; larger
        // coefficients would bring this form of filter towards instability.
        double f = 2.0 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        low += f * band;
        double high = x - low - band / q;
        band += f * high;
    }
};

// Time before zero is silent, so a caller delays a note by passing t minus its start. After the
// attack the level falls to about 0.37 for each further decay length.
double Env(double t, double attack, double decay) {  // quick rise, exponential fall
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void Normalize(Mono& m, double peak) {
    // The tiny floor keeps a silent buffer from dividing by zero; it simply stays silent.
    double mx = 1e-9;
    for (double v : m) mx = std::max(mx, std::fabs(v));
    for (double& v : m) v *= peak / mx;
}

// A short fade at both ends, so no effect starts or stops with a click.
void Declick(Mono& m) {
    // About 5 ms, 220 samples, but at most half the sound, so the two fades never overlap in a
    // very short one.
    const size_t n = std::min<size_t>(m.size() / 2, kRate / 200);
    for (size_t i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        m[i] *= g;
        m[m.size() - 1 - i] *= g;
    }
}

// Needs at least one channel, and all of one length, because the first sets the frame count.
// Samples are interleaved in the order of the list.
bool WriteWav(const std::string& path, const std::vector<const Mono*>& channels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t frames = static_cast<uint32_t>(channels[0]->size());
    const uint16_t ch = static_cast<uint16_t>(channels.size());
    const uint32_t dataBytes = frames * ch * 2;
    // Both helpers write the machine's own byte order, so the result is valid RIFF only on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 bytes: a 44-byte header less 8 is 36.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format block is 16 bytes long, and the 1 after it means uncompressed PCM.
    u32(16);
    u16(1);
    u16(ch);
    u32(kRate);
    // Bytes per second: 44100 * 2 * 2 = 176400 for stereo.
    u32(kRate * ch * 2);
    u16(static_cast<uint16_t>(ch * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (const Mono* c : channels) {
            // Clamped first, as a value beyond full scale would not fit in 16 bits; full scale
            // becomes 32767 either way.
            double v = std::clamp((*c)[i], -1.0, 1.0);
            int16_t s = static_cast<int16_t>(std::lround(v * 32767.0));
            std::fwrite(&s, 2, 1, f);
        }
    return std::fclose(f) == 0;
}

// Calls the voice once per sample, in order, which the voices holding a filter, phase or noise
// generator depend on. It finishes before returning, so they may capture locals by reference.
// Levels inside a voice matter only relative to each other, since Normalize sets the final peak.
Mono Render(double seconds, const std::function<double(double t, size_t i)>& voice) {
    Mono m(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < m.size(); ++i) m[i] = voice(static_cast<double>(i) / kRate, i);
    return m;
}

// ---- Effects --------------------------------------------------------------------------------------

Mono Coin() {  // two bright bell notes, the second a fourth up
    return Render(0.38, [](double t, size_t) {
        auto bell = [](double t, double f) {
            // The partial at 2.76 times the pitch is not a harmonic, which gives the metallic
            // ring.
            return Env(t, 0.002, 0.09) *
                   (std::sin(2 * kPi * f * t) + 0.35 * std::sin(2 * kPi * f * 2.76 * t));
        };
        return bell(t, Midi(83)) + bell(t - 0.07, Midi(88)) * 1.1;
    });
}

Mono BossCoin() {  // a rising three-note chime with a warm body
    return Render(0.6, [](double t, size_t) {
        double v = 0;
        const double notes[] = {76, 83, 88};
        for (int k = 0; k < 3; ++k) {
            // The notes enter at 0, 60 and 120 ms; Env mutes each one before its start.
            double tk = t - k * 0.06;
            double f = Midi(notes[k]);
            v += Env(tk, 0.003, 0.16) * (std::sin(2 * kPi * f * tk) + 0.4 * std::sin(2 * kPi * f * 2.0 * tk) +
                                         0.2 * std::sin(2 * kPi * f * 3.01 * tk));
        }
        return v;
    });
}

Mono Footstep(bool wood, uint32_t seed) {
    Noise n{seed};
    LowPass lp;
    return Render(wood ? 0.12 : 0.09, [&](double t, size_t) {
        // Wood gets a lower cutoff and longer decays than stone, so it sounds duller and fuller.
        double click = lp.Run(n.Next(), wood ? 1800 : 3200) * Env(t, 0.001, wood ? 0.02 : 0.012);
        double body =
            wood ? std::sin(2 * kPi * (170 + 60 * std::exp(-t * 60)) * t) * Env(t, 0.001, 0.035) * 0.8
                 : std::sin(2 * kPi * 95 * t) * Env(t, 0.001, 0.015) * 0.5;
        return click + body;
    });
}

Mono Whoosh(double seconds, double from, double to, uint32_t seed, double tone) {
    Noise n{seed};
    Svf f;
    return Render(seconds, [&](double t, size_t) {
        double u = t / seconds;
        // Moves by equal ratios rather than equal steps: from 400 to 2600 the halfway point is
        // about 1020. Both ends must be above zero, and a lower end than start makes the sweep
        // fall.
        double cut = from * std::pow(to / from, u);
        f.Run(n.Next(), cut, 2.5);
        // The half sine is back near zero at u = 1 / 1.15, about 0.87, so the last stretch is
        // almost silent.
        double env = std::sin(kPi * std::min(1.0, u * 1.15)) * (u < 0.87 ? 1.0 : (1.0 - u) / 0.13);
        double sweep = tone * std::sin(2 * kPi * cut * 0.25 * t);
        return (f.band * 1.4 + sweep) * env;
    });
}

Mono MoveNone() {  // a soft puff as the thrust stops
    Noise n{77};
    LowPass lp;
    return Render(0.16, [&](double t, size_t) { return lp.Run(n.Next(), 900) * Env(t, 0.01, 0.05); });
}

Mono Attack() {  // a fiery roar: a rumble under a rising burst of flame
    Noise n{5};
    Svf f;
    LowPass lp;
    return Render(0.8, [&](double t, size_t) {
        f.Run(n.Next(), 600 + 2400 * t, 1.2);
        double flame = f.band * Env(t, 0.03, 0.35);
        // A second draw from the same generator, so the rumble does not follow the flame's noise.
        // The threefold gain makes up for how little a 150 Hz low-pass lets through.
        double rumble = lp.Run(n.Next(), 150) * 3.0 * Env(t, 0.01, 0.4);
        double tone = 0.35 * std::sin(2 * kPi * (110 + 80 * t) * t) * Env(t, 0.02, 0.3);
        return flame + rumble + tone;
    });
}

Mono Death() {  // a falling "bwow" and a thud
    return Render(0.8, [](double t, size_t) {
        double f = 520 * std::exp(-t * 2.6);
        // The integral of the falling frequency f over time. Multiplying f by t instead would bend
        // the pitch differently from the curve intended by f.
        double phase = 2 * kPi * (520 / 2.6) * (1 - std::exp(-t * 2.6));
        double tone = (std::sin(phase) + 0.3 * std::sin(2 * phase)) * Env(t, 0.005, 0.35);
        double thud = std::sin(2 * kPi * 60 * t) * Env(t - 0.45, 0.002, 0.08) * 1.2;
        return tone * (f > 0 ? 1 : 0) + thud;
    });
}

Mono Roar() {  // the boss: a growling low saw with vibrato and breath
    Noise n{9};
    LowPass lp, breath;
    double phase = 0;
    return Render(1.4, [&](double t, size_t) {
        double f = 70 + 25 * std::sin(2 * kPi * 0.7 * t) + 6 * std::sin(2 * kPi * 23 * t);
        // Phase is summed in whole cycles, so the wavering pitch never makes the wave jump; the
        // fraction of a cycle then shapes the saw from -1 to 1.
        phase += f / kRate;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        double growl = lp.Run(saw, 900 + 500 * std::sin(kPi * t / 1.4)) * 1.5;
        double air = breath.Run(n.Next(), 1500) * 0.6;
        double env = std::sin(kPi * std::min(1.0, t / 1.4)) * (t < 0.1 ? t / 0.1 : 1.0);
        return (growl + air) * env;
    });
}

Mono Laugh() {  // "ha ha ha", each lower: pulses through two vowel formants
    Noise n{13};
    double phase = 0;
    Svf f1, f2;
    return Render(1.0, [&](double t, size_t) {
        // Syllables last 0.26 s, at 160, 142 and 124 Hz. From 0.78 s on k is 3, which the envelope
        // mutes.
        int k = static_cast<int>(t / 0.26);
        double tk = t - k * 0.26;
        double f = 160 - k * 18;
        phase += f / kRate;
        // The low level balances the short high one: 0.12 * 1 - 0.88 * 0.14 is close to zero, so
        // the pulse carries hardly any constant offset into the filters.
        double pulse = (phase - std::floor(phase)) < 0.12 ? 1.0 : -0.14;
        double src = pulse + 0.1 * n.Next();
        f1.Run(src, 750, 6);
        f2.Run(src, 1200, 6);
        double env = k < 3 ? Env(tk, 0.015, 0.08) : 0;
        return (f1.band + 0.7 * f2.band) * env;
    });
}

Mono Hit() {  // a heavy impact
    Noise n{21};
    LowPass lp;
    return Render(0.5, [&](double t, size_t) {
        double crack = lp.Run(n.Next(), 4000) * Env(t, 0.001, 0.04);
        double boom = std::sin(2 * kPi * (90 * std::exp(-t * 4) + 40) * t) * Env(t, 0.002, 0.18) * 1.3;
        return crack + boom;
    });
}

Mono FireballLaunch() {
    Mono w = Whoosh(0.45, 300, 3000, 31, 0.0);
    Noise n{33};
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // True for about 0.75 percent of samples, some 330 a second. The level comes from a second
        // draw, made only when a crackle occurs.
        if (n.Next() > 0.985) w[i] += 0.6 * n.Next() * Env(t, 0.01, 0.2);  // crackle
    }
    return w;
}

Mono FireballExplode() {
    Noise n{41};
    LowPass lp, lp2;
    return Render(0.9, [&](double t, size_t) {
        // One draw feeds both filters, so the opening hiss and the rumble come from the same
        // noise.
        double x = n.Next();
        double rumble = lp.Run(x, 200 + 1800 * std::exp(-t * 6)) * 2.2 * Env(t, 0.003, 0.3);
        double thump = std::sin(2 * kPi * (70 * std::exp(-t * 5) + 35) * t) * Env(t, 0.002, 0.2);
        return rumble + thump + lp2.Run(x, 6000) * 0.3 * Env(t, 0.001, 0.03);
    });
}

Mono Beam() {  // a rising electric buzz
    double phase = 0;
    Noise n{51};
    LowPass lp;
    return Render(0.9, [&](double t, size_t) {
        double f = 180 + 500 * t;
        phase += f / kRate;
        double sq = (phase - std::floor(phase)) < 0.5 ? 1.0 : -1.0;
        double buzz = lp.Run(sq + 0.3 * n.Next(), 2500);
        // The 30 Hz tremolo swings the level between 0.7 and 1.3.
        double env = Env(t, 0.04, 0.7) * (1 + 0.3 * std::sin(2 * kPi * 30 * t));
        return buzz * env;
    });
}

Mono Portal() {  // a shimmering rising arpeggio with a long tail
    return Render(1.6, [](double t, size_t) {
        const double notes[] = {72, 76, 79, 84, 88, 91};
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            // Entries are 90 ms apart, so the sixth note starts at 0.45 s and rings over the
            // others.
            double tk = t - k * 0.09;
            double f = Midi(notes[k]) * (1 + 0.003 * std::sin(2 * kPi * 5 * t));
            v += Env(tk, 0.01, 0.5) * (std::sin(2 * kPi * f * tk) + 0.25 * std::sin(2 * kPi * f * 2.01 * tk));
        }
        return v;
    });
}

Mono UiButton() {
    return Render(0.08, [](double t, size_t) { return std::sin(2 * kPi * 1250 * t) * Env(t, 0.001, 0.018); });
}

Mono PlayButton() {
    return Render(0.32, [](double t, size_t) {
        auto note = [](double t, double f) { return Env(t, 0.002, 0.08) * std::sin(2 * kPi * f * t); };
        // The last two notes enter together at 80 ms, a fifth apart.
        return note(t, Midi(79)) + note(t - 0.08, Midi(84)) + 0.5 * note(t - 0.08, Midi(91));
    });
}

// ---- Music ----------------------------------------------------------------------------------------

struct Song {
    // Also the file name under music/.
    const char* name;
    double bpm;
    int root;                              // midi note of the key
    // Repeats when a song has more bars than chords: four chords over eight bars play twice. Tones
    // may lie below the root, so -3 over root 60 is note 57.
    std::vector<std::vector<int>> chords;  // per bar: chord tones, in semitones over the root
    // An 'x' plays kick and snare together. Steps 0 to 15 are read without a length check, here
    // and in arp, so both strings need 16 characters.
    const char* drums;                     // 16 steps: k kick, s snare, h hat, '.' rest
    const char* arp;                       // 16 steps: digit = chord tone index, '.' rest
    // Only the balance between these matters, because Compose scales the finished mix to a fixed
    // peak.
    double padLevel, arpLevel, bassLevel, drumLevel;
    double brightness;  // pad filter, Hz
};

// Renders `bars` bars into a buffer exactly one loop long; what rings past the end comes back in at the
// start, so the loop joins without a seam.
Stereo Compose(const Song& s, int bars) {
    const double beat = 60.0 / s.bpm;
    const double step = beat / 4;
    // At 120 bpm a beat is 0.5 s, so 8 bars last 16 s, or 705600 frames.
    const size_t length = static_cast<size_t>(std::lround(bars * 4 * beat * kRate));
    Stereo out(length);
    auto add = [&](size_t at, double l, double r) {
        // The wrap that closes the loop: a sample 100 frames past the end is added to frame 100.
        size_t i = at % length;
        out.l[i] += l;
        out.r[i] += r;
    };
    // Seeded afresh for each song, so a song's drums do not depend on which songs were made before
    // it.
    Noise noise{0xBEEF};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = s.chords[bar % s.chords.size()];
        const double barStart = bar * 4 * beat;
        // Pad: detuned saws through a gentle low-pass, swelling over the bar.
        for (int tone = 0; tone < static_cast<int>(chord.size()); ++tone) {
            double f = Midi(s.root + 12 + chord[tone]);
            LowPass lp;
            double p1 = 0, p2 = 0;
            // Runs 0.6 s beyond the bar, so the release overlaps the next chord; by its end the
            // level is down to about 5 percent.
            size_t n = static_cast<size_t>((4 * beat + 0.6) * kRate);
            size_t at = static_cast<size_t>(barStart * kRate);
            for (size_t i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / kRate;
                p1 += f * 1.003 / kRate;
                p2 += f * 0.997 / kRate;
                // Two saws 0.3 percent above and below the pitch beat slowly against each other.
                // Each fraction runs from 0 to 1, so taking 1 off the sum centres it on zero.
                double saw = (p1 - std::floor(p1)) + (p2 - std::floor(p2)) - 1.0;
                double env = std::min(1.0, t / 0.25) * (t > 4 * beat ? std::exp(-(t - 4 * beat) / 0.2) : 1.0);
                double v = lp.Run(saw, s.brightness) * env * s.padLevel / chord.size();
                // Three tones sit at 0.35, 0.5 and 0.65, from left to right.
                double pan = 0.5 + 0.3 * (tone - 1) / 2.0;
                add(at + i, v * (1 - pan) * 1.4, v * pan * 1.4);
            }
        }
        // Bass on the beats: root, then the fifth on the last beat.
        for (int b = 0; b < 4; ++b) {
            int semis = chord[0] + (b == 3 ? 7 : 0);
            double f = Midi(s.root - 12 + semis);
            size_t at = static_cast<size_t>((barStart + b * beat) * kRate);
            size_t n = static_cast<size_t>(beat * 0.9 * kRate);
            LowPass lp;
            double ph = 0;
            for (size_t i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / kRate;
                ph += f / kRate;
                double saw = 2 * (ph - std::floor(ph)) - 1;
                double v =
                    (0.7 * std::sin(2 * kPi * ph) + 0.3 * lp.Run(saw, 400)) * Env(t, 0.005, beat * 0.5);
                add(at + i, v * s.bassLevel, v * s.bassLevel);
            }
        }
        // Arpeggio and drums by sixteenth steps.
        for (int st = 0; st < 16; ++st) {
            size_t at = static_cast<size_t>((barStart + st * step) * kRate);
            char a = s.arp[st];
            if (a >= '0' && a <= '9') {
                int idx = a - '0';
                // Digits beyond the chord climb by octaves: in a three-note chord, 3 is the first
                // tone 12 semitones up.
                int semis = chord[idx % chord.size()] + 12 * (idx / static_cast<int>(chord.size()));
                double f = Midi(s.root + 24 + semis);
                // Longer than a step, so neighbouring notes overlap.
                size_t n = static_cast<size_t>(step * 2.5 * kRate);
                for (size_t i = 0; i < n; ++i) {
                    double t = static_cast<double>(i) / kRate;
                    double ph = f * t;
                    double v =
                        (std::sin(2 * kPi * ph) + 0.25 * std::sin(6 * kPi * ph)) * Env(t, 0.003, step * 0.8);
                    // Even steps lean right and odd steps left.
                    double pan = (st % 2) ? 0.35 : 0.65;
                    add(at + i, v * s.arpLevel * (1 - pan) * 1.4, v * s.arpLevel * pan * 1.4);
                }
            }
            char d = s.drums[st];
            if (d == 'k' || d == 'x') {
                size_t n = static_cast<size_t>(0.3 * kRate);
                for (size_t i = 0; i < n; ++i) {
                    double t = static_cast<double>(i) / kRate;
                    // The integral of a pitch that drops from 155 Hz to 45 Hz, which gives the
                    // kick its punch.
                    double ph = 2 * kPi * (45 * t + (110 / 30.0) * (1 - std::exp(-t * 30)));
                    double v = std::sin(ph) * Env(t, 0.001, 0.12) * s.drumLevel * 1.3;
                    add(at + i, v, v);
                }
            }
            if (d == 's' || d == 'x') {
                size_t n = static_cast<size_t>(0.25 * kRate);
                LowPass lp;
                for (size_t i = 0; i < n; ++i) {
                    double t = static_cast<double>(i) / kRate;
                    double v = (lp.Run(noise.Next(), 5000) * 1.2 + 0.4 * std::sin(2 * kPi * 190 * t)) *
                               Env(t, 0.001, 0.07) * s.drumLevel;
                    add(at + i, v * 0.9, v);
                }
            }
            if (d == 'h') {
                size_t n = static_cast<size_t>(0.05 * kRate);
                double prev = 0;
                for (size_t i = 0; i < n; ++i) {
                    double t = static_cast<double>(i) / kRate;
                    double x = noise.Next();
                    double v = (x - prev) * Env(t, 0.0005, 0.015) * s.drumLevel * 0.35;  // high-passed
                    prev = x;
                    add(at + i, v * 0.8, v);
                }
            }
        }
    }
    // Peak to -3 dBFS: the effects sit above the music through the bank's volumes.
    double mx = 1e-9;
    for (size_t i = 0; i < length; ++i) mx = std::max({mx, std::fabs(out.l[i]), std::fabs(out.r[i])});
    for (size_t i = 0; i < length; ++i) {
        // One gain for both channels, so the stereo balance is kept.
        out.l[i] *= 0.707 / mx;
        out.r[i] *= 0.707 / mx;
    }
    return out;
}

}  // namespace

// The sfx and music folders must already exist under OUT_DIR, since fopen does not create them. A
// failed file does not stop the rest; it only turns the exit code into 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    auto effect = [&](const char* name, Mono m, double peak) {
        Normalize(m, peak);
        // Comes after scaling and only lowers samples, so the chosen peak is not exceeded.
        Declick(m);
        // The write stands before ok, so an earlier failure does not skip it.
        ok = WriteWav(dir + "/sfx/" + name + ".wav", {&m}) && ok;
    };
    effect("coin", Coin(), 0.8);
    effect("boss_coin", BossCoin(), 0.85);
    effect("footstep_stone", Footstep(false, 101), 0.5);
    effect("footstep_wood", Footstep(true, 303), 0.55);
    effect("boost_up", Whoosh(0.42, 400, 2600, 61, 0.15), 0.6);
    effect("boost_down", Whoosh(0.36, 2200, 350, 62, 0.15), 0.6);
    effect("move_none", MoveNone(), 0.3);
    effect("attack", Attack(), 0.9);
    effect("death", Death(), 0.85);
    effect("boss_roar", Roar(), 0.9);
    effect("boss_laugh", Laugh(), 0.85);
    effect("boss_hit", Hit(), 0.9);
    effect("fireball_launch", FireballLaunch(), 0.75);
    effect("fireball_explode", FireballExplode(), 0.9);
    effect("beam", Beam(), 0.7);
    effect("portal", Portal(), 0.8);
    effect("ui_button", UiButton(), 0.6);
    effect("play_button", PlayButton(), 0.75);

    const std::vector<Song> songs = {
        {"menu",
         92,
         60,
         {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}},
         "k.......s.......",
         "0.1.2.1.0.1.2.3.",
         1.0,
         0.35,
         0.5,
         0.35,
         1400},
        {"world1",
         120,
         55,
         {{0, 4, 7}, {7, 11, 14}, {4, 7, 11}, {5, 9, 12}},
         "k.h.s.h.k.k.s.hh",
         "0.12.21.0.12.31.",
         0.8,
         0.4,
         0.7,
         0.7,
         2000},
        {"world2",
         128,
         57,
         {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
         "k.hhs.h.k.hhs.hk",
         "02.1.3.2.01.2.3.",
         0.8,
         0.4,
         0.7,
         0.75,
         2200},
        {"sandlands",
         108,
         62,
         {{0, 3, 7}, {1, 5, 8}, {0, 3, 7}, {-2, 1, 5}},
         "k..hs..hk.k.s..h",
         "0.1..2.1.3.2..1.",
         0.8,
         0.45,
         0.65,
         0.65,
         1700},
        {"world3",
         124,
         52,
         {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -2, 2}},
         "k.h.s.hkk.h.s.h.",
         "0..1..2.0..3..2.",
         0.85,
         0.38,
         0.75,
         0.7,
         1600},
        {"world4",
         134,
         53,
         {{0, 4, 7}, {-5, -1, 2}, {2, 5, 9}, {-2, 2, 5}},
         "khhhskhhkhhhskhs",
         "01231.210123.21.",
         0.75,
         0.42,
         0.7,
         0.75,
         2600},
        {"boss",
         148,
         48,
         {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}},
         "kxhkskhkkxhkskss",
         "0123.1230123.321",
         0.9,
         0.45,
         0.9,
         0.9,
         2400},
    };
    for (const Song& s : songs) {
        Stereo m = Compose(s, 8);
        ok = WriteWav(dir + "/music/" + s.name + ".wav", {&m.l, &m.r}) && ok;
    }
    if (!ok) std::fprintf(stderr, "soundgen: could not write every file under %s\n", dir.c_str());
    return ok ? 0 : 1;
}
