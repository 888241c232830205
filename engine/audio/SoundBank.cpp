/*
 * Finds a bank's entries by exact name or by id, handing each call to a linear search of the
 * matching list that returns the index of the first match, or -1.
 */
#include "engine/audio/SoundBank.h"

namespace eng {

int SoundBank::FindEvent(std::string_view eventName) const {
    return FindNamed(events, eventName);
}
int SoundBank::FindEvent(uint32_t eventId) const {
    return FindById(events, eventId);
}
int SoundBank::FindSwitchGroup(std::string_view groupName) const {
    return FindNamed(switchGroups, groupName);
}
int SoundBank::FindSwitchGroup(uint32_t groupId) const {
    return FindById(switchGroups, groupId);
}
int SoundBank::FindStateGroup(std::string_view groupName) const {
    return FindNamed(stateGroups, groupName);
}
int SoundBank::FindParameter(std::string_view parameterName) const {
    return FindNamed(parameters, parameterName);
}

}  // namespace eng
