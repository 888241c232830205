/*
 * Formatted log lines are captured and compared with printf's output, including its six decimals
 * for %f and the cut at Log::kMaxFormatted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"

using namespace eng;

namespace {

TEST(Log, InfoFormatWritesAsPrintfAndCutsALongLine) {
    LogCapture log;
    Log::InfoFormat("WORLD MANAGER : world %d", 2);
    Log::InfoFormat("BARRIER : duration %f", 7.5);
    // 40 characters over the limit, so the captured line must hold exactly kMaxFormatted of them.
    const std::string longText(Log::kMaxFormatted + 40, 'x');
    Log::InfoFormat("%s", longText.c_str());
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "WORLD MANAGER : world 2");
    EXPECT_EQ(log.Lines()[1].text, "BARRIER : duration 7.500000");
    EXPECT_EQ(log.Lines()[2].text, std::string(Log::kMaxFormatted, 'x'));
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Plain);
}

}  // namespace
