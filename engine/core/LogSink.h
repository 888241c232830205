#pragma once
#include <string_view>

namespace eng {

enum class LogLevel { Plain, Error };

// Where the log's lines go besides the console (a file). Written from the thread that logs; a sink that
// does slow work hands it on.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

}  // namespace eng
