/*
 * Sends each line to one of two ends: the innermost live LogCapture, or else the sink, if set,
 * followed by stderr.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/core/LogCapture.h"

namespace eng {

namespace {
bool g_quiet = false;
LogSink* g_sink = nullptr;
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Plain, text);
}
void Log::InfoFormat(const char* format, ...) {
    char line[kMaxFormatted + 1];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the whole text needed, not what fitted: for 300 characters n is
    // 300 while the buffer holds 255, hence the min.
    Write(LogLevel::Plain, std::string_view(line, std::min(static_cast<size_t>(n), kMaxFormatted)));
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}
void Log::SetSink(LogSink* sink) {
    g_sink = sink;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (LogCapture* capture = LogCapture::current_) {
        capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (g_sink) g_sink->Write(level, text);
    if (level == LogLevel::Plain && g_quiet) return;
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace eng
