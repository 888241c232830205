#pragma once
// The save record as it stands in a data folder's file, for tests that check what reached the disk.
#include <string>

#include "game/progress/SaveData.h"

namespace testsupport {

// Fails the test (without stopping it) when the file is missing or does not decode.
game::SaveData ReadSaveFile(const std::string& dir);

}  // namespace testsupport
