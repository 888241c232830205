#pragma once
#include <string_view>

#include "engine/core/LogSink.h"

namespace eng {

// The two-level engine log. Lines go to stderr and to the sink, if one is set, unless a capture is
// active.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // A plain line formatted as printf does, in a buffer on the stack: for lines written inside a frame,
    // where building a string would allocate. Longer lines are cut at kMaxFormatted characters.
    static constexpr size_t kMaxFormatted = 255;
    static void InfoFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Write(LogLevel level, std::string_view text);
    // Quiet mode drops plain lines from the console; the sink and captures still see them.
    static void SetQuiet(bool quiet);
    // Not owned; null for none. Cleared before the sink goes.
    static void SetSink(LogSink* sink);
};

}  // namespace eng
