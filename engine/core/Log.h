#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"

namespace eng {

struct LogLine {
    LogLevel level;
    std::string text;
};

// The two-level engine log. Lines go to stderr and to the sink, if one is set, unless a capture is
// active.
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Quiet mode drops plain lines from the console; the sink and captures still see them.
    static void SetQuiet(bool quiet);
    // Not owned; null for none. Cleared before the sink goes.
    static void SetSink(LogSink* sink);
};

// While alive, every log line is recorded (and not printed). Nests: the innermost capture records.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(std::string_view contains) const;
    int ErrorCount() const;
    bool Has(std::string_view contains) const { return Count(contains) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace eng
