// The tests' entry point. Anything that falls back on $RUNNER_DATA_DIR (a save written without a folder
// of its own) lands in a folder of this process's own, never in a player's data or another test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/ScratchDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto dataDir = std::make_unique<testsupport::ScratchDir>("data");
    ::setenv("RUNNER_DATA_DIR", dataDir->path().c_str(), 1);
    int result = RUN_ALL_TESTS();
    dataDir.reset();
    return result;
}
