#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/FadeCurve.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneService.h"

namespace eng {

class GameObject;
class Scene;

// The audio middleware: sound banks of named events, switches per emitter, global states and
// real-time parameters; playing events faded, paused, resumed and stopped. Every bank under the
// assets' audio folder is read and checked at start-up (Configure), and its sounds readied, so posting
// reads no file and allocates nothing. What it does is recorded (AudioRecorder) whatever the output.
class AudioService : public SceneService {
public:
    static constexpr int kMaxPlaying = 64;
    static constexpr int kMaxEmitterSwitches = 128;

    explicit AudioService(Scene& scene);
    ~AudioService() override;

    // Start-up: reads every `audio/*.bank.json` under `assetsRoot` (throws DataError on a fault) and
    // plays through `output` (null: a silent one). A bank's sounds are readied when it is loaded.
    void Configure(const std::filesystem::path& assetsRoot, std::unique_ptr<AudioOutput> output);
    // Checks every bank under `assetsRoot` without playing: throws DataError on the first fault.
    static void CheckBanks(const std::filesystem::path& assetsRoot);

    // The bank's id (a hash of its name) once it is the one in use; 0, with one log line, when no bank
    // of that name was read. Until Configure the service has no banks and plays nothing, without a word.
    uint32_t LoadBank(std::string_view bankName);
    const SoundBank* bank() const { return bank_; }

    // Posting returns the playing id of the event (0 when there is no such event or no bank).
    uint32_t PostEvent(std::string_view eventName, const GameObject* emitter);
    uint32_t PostEvent(uint32_t eventId, const GameObject* emitter);
    // Stop, pause or resume what event `eventId` plays on `emitter` (null: on every emitter).
    void ExecuteActionOnEvent(uint32_t eventId, AudioAction action, int fadeMs, FadeCurve curve,
                              const GameObject* emitter);
    // The same for one playing event, by the id its post returned.
    void ExecuteActionOnPlaying(uint32_t playingId, AudioAction action, int fadeMs, FadeCurve curve);
    bool SetSwitch(std::string_view group, std::string_view switchName, const GameObject* emitter);
    bool SetSwitch(uint32_t groupId, uint32_t switchId, const GameObject* emitter);
    bool SetState(std::string_view group, std::string_view state);
    bool SetParameter(std::string_view name, float value);
    // Brings the output up to date with what was asked (fades, ends, changes of track).
    void RenderAudio();

    // Events posted since start-up (every post that found its event).
    uint64_t postedCount() const { return posted_; }
    AudioRecorder& recorder() { return recorder_; }
    AudioOutput& output() { return *output_; }
    // How many events are playing (tests).
    int PlayingCount() const;
    bool IsPlaying(uint32_t playingId) const;

    void EndFrame() override { RenderAudio(); }
    void ApplicationPause(bool paused) override;
    void OnObjectDestroyed(GameObject* object) override;

private:
    enum class Then : uint8_t { None, Pause, Stop, Swap };
    struct Playing {
        uint32_t id = 0;  // 0: a free slot
        int event = -1, sound = -1, container = -1, nextSound = -1;
        ObjectId emitter;
        int64_t voice = AudioOutput::kNoVoice;
        bool paused = false;  // by an action; the application's pause is apart
        float from = 1, to = 1, gain = 1;
        double fadeStart = 0;
        float fadeSeconds = 0;
        FadeCurve curve = FadeCurve::Linear;
        Then then = Then::None;
    };
    struct EmitterSwitch {
        ObjectId emitter;
        int group = -1, value = 0;
    };

    uint32_t Post(int eventIndex, const GameObject* emitter);
    void Run(const BankAction& a, int eventIndex, const GameObject* emitter, uint32_t playingId);
    void Play(const BankAction& a, int eventIndex, const GameObject* emitter, uint32_t playingId);
    void Act(Playing& p, AudioAction action, int fadeMs, FadeCurve curve);
    void ApplySwitch(int group, int value, const GameObject* emitter);
    int SwitchOf(int group, ObjectId emitter) const;
    int SoundOf(int container, ObjectId emitter) const;
    void Fade(Playing& p, float to, int fadeMs, FadeCurve curve, Then then);
    void Start(Playing& p);
    float BusVolume(SoundBus bus) const;
    void Free(Playing& p);
    void RecordAction(AudioAction action, std::string_view name, uint32_t id, int fadeMs, FadeCurve curve,
                      const GameObject* emitter);
    void ReportOnce(std::string_view what, std::string_view name);
    static double Now();

    Scene& scene_;
    std::filesystem::path root_;
    std::vector<SoundBank> banks_;
    const SoundBank* bank_ = nullptr;
    std::unique_ptr<AudioOutput> output_;
    AudioRecorder recorder_;
    std::array<Playing, kMaxPlaying> playing_{};
    std::array<EmitterSwitch, kMaxEmitterSwitches> switches_{};
    std::vector<int> globalSwitch_;  // per group of the bank: the value for emitters that set none
    std::vector<int> state_;         // per state group: its current state
    std::vector<float> parameter_;   // per parameter: its value
    std::array<uint64_t, 16> reported_{};
    uint32_t nextPlayingId_ = 1;
    uint64_t posted_ = 0;
    bool appPaused_ = false;
    bool configured_ = false;
    Rng random_{0xA0D105u};  // its own stream: sounds never change the course's
};

}  // namespace eng
