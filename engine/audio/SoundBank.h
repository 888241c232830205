#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/FadeCurve.h"

namespace eng {

// The two mix buses: music (streamed, one track at a time) and effects (loaded, many at once).
enum class SoundBus : uint8_t { Music, Effects };

struct BankSound {
    std::string name;
    std::string file;  // under the assets folder
    SoundBus bus = SoundBus::Effects;
    float volume = 1;
    bool loop = false;
};

struct BankSwitch {
    std::string name;
    uint32_t id = 0;
};

struct BankSwitchGroup {
    std::string name;
    uint32_t id = 0;
    std::vector<BankSwitch> switches;  // the first is the group's value until one is set
};

struct BankState {
    std::string name;
    uint32_t id = 0;
    float musicVolume = 1;  // what this state does to the buses while it is the group's state
    float effectsVolume = 1;
};

struct BankStateGroup {
    std::string name;
    uint32_t id = 0;
    std::vector<BankState> states;  // the first is the group's state until one is set
};

// A real-time parameter driving a bus's volume: min gives silence, max full volume.
struct BankParameter {
    std::string name;
    uint32_t id = 0;
    float min = 0, max = 100, value = 100;
    SoundBus bus = SoundBus::Music;
};

// Plays the sound its group's switch (on the emitter) names; changing the switch changes the sound
// with a fade.
struct BankContainer {
    std::string name;
    int group = -1;                  // index into switchGroups
    std::vector<int> soundBySwitch;  // per switch of the group: index into sounds, -1 for silence
    int fadeMs = 0;
};

enum class BankActionType : uint8_t { Play, Stop, Pause, Resume, SetSwitch, SetState };

struct BankAction {
    BankActionType type = BankActionType::Play;
    std::vector<int> sounds;  // Play: one of these (sound indexes), chosen at random
    int container = -1;       // Play: or this container
    int event = -1;           // Stop, Pause, Resume: the event whose playing sounds they act on
    int group = -1;           // SetSwitch, SetState: the group, and the switch or state in it
    int value = -1;
    int fadeMs = 0;
    FadeCurve curve = FadeCurve::Linear;
};

struct BankEvent {
    std::string name;
    uint32_t id = 0;
    std::vector<BankAction> actions;
};

// A sound bank as loaded: everything the middleware plays, by index.
struct SoundBank {
    std::string name;
    std::vector<BankSound> sounds;
    std::vector<BankSwitchGroup> switchGroups;
    std::vector<BankStateGroup> stateGroups;
    std::vector<BankParameter> parameters;
    std::vector<BankContainer> containers;
    std::vector<BankEvent> events;

    // Index, or -1. Names are exact; ids are the bank's own numbers.
    int FindEvent(std::string_view eventName) const;
    int FindEvent(uint32_t eventId) const;
    int FindSwitchGroup(std::string_view groupName) const;
    int FindSwitchGroup(uint32_t groupId) const;
    int FindStateGroup(std::string_view groupName) const;
    int FindParameter(std::string_view parameterName) const;
};

// The index of the entry named `name` (or with id `id`) in any list of named entries, or -1.
template <class T>
int FindNamed(const std::vector<T>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}
template <class T>
int FindById(const std::vector<T>& list, uint32_t id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
