#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/FadeCurve.h"

namespace eng {

enum class AudioAction : uint8_t { Post, Stop, Pause, Resume, Switch, State };
const char* AudioActionName(AudioAction action);

// One thing the middleware was asked to do, with when.
struct AudioRecord {
    int64_t frame = 0;
    double gameSeconds = 0;
    AudioAction action = AudioAction::Post;
    uint32_t id = 0;  // the event's, switch's or state's id
    int fadeMs = -1;  // -1: the action has no fade
    FadeCurve curve = FadeCurve::Linear;
    char name[48] = {};     // the event, or "group:switch"
    char emitter[40] = {};  // the emitter object's name; empty for global actions
};

// What the middleware did, kept in a ring of fixed size (a day-long run neither grows nor allocates),
// and written line by line to a log file when one is open.
class AudioRecorder {
public:
    static constexpr size_t kCapacity = 4096;

    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    void Record(int64_t frame, double gameSeconds, AudioAction action, std::string_view name, uint32_t id,
                int fadeMs, FadeCurve curve, std::string_view emitter);

    // The kept records, oldest first.
    size_t size() const { return total_ < kCapacity ? static_cast<size_t>(total_) : kCapacity; }
    const AudioRecord& at(size_t i) const;
    uint64_t total() const { return total_; }
    void Clear() { total_ = 0; }

    // Writes every record from now on to `path` (buffered). False, with the reason, when it cannot.
    bool OpenLog(const std::filesystem::path& path, std::string& error);
    // Flushes and closes the log. False, with the reason, when the last writes failed.
    bool CloseLog(std::string& error);

    // One record as a log line (without the newline).
    static std::string Line(const AudioRecord& r);

private:
    void Write(const AudioRecord& r);

    std::vector<AudioRecord> ring_;
    uint64_t total_ = 0;
    std::FILE* log_ = nullptr;
    std::vector<char> logBuffer_;
    bool logFailed_ = false;
};

}  // namespace eng
