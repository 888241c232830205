/*
 * Chains live captures through previous_, with current_ as the innermost, and counts recorded
 * lines by text or level.
 */
#include "engine/core/LogCapture.h"

namespace eng {

LogCapture* LogCapture::current_ = nullptr;

LogCapture::LogCapture() : previous_(current_) {
    current_ = this;
}
LogCapture::~LogCapture() {
    // Relies on captures ending in reverse order of their creation.
    current_ = previous_;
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
