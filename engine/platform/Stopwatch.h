#pragma once
#include <chrono>

namespace eng {

// Real elapsed time on the monotonic clock (never jumps with the wall clock). Starts running.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    Stopwatch() : start_(Clock::now()) {}
    void Restart() { start_ = Clock::now(); }
    double ElapsedSeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    // Seconds since the last lap (or the start), and a new lap begins.
    double Lap() {
        auto now = Clock::now();
        double s = std::chrono::duration<double>(now - start_).count();
        start_ = now;
        return s;
    }

private:
    Clock::time_point start_;
};

}  // namespace eng
