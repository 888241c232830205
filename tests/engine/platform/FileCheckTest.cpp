/*
 * Pins down the checksum and the one-line text form of a file check, which names the newest
 * version's hash and optionally the previous one's. Checks are formatted, parsed back and
 * compared, then damaged one bit at a time to show that parsing refuses them.
 */
#include "engine/platform/FileCheck.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(FileCheck, HashIsCrc64Xz) {
    EXPECT_EQ(FileCheck::Hash("123456789"), 0x995DC9BBDF1939FAull);  // the standard check value
    // This CRC starts from all ones and inverts the result at the end, so with no bytes between
    // them the two cancel to 0.
    EXPECT_EQ(FileCheck::Hash(""), 0u);
    EXPECT_NE(FileCheck::Hash("Coins"), FileCheck::Hash("COins"));
}

TEST(FileCheck, LinesReadBackAndEveryFlippedBitIsRefused) {
    const uint64_t previous = 0x0123456789abcdefull;
    for (const FileCheck& check : {FileCheck::Of(0xfedcba9876543210ull, &previous), FileCheck::Of(42)}) {
        char text[FileCheck::kMaxText];
        // Format returns the length, which sets the string's size, so no terminator is relied on.
        const std::string line(text, check.Format(text));
        EXPECT_EQ(line.back(), '\n');
        FileCheck back;
        ASSERT_TRUE(FileCheck::Parse(line, back)) << line;
        EXPECT_EQ(back, check);
        EXPECT_TRUE(back.Matches(check.newest));
        // The second check has no previous hash, so the same value must match the first check and
        // not the second.
        EXPECT_EQ(back.Matches(previous), check.hasPrevious);

        // A damaged check file must never pass for a good one that names other versions.
        for (size_t i = 0; i < line.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                std::string flipped = line;
                flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
                std::string why;
                EXPECT_FALSE(FileCheck::Parse(flipped, back, &why)) << "byte " << i << " bit " << bit;
            }
    }
}

TEST(FileCheck, ParseRefusesWhatItDidNotWrite) {
    std::string why;
    FileCheck out;
    for (const char* text : {"", "check 1 crc64 ", "hello\n", "check 1 crc64 0 - 0\n",
                             "check 2 crc64 0000000000000000 - 0000000000000000\n"}) {
        EXPECT_FALSE(FileCheck::Parse(text, out, &why)) << text;
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace eng
