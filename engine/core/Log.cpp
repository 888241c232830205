#include "engine/core/Log.h"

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
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace eng
