#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/SoundBank.h"

namespace eng {

// Reads a sound bank from JSON, strictly: an unknown key, a wrong type, a duplicate name or id, an
// unknown sound, group, switch or curve, or a sound file that is not there stops the load with a
// DataError naming the file and the JSON pointer. `label` is the file's name in messages; sound files
// are looked up under `assetsRoot`.
SoundBank LoadSoundBank(const std::filesystem::path& file, const std::string& label,
                        const std::filesystem::path& assetsRoot);

}  // namespace eng
