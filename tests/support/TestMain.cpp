// The tests' entry point. A save written without a folder of its own (a scene test that loads the whole
// game, say) lands in a data folder of this process's own, never in a player's data or another test's.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "tests/support/ScratchDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto dataDir = std::make_unique<testsupport::ScratchDir>("data");
    std::string error;
    if (!eng::Platform::InitDataDir(dataDir->path().string(), error)) {
        std::fprintf(stderr, "tests: %s\n", error.c_str());
        return 1;
    }
    int result = RUN_ALL_TESTS();
    dataDir.reset();
    return result;
}
