#include "engine/platform/DirectoryLock.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

namespace eng {
namespace {

TEST(DirectoryLock, OneHolderAtATimeUntilItLetsGo) {
    testsupport::ScratchDir dir;
    const std::string path = dir.path().string();
    {
        DirectoryLock first, second;
        EXPECT_EQ(first.Lock(path), DirectoryLock::Result::Locked);
        EXPECT_TRUE(first.held());
        // flock locks belong to the open folder, so a second holder in the same process is refused too.
        EXPECT_EQ(second.Lock(path), DirectoryLock::Result::Busy);
        EXPECT_FALSE(second.held());
        first.Unlock();
        EXPECT_EQ(second.Lock(path), DirectoryLock::Result::Locked);
        EXPECT_EQ(first.Lock(path), DirectoryLock::Result::Busy);
    }
    DirectoryLock after;  // the holder's end let go
    EXPECT_EQ(after.Lock(path), DirectoryLock::Result::Locked);
}

TEST(DirectoryLock, AFolderThatCannotBeOpenedFailsWithTheReason) {
    testsupport::ScratchDir dir;
    DirectoryLock lock;
    std::string error;
    EXPECT_EQ(lock.Lock(dir.File("missing"), &error), DirectoryLock::Result::Failed);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace eng
