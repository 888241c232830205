/*
 * Keeps the latest audio actions in a fixed ring and, while a log is open, appends them to it as
 * text lines. Record fills the slot picked by the running total, then hands that same slot to
 * Write. Line and Write share one formatter, so both give the same text. A failed write doesn't
 * interrupt recording; it is remembered until CloseLog reports it.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {
// Indexed by the enum's value, so the order must follow AudioAction.
constexpr const char* kActionNames[] = {"post", "stop", "pause", "resume", "switch", "state"};

// Cuts at N - 1 characters and replaces blanks, which would split a log line's fields: "coin pick"
// becomes "coin_pick".
template <size_t N>
void CopyField(char (&dst)[N], std::string_view src) {
    size_t n = std::min(src.size(), N - 1);
    for (size_t i = 0; i < n; ++i)
        dst[i] = (src[i] == ' ' || src[i] == '\n' || src[i] == '\t') ? '_' : src[i];
    dst[n] = 0;
}

// FRAME GAME_SECONDS ACTION EVENT_NAME EVENT_ID FADE_MS CURVE EMITTER; "-" where a field does not apply.
int Format(char* out, size_t size, const AudioRecord& r) {
    char fade[16] = "-";
    if (r.fadeMs >= 0) std::snprintf(fade, sizeof fade, "%d", r.fadeMs);
    return std::snprintf(out, size, "%lld %.3f %s %s %u %s %s %s", static_cast<long long>(r.frame),
                         r.gameSeconds, AudioActionName(r.action), r.name[0] ? r.name : "-", r.id, fade,
                         r.fadeMs >= 0 ? FadeCurveName(r.curve) : "-", r.emitter[0] ? r.emitter : "-");
}
}  // namespace

const char* AudioActionName(AudioAction action) {
    auto i = static_cast<size_t>(action);
    return i < std::size(kActionNames) ? kActionNames[i] : "?";
}

AudioRecorder::AudioRecorder() : ring_(kCapacity) {}

AudioRecorder::~AudioRecorder() {
    std::string ignored;
    CloseLog(ignored);
}

void AudioRecorder::Record(int64_t frame, double gameSeconds, AudioAction action, std::string_view name,
                           uint32_t id, int fadeMs, FadeCurve curve, std::string_view emitter) {
    AudioRecord& r = ring_[total_ % kCapacity];
    r.frame = frame;
    r.gameSeconds = gameSeconds;
    r.action = action;
    r.id = id;
    r.fadeMs = fadeMs;
    r.curve = curve;
    CopyField(r.name, name);
    CopyField(r.emitter, emitter);
    ++total_;
    if (log_) Write(r);
}

const AudioRecord& AudioRecorder::at(size_t i) const {
    // With 5000 recorded, the oldest kept is number 904, so at(0) reads slot 904 and at(4095)
    // wraps to slot 903.
    uint64_t first = total_ < kCapacity ? 0 : total_ - kCapacity;
    return ring_[(first + i) % kCapacity];
}

std::string AudioRecorder::Line(const AudioRecord& r) {
    char buf[160];
    Format(buf, sizeof buf, r);
    return buf;
}

void AudioRecorder::Write(const AudioRecord& r) {
    char buf[160];
    int n = Format(buf, sizeof buf - 1, r);
    if (n < 0) return;
    // snprintf returns the length it wanted, which can exceed the buffer; the clamp leaves room
    // for the newline.
    size_t len = std::min(static_cast<size_t>(n), sizeof buf - 2);
    buf[len] = '\n';
    if (std::fwrite(buf, 1, len + 1, log_) != len + 1) logFailed_ = true;
}

bool AudioRecorder::OpenLog(const std::filesystem::path& path, std::string& error) {
    std::string ignored;
    CloseLog(ignored);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path.string() + ": is a folder";
        return false;
    }
    log_ = std::fopen(path.string().c_str(), "w");
    if (!log_) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    logBuffer_.resize(64 * 1024);
    // Must come before the first write, and logBuffer_ must outlive the stream; the destructor
    // closes the log before members go.
    std::setvbuf(log_, logBuffer_.data(), _IOFBF, logBuffer_.size());
    logFailed_ = false;
    return true;
}

bool AudioRecorder::CloseLog(std::string& error) {
    if (!log_) return true;
    bool ok = std::fflush(log_) == 0 && !logFailed_;
    if (!ok) error = std::strerror(errno);
    if (std::fclose(log_) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    // fclose ends the stream even when it fails, so the pointer is dropped either way.
    log_ = nullptr;
    return ok;
}

}  // namespace eng
