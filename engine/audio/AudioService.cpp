/*
 * Turns a sound bank's events, switches, states and parameters into voices on an AudioOutput,
 * through a fixed table of playing slots. Configure reads the banks, LoadBank makes one current,
 * and posting an event runs its actions, which fill, fade or free slots. RenderAudio, run at the
 * end of a frame, moves the gains, carries out what a finished fade was leading to and drops ended
 * voices. bank_ points into banks_ and slots hold indices into that bank, so slots are freed
 * before either changes.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <functional>

#include "engine/audio/SilentOutput.h"
#include "engine/audio/SoundBankLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"

namespace eng {

namespace {

constexpr const char* kBankSuffix = ".bank.json";

// Every bank file under the audio folder, in name order.
std::vector<std::filesystem::path> BankFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Errors go to ec, so a missing audio folder gives an empty list instead of an exception.
    // Subfolders are not entered.
    for (auto it = std::filesystem::directory_iterator(root / "audio", ec);
         !ec && it != std::filesystem::end(it); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > std::string_view(kBankSuffix).size() && name.ends_with(kBankSuffix) &&
            it->is_regular_file())
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the first fault reported the same on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<SoundBank> ReadBanks(const std::filesystem::path& root) {
    std::vector<SoundBank> banks;
    for (const auto& file : BankFiles(root)) {
        std::string label = "audio/" + file.filename().string();
        banks.push_back(LoadSoundBank(file, label, root));
        // Compares the newest bank with those before it, so the error is pinned on the later file
        // in name order.
        for (size_t i = 0; i + 1 < banks.size(); ++i)
            if (banks[i].name == banks.back().name)
                throw DataError(label, "/name",
                                "a bank name no other bank has (\"" + banks[i].name + "\" is taken)");
    }
    return banks;
}

// Banks are known by the hash of their name, as the scene data names them.
uint32_t BankId(std::string_view name) {
    // 32-bit FNV-1a. The cast keeps bytes above 127 from being sign-extended, which would change
    // the hash, and a hash of 0 becomes 1 because LoadBank returns 0 for failure.
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1;
}

}  // namespace

// Starting with a silent output means output_ can be used without a null check, even before
// Configure.
AudioService::AudioService(Scene& scene) : scene_(scene), output_(std::make_unique<SilentOutput>()) {}

AudioService::~AudioService() = default;

void AudioService::CheckBanks(const std::filesystem::path& assetsRoot) {
    ReadBanks(assetsRoot);
}

void AudioService::Configure(const std::filesystem::path& assetsRoot, std::unique_ptr<AudioOutput> output) {
    // Voices belong to the current output, so they are stopped before it is replaced.
    for (Playing& p : playing_)
        if (p.id) Free(p);
    root_ = assetsRoot;
    banks_ = ReadBanks(assetsRoot);
    configured_ = true;
    // The old pointer would dangle once banks_ is replaced. Nothing can play again until LoadBank
    // picks a bank.
    bank_ = nullptr;
    output_ = output ? std::move(output) : std::make_unique<SilentOutput>();
    switches_ = {};
}

uint32_t AudioService::LoadBank(std::string_view bankName) {
    for (const SoundBank& b : banks_) {
        if (b.name != bankName) continue;
        // Asking for the bank already in use only returns its id; playing sounds, switches, states
        // and parameters are left alone.
        if (bank_ != &b) {
            for (Playing& p : playing_)
                if (p.id) Free(p);
            std::string error;
            if (!output_->Load(b, root_, error)) {
                Log::Error("audio: bank " + b.name + " cannot be played: " + error);
                // The old slots are already freed, so after a failed load no bank is in use and
                // posts return 0.
                bank_ = nullptr;
                return 0;
            }
            bank_ = &b;
            // Sized to the new bank so that its group indices are valid here; groups start at
            // their first switch or state. Emitter switches are cleared below because they hold
            // group indices of the previous bank.
            globalSwitch_.assign(b.switchGroups.size(), 0);
            state_.assign(b.stateGroups.size(), 0);
            parameter_.clear();
            for (const BankParameter& p : b.parameters) parameter_.push_back(p.value);
            switches_ = {};
        }
        return BankId(b.name);
    }
    ReportOnce("bank named", bankName);
    return 0;
}

// Fades and the output's clock use unscaled time, while RecordAction stamps records with
// Time::time().
double AudioService::Now() {
    return static_cast<double>(Time::unscaledTime());
}

void AudioService::ReportOnce(std::string_view what, std::string_view name) {
    // A scene built without sound (a tool, a test of something else) is silent, not faulty.
    if (!configured_) return;
    // A key combines what is missing with its name, and 0 marks an unused entry. Once all 16
    // entries are taken, a further name is logged each time it comes up.
    uint64_t key = std::hash<std::string_view>{}(name) ^ std::hash<std::string_view>{}(what);
    for (uint64_t& r : reported_) {
        if (r == key) return;
        if (r == 0) {
            r = key;
            break;
        }
    }
    std::string line = "audio: no " + std::string(what) + " " + std::string(name);
    if (bank_) line += " in bank " + bank_->name;
    Log::Error(line);
}

void AudioService::RecordAction(AudioAction action, std::string_view name, uint32_t id, int fadeMs,
                                FadeCurve curve, const GameObject* emitter) {
    recorder_.Record(Time::frameCount(), static_cast<double>(Time::time()), action, name, id, fadeMs, curve,
                     emitter ? std::string_view(emitter->name()) : std::string_view());
}

uint32_t AudioService::PostEvent(std::string_view eventName, const GameObject* emitter) {
    // Having no bank takes the same path as an unknown event: a report and a playing id of 0.
    int e = bank_ ? bank_->FindEvent(eventName) : -1;
    if (e < 0) {
        ReportOnce("event named", eventName);
        return 0;
    }
    return Post(e, emitter);
}

uint32_t AudioService::PostEvent(uint32_t eventId, const GameObject* emitter) {
    int e = bank_ ? bank_->FindEvent(eventId) : -1;
    if (e < 0) {
        char id[16];
        std::snprintf(id, sizeof id, "%u", eventId);
        ReportOnce("event with id", id);
        return 0;
    }
    return Post(e, emitter);
}

// All actions of one post share its playing id, so several slots can carry the same id. The id is
// given out even when the event plays nothing, for example when it only sets a switch.
uint32_t AudioService::Post(int eventIndex, const GameObject* emitter) {
    const BankEvent& ev = bank_->events[eventIndex];
    ++posted_;
    RecordAction(AudioAction::Post, ev.name, ev.id, -1, FadeCurve::Linear, emitter);
    uint32_t playingId = nextPlayingId_++;
    // 0 marks a free slot and a failed post, so the counter skips it when it wraps: 4294967295 is
    // followed by 1.
    if (nextPlayingId_ == 0) nextPlayingId_ = 1;
    for (const BankAction& a : ev.actions) Run(a, eventIndex, emitter, playingId);
    return playingId;
}

// Stops, switches and states go through the public calls, so they are recorded as entries of their
// own after the post. A post without an emitter therefore stops, pauses or resumes the target
// event on every emitter.
void AudioService::Run(const BankAction& a, int eventIndex, const GameObject* emitter, uint32_t playingId) {
    switch (a.type) {
        case BankActionType::Play:
            Play(a, eventIndex, emitter, playingId);
            break;
        case BankActionType::Stop:
        case BankActionType::Pause:
        case BankActionType::Resume: {
            AudioAction act = a.type == BankActionType::Stop    ? AudioAction::Stop
                              : a.type == BankActionType::Pause ? AudioAction::Pause
                                                                : AudioAction::Resume;
            ExecuteActionOnEvent(bank_->events[a.event].id, act, a.fadeMs, a.curve, emitter);
            break;
        }
        case BankActionType::SetSwitch: {
            const BankSwitchGroup& g = bank_->switchGroups[a.group];
            SetSwitch(g.id, g.switches[a.value].id, emitter);
            break;
        }
        case BankActionType::SetState: {
            const BankStateGroup& g = bank_->stateGroups[a.group];
            SetState(g.name, g.states[a.value].name);
            break;
        }
    }
}

void AudioService::Play(const BankAction& a, int eventIndex, const GameObject* emitter, uint32_t playingId) {
    Playing* slot = nullptr;
    for (Playing& p : playing_)
        if (!p.id) {
            slot = &p;
            break;
        }
    // Ids rise with each post, so the smallest id among the effects marks the oldest.
    if (!slot) {
        // Every slot busy: the oldest effect gives way; music is never cut for an effect.
        for (Playing& p : playing_)
            if (p.sound >= 0 && bank_->sounds[p.sound].bus == SoundBus::Effects && (!slot || p.id < slot->id))
                slot = &p;
        // Only music and silent containers hold the slots, so the new sound is dropped, though the
        // caller still gets a playing id.
        if (!slot) return;
        Free(*slot);
    }
    Playing& p = *slot;
    p = Playing{};
    p.id = playingId;
    p.event = eventIndex;
    // Kept as an id, not a pointer, because the sound may outlive the object.
    p.emitter = emitter ? emitter->id() : ObjectId{};
    p.container = a.container;
    // A container's sound follows the emitter's switch and can be -1 for a silent case. Otherwise
    // one of the action's sounds is drawn; a lone sound makes no draw and leaves random_
    // untouched.
    if (a.container >= 0)
        p.sound = SoundOf(a.container, p.emitter);
    else
        p.sound = a.sounds.size() == 1 ? a.sounds[0]
                                       : a.sounds[random_.Range(0, static_cast<int>(a.sounds.size()))];
    // Set before Fade, which takes the present gain as its starting point, and before Start, which
    // opens the voice at that gain.
    p.gain = a.fadeMs > 0 ? 0.0f : 1.0f;
    if (a.fadeMs > 0) Fade(p, 1, a.fadeMs, a.curve, Then::None);
    Start(p);
}

// Opens a voice for p.sound at p.gain. The old handle is overwritten, so the caller must have
// stopped that voice first.
void AudioService::Start(Playing& p) {
    p.voice = AudioOutput::kNoVoice;
    if (p.sound < 0) return;  // a container case that is silent: kept, so a switch can bring a sound
    const BankSound& s = bank_->sounds[p.sound];
    // Only a music slot that has a voice triggers the takeover, but then the other music slots are
    // freed at once, without a fade, including those with no voice.
    bool musicPlaysAlready = false;
    if (s.bus == SoundBus::Music)
        for (Playing& other : playing_)
            if (&other != &p && other.id && other.sound >= 0 &&
                bank_->sounds[other.sound].bus == SoundBus::Music && other.voice != AudioOutput::kNoVoice)
                musicPlaysAlready = true;
    // One music track streams at a time: a second one replaces the first.
    if (musicPlaysAlready)
        for (Playing& other : playing_)
            if (&other != &p && other.id && other.sound >= 0 &&
                bank_->sounds[other.sound].bus == SoundBus::Music)
                Free(other);
    // Music loops whatever the bank says. The gains multiply: a fade at 0.5, a sound at 0.8 and a
    // bus at 0.5 give 0.2.
    p.voice =
        output_->Play(p.sound, s.loop || s.bus == SoundBus::Music, p.gain * s.volume * BusVolume(s.bus));
    // A sound started during a pause is held at once, so it is heard from its beginning on resume.
    if (p.voice != AudioOutput::kNoVoice && (appPaused_ || p.paused)) output_->Pause(p.voice);
}

// Starts from the present gain, so a fade that interrupts another doesn't jump, and replaces
// whatever the earlier one was leading to. With Then::None, fadeMs must be above 0: RenderAudio
// skips a slot with neither a duration nor a follow-up.
void AudioService::Fade(Playing& p, float to, int fadeMs, FadeCurve curve, Then then) {
    p.from = p.gain;
    p.to = to;
    p.fadeStart = Now();
    p.fadeSeconds = static_cast<float>(fadeMs) / 1000.0f;
    p.curve = curve;
    p.then = then;
}

// Cuts the voice at once and resets the slot, whose id of 0 marks it free.
void AudioService::Free(Playing& p) {
    if (p.voice != AudioOutput::kNoVoice) output_->Stop(p.voice);
    p = Playing{};
}

void AudioService::ExecuteActionOnEvent(uint32_t eventId, AudioAction action, int fadeMs, FadeCurve curve,
                                        const GameObject* emitter) {
    int e = bank_ ? bank_->FindEvent(eventId) : -1;
    if (e < 0) return;
    // Recorded even when no slot matches, so the log shows what was asked and not just what
    // changed.
    RecordAction(action, bank_->events[e].name, eventId, fadeMs, curve, emitter);
    for (Playing& p : playing_)
        if (p.id && p.event == e && (!emitter || p.emitter == emitter->id())) Act(p, action, fadeMs, curve);
}

void AudioService::ExecuteActionOnPlaying(uint32_t playingId, AudioAction action, int fadeMs,
                                          FadeCurve curve) {
    if (!bank_ || !playingId) return;
    bool recorded = false;
    for (Playing& p : playing_) {
        if (p.id != playingId) continue;
        // Several slots can share the id, but the request is recorded once. This comes before Act,
        // which may free the slot and lose its event index.
        if (!recorded) {
            const BankEvent& ev = bank_->events[p.event];
            const GameObject* emitter = ObjectIds::Object(p.emitter);
            RecordAction(action, ev.name, ev.id, fadeMs, curve, emitter);
            recorded = true;
        }
        Act(p, action, fadeMs, curve);
    }
}

void AudioService::Act(Playing& p, AudioAction action, int fadeMs, FadeCurve curve) {
    switch (action) {
        case AudioAction::Stop:
            if (fadeMs > 0)
                Fade(p, 0, fadeMs, curve, Then::Stop);
            else
                Free(p);
            break;
        case AudioAction::Pause:
            // A second pause must not restart the fade.
            if (p.paused) break;
            // Set at once, though with a fade the voice sounds until the fade ends; Then::Pause
            // tells the two stages apart.
            p.paused = true;
            if (fadeMs > 0) {
                Fade(p, 0, fadeMs, curve, Then::Pause);
            } else {
                p.then = Then::None;
                if (p.voice != AudioOutput::kNoVoice) output_->Pause(p.voice);
            }
            break;
        case AudioAction::Resume:
            if (!p.paused) break;
            // If a pausing fade has reached 0.75, a faded resume climbs from 0.75; once that fade
            // is over, it climbs from 0.
            p.paused = false;
            // A pause still fading out turns back from where it is; a finished one comes back from silence.
            if (p.then != Then::Pause) p.gain = fadeMs > 0 ? 0.0f : 1.0f;
            // While the application is paused the voice stays held; ApplicationPause(false)
            // resumes it, since p.paused is now clear.
            if (!appPaused_ && p.voice != AudioOutput::kNoVoice) output_->Resume(p.voice);
            if (fadeMs > 0)
                Fade(p, 1, fadeMs, curve, Then::None);
            else {
                p.gain = 1;
                p.then = Then::None;
                // Cancels a pausing fade still under way, which would otherwise pull the gain back
                // to 0.
                p.fadeSeconds = 0;
            }
            break;
        default:
            break;
    }
}

// An emitter's own value wins over the global one. Unused entries have group -1 and so never
// match.
int AudioService::SwitchOf(int group, ObjectId emitter) const {
    for (const EmitterSwitch& s : switches_)
        if (s.group == group && s.emitter == emitter) return s.value;
    return globalSwitch_[group];
}

// Needs a valid container index. The result can be -1, a case that plays nothing.
int AudioService::SoundOf(int container, ObjectId emitter) const {
    const BankContainer& c = bank_->containers[container];
    return c.soundBySwitch[SwitchOf(c.group, emitter)];
}

bool AudioService::SetSwitch(std::string_view group, std::string_view switchName, const GameObject* emitter) {
    int g = bank_ ? bank_->FindSwitchGroup(group) : -1;
    if (g < 0) {
        ReportOnce("switch group named", group);
        return false;
    }
    int v = FindNamed(bank_->switchGroups[g].switches, switchName);
    if (v < 0) {
        ReportOnce("switch named", switchName);
        return false;
    }
    ApplySwitch(g, v, emitter);
    return true;
}

bool AudioService::SetSwitch(uint32_t groupId, uint32_t switchId, const GameObject* emitter) {
    int g = bank_ ? bank_->FindSwitchGroup(groupId) : -1;
    // -1 stands for an unknown group as well as an unknown switch, so both give the same report.
    int v = g >= 0 ? FindById(bank_->switchGroups[g].switches, switchId) : -1;
    if (v < 0) {
        char id[32];
        std::snprintf(id, sizeof id, "%u:%u", groupId, switchId);
        ReportOnce("switch with ids", id);
        return false;
    }
    ApplySwitch(g, v, emitter);
    return true;
}

// Stores the value, then moves playing containers of the group to the sound it now selects.
void AudioService::ApplySwitch(int group, int value, const GameObject* emitter) {
    const BankSwitchGroup& g = bank_->switchGroups[group];
    char name[48];
    std::snprintf(name, sizeof name, "%s:%s", g.name.c_str(), g.switches[value].name.c_str());
    RecordAction(AudioAction::Switch, name, g.switches[value].id, -1, FadeCurve::Linear, emitter);
    ObjectId who = emitter ? emitter->id() : ObjectId{};
    if (!emitter) {
        globalSwitch_[group] = value;
    } else {
        EmitterSwitch* slot = nullptr;
        // The whole table is searched for this emitter and group before a free entry is taken.
        // Otherwise a second entry could arise, and SwitchOf returns the first it meets.
        for (EmitterSwitch& s : switches_)
            if (s.group == group && s.emitter == who) slot = &s;
        for (EmitterSwitch& s : switches_)
            if (!slot && (s.group < 0 || !ObjectIds::Alive(s.emitter))) slot = &s;
        // The table is full of live emitters: the value is not kept, and playing containers stay
        // as they are.
        if (!slot) {
            ReportOnce("room for a switch of", emitter->name());
            return;
        }
        *slot = {who, group, value};
    }
    // Containers on this group change their sound, fading out the old one and in the new one.
    for (Playing& p : playing_) {
        if (!p.id || p.container < 0 || bank_->containers[p.container].group != group) continue;
        if (emitter && !(p.emitter == who)) continue;
        // A global change visits every container on the group, but SoundOf still prefers an
        // emitter's own switch, so those sounds come out unchanged and are skipped.
        int next = SoundOf(p.container, p.emitter);
        // Switching back in the middle of a swap does count as a change: going from A to B and
        // back to A sets A as the next sound, which then starts afresh.
        if (next == p.sound && p.then != Then::Swap) continue;
        // The swap under way already leads to this sound, so its fade runs on.
        if (p.then == Then::Swap && next == p.nextSound) continue;
        const int fadeMs = bank_->containers[p.container].fadeMs;
        const bool sounding = p.voice != AudioOutput::kNoVoice;
        p.nextSound = next;
        // RenderAudio finishes the swap. With fadeMs at 500 the old sound takes 500 ms to go and
        // the new one 500 ms to arrive.
        if (fadeMs > 0 && sounding) {
            Fade(p, 0, fadeMs, FadeCurve::Sine, Then::Swap);
            continue;
        }
        // With no fade, or nothing sounding to fade out, the change happens at once.
        if (sounding) output_->Stop(p.voice);
        p.sound = next;
        p.gain = fadeMs > 0 ? 0.0f : 1.0f;
        p.then = Then::None;
        Start(p);
        if (fadeMs > 0) Fade(p, 1, fadeMs, FadeCurve::Sine, Then::None);
    }
}

bool AudioService::SetState(std::string_view group, std::string_view state) {
    int g = bank_ ? bank_->FindStateGroup(group) : -1;
    if (g < 0) {
        ReportOnce("state group named", group);
        return false;
    }
    int v = FindNamed(bank_->stateGroups[g].states, state);
    if (v < 0) {
        ReportOnce("state named", state);
        return false;
    }
    char name[48];
    std::snprintf(name, sizeof name, "%s:%s", bank_->stateGroups[g].name.c_str(), std::string(state).c_str());
    RecordAction(AudioAction::State, name, bank_->stateGroups[g].states[v].id, -1, FadeCurve::Linear,
                 nullptr);
    // Starts and stops nothing; BusVolume picks the new state up at the next RenderAudio.
    state_[g] = v;
    return true;
}

bool AudioService::SetParameter(std::string_view name, float value) {
    int i = bank_ ? bank_->FindParameter(name) : -1;
    if (i < 0) {
        ReportOnce("parameter named", name);
        return false;
    }
    const BankParameter& p = bank_->parameters[i];
    // Clamping keeps the fraction BusVolume works out between 0 and 1.
    parameter_[i] = std::clamp(value, p.min, p.max);
    return true;
}

// Multiplies the parameters of this bus, scaled to their range, by the volumes of all current
// states. A parameter at 50 in 0 to 100 with a state volume of 0.5 gives 0.25. A parameter's max
// must be above its min.
float AudioService::BusVolume(SoundBus bus) const {
    float v = 1;
    for (size_t i = 0; i < parameter_.size(); ++i) {
        const BankParameter& p = bank_->parameters[i];
        if (p.bus == bus) v *= (parameter_[i] - p.min) / (p.max - p.min);
    }
    for (size_t g = 0; g < state_.size(); ++g) {
        const BankState& s = bank_->stateGroups[g].states[state_[g]];
        v *= bus == SoundBus::Music ? s.musicVolume : s.effectsVolume;
    }
    return v;
}

void AudioService::RenderAudio() {
    if (!bank_) return;
    const double now = Now();
    output_->Advance(now);
    for (Playing& p : playing_) {
        if (!p.id) continue;
        if (p.then != Then::None || p.fadeSeconds > 0) {
            // 250 ms into a 1000 ms fade t is 0.25; it reaches or passes 1 on the first frame at
            // or after the end.
            float t = p.fadeSeconds > 0 ? static_cast<float>((now - p.fadeStart) / p.fadeSeconds) : 1.0f;
            p.gain = p.from + (p.to - p.from) * ApplyFadeCurve(p.curve, t);
            if (t >= 1) {
                p.fadeSeconds = 0;
                // Copied and cleared first, because the swap below calls Fade, which sets a
                // follow-up of its own.
                Then then = p.then;
                p.then = Then::None;
                if (then == Then::Stop) {
                    Free(p);
                    continue;
                }
                if (then == Then::Pause && p.voice != AudioOutput::kNoVoice) output_->Pause(p.voice);
                if (then == Then::Swap) {
                    // The old voice is stopped before Start overwrites its handle, and the gain is
                    // zeroed so the new sound enters silent and rises from there.
                    if (p.voice != AudioOutput::kNoVoice) output_->Stop(p.voice);
                    p.sound = p.nextSound;
                    p.gain = 0;
                    Start(p);
                    const int fadeMs = bank_->containers[p.container].fadeMs;
                    Fade(p, 1, fadeMs, FadeCurve::Sine, Then::None);
                }
            }
        }
        if (p.voice == AudioOutput::kNoVoice) {
            // A one-shot that found no voice, or ended, is done; a silent container case waits for a switch.
            if (p.container < 0) p = Playing{};
            continue;
        }
        // The voice has ended, so the slot is reset directly with no voice left to stop. A paused
        // voice must still count as playing here, or it would lose its slot.
        if (!output_->Playing(p.voice)) {
            p = Playing{};
            continue;
        }
        const BankSound& s = bank_->sounds[p.sound];
        // Sent every frame, which is how state and parameter changes reach voices already
        // sounding.
        output_->SetGain(p.voice, p.gain * s.volume * BusVolume(s.bus));
    }
}

void AudioService::ApplicationPause(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    // On return, voices paused by an action stay held, except those whose pausing fade has not
    // finished: they must sound until it does.
    for (Playing& p : playing_) {
        if (!p.id || p.voice == AudioOutput::kNoVoice) continue;
        if (paused)
            output_->Pause(p.voice);
        else if (!p.paused || p.then == Then::Pause)
            output_->Resume(p.voice);
    }
}

void AudioService::OnObjectDestroyed(GameObject* object) {
    // Sounds outlive their emitter (a coin's chime plays on after the coin); its switches do not.
    for (EmitterSwitch& s : switches_)
        if (s.emitter == object->id()) s = EmitterSwitch{};
}

// Counts slots, not posts: an event with two play actions counts twice, and a silent container
// counts too.
int AudioService::PlayingCount() const {
    int n = 0;
    for (const Playing& p : playing_) n += p.id != 0;
    return n;
}

bool AudioService::IsPlaying(uint32_t playingId) const {
    // Without the check for 0, a failed post's id would match any free slot.
    for (const Playing& p : playing_)
        if (playingId && p.id == playingId) return true;
    return false;
}

}  // namespace eng
