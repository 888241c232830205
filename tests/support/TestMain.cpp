// The tests' entry point. Anything that falls back on the chosen data directory (a save written without a
// folder of its own), or a program run that names none, lands in a folder of this process's own, never in
// a player's data or another test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/platform/Platform.h"
#include "tests/support/ScratchDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto dataDir = std::make_unique<testsupport::ScratchDir>("data");
    ::setenv("RUNNER_DATA_DIR", dataDir->path().c_str(), 1);
    std::string error;
    if (!eng::Platform::InitDataDir(dataDir->path().string(), error)) {
        std::cerr << "tests: " << error << "\n";
        return 1;
    }
    int result = RUN_ALL_TESTS();
    dataDir.reset();
    return result;
}
