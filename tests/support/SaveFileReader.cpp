/*
 * Reads a save in three stages, from file to decoded text to record, checking each with a
 * non-fatal expectation.
 */
#include "tests/support/SaveFileReader.h"

#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"
#include "game/progress/SaveDataManager.h"

namespace testsupport {

game::SaveData ReadSaveFile(const std::string& dir) {
    game::SaveData out;
    std::string file, text, why;
    EXPECT_TRUE(eng::ReadWholeFile(eng::JoinPath(dir, game::SaveDataManager::kFileName), file, 1 << 20));
    // A failed stage doesn't stop the next, so one bad file can report several failures.
    EXPECT_TRUE(game::SaveCodec::Decode(file, text, &why)) << why;
    EXPECT_TRUE(game::SaveDataJson::Read(text, out, &why)) << why;
    return out;
}

}  // namespace testsupport
