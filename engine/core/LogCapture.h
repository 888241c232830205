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
    // The innermost live capture, which Log writes into.
    static LogCapture* current_;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace eng
