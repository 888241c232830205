#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

namespace {
LogCapture* g_capture = nullptr;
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
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (g_sink) g_sink->Write(level, text);
    if (level == LogLevel::Plain && g_quiet) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = previous_;
}

int LogCapture::Count(std::string_view contains) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(contains) != std::string::npos) ++n;
    return n;
}

int LogCapture::ErrorCount() const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

}  // namespace eng
