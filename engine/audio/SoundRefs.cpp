// How scene data spells the middleware's references.
#include "engine/audio/SoundBankRef.h"
#include "engine/audio/SoundEventRef.h"
#include "engine/audio/SoundSwitchRef.h"
#include "engine/data/FieldCodec.h"

namespace eng {

// The strings are the keys scene data uses, so a member can be renamed freely but a key cannot.
void SoundEventRef::Describe(StructFields<SoundEventRef>& f) {
    f.Field("name", &SoundEventRef::name).Field("id", &SoundEventRef::id);
}

// Both ids are numbers and stay 0 until set; unlike an event, a switch carries no name.
void SoundSwitchRef::Describe(StructFields<SoundSwitchRef>& f) {
    f.Field("groupId", &SoundSwitchRef::groupId).Field("id", &SoundSwitchRef::id);
}

void SoundBankRef::Describe(StructFields<SoundBankRef>& f) {
    f.Field("bankName", &SoundBankRef::bankName);
}

}  // namespace eng
