#pragma once
// A small bank in a scratch folder: silent WAVs of known length, and the middleware on a scene.
#include <cstdint>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/SilentOutput.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/ScratchDir.h"

namespace audiokit {

// A PCM WAV of `seconds` of silence (mono, 16-bit, 8 kHz: small and exact).
inline std::string Wav(double seconds) {
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    w += "data";
    u32(bytes);
    w.append(bytes, '\0');
    return w;
}

// Music by a switch ("Music": Calm, Wild, Quiet with no track), a half-second effect, a one-second effect,
// a pause state that halves the music.
inline constexpr const char* kBank = R"({
  "name": "Test",
  "sounds": [
    {"name": "calm", "file": "audio/calm.wav", "bus": "music", "loop": true},
    {"name": "wild", "file": "audio/wild.wav", "bus": "music", "loop": true},
    {"name": "blip", "file": "audio/blip.wav", "bus": "effects", "volume": 0.5},
    {"name": "long", "file": "audio/long.wav", "bus": "effects"}
  ],
  "switchGroups": [{"name": "Music", "id": 10, "switches": [
    {"name": "Calm", "id": 11}, {"name": "Wild", "id": 12}, {"name": "Quiet", "id": 13}]}],
  "stateGroups": [{"name": "Game", "id": 20, "states": [{"name": "Playing", "id": 21},
    {"name": "Paused", "id": 22, "music": 0.5}]}],
  "parameters": [{"name": "MusicVolume", "id": 30, "min": 0, "max": 100, "value": 100, "bus": "music"}],
  "containers": [{"name": "Score", "group": "Music", "fadeMs": 500, "cases": {"Calm": "calm", "Wild": "wild"}}],
  "events": [
    {"name": "Play_Music", "id": 100, "actions": [{"do": "play", "sound": "Score", "fadeMs": 1000, "curve": "linear"}]},
    {"name": "Play_Blip", "id": 101, "actions": [{"do": "play", "sound": "blip"}]},
    {"name": "Play_Long", "id": 102, "actions": [{"do": "play", "sounds": ["long", "blip"]}]},
    {"name": "Stop_Music", "id": 103, "actions": [{"do": "stop", "event": "Play_Music", "fadeMs": 200}]},
    {"name": "Go_Wild", "id": 104, "actions": [{"do": "setSwitch", "group": "Music", "switch": "Wild"}]}
  ]
})";

struct Rig {
    testsupport::ScratchDir dir;
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::AudioService* audio = nullptr;
    eng::SilentOutput* output = nullptr;

    explicit Rig(const std::string& bank = kBank) {
        eng::Time::Reset();
        dir.Write("audio/calm.wav", Wav(4));
        dir.Write("audio/wild.wav", Wav(4));
        dir.Write("audio/blip.wav", Wav(0.5));
        dir.Write("audio/long.wav", Wav(1));
        dir.Write("audio/Test.bank.json", bank);
        audio = &scene.Service<eng::AudioService>();
        auto out = std::make_unique<eng::SilentOutput>();
        output = out.get();
        audio->Configure(dir.path(), std::move(out));
    }
    // `seconds` of frames at 60 a second.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) loop.Tick(1.0f / 60.0f);
    }
};

}  // namespace audiokit
