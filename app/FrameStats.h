#pragma once
#include <cstdint>
#include <memory>

namespace app {

// The time each frame's work takes on the game thread, by the wall clock (time blocked in I/O counts)
// and by the thread's CPU clock. Frames are counted into a histogram of whole microseconds made at
// start-up, so recording a frame never allocates; the median and the 99th percentile are exact up to
// kHistogramMicros, and beyond it they read as the longest frame.
class FrameStats {
public:
    static constexpr uint32_t kHistogramMicros = 50'000;

    FrameStats();

    // Around one frame's work.
    void BeginFrame();
    void EndFrame();

    int64_t frames() const { return frames_; }
    uint32_t PercentileMicros(double fraction) const;
    uint32_t maxMicros() const { return maxMicros_; }
    uint32_t maxCpuMicros() const { return maxCpuMicros_; }
    // The frame of the longest one, counted from 0 (-1 before any).
    int64_t maxIndex() const { return maxIndex_; }

private:
    std::unique_ptr<uint32_t[]>
        counts_;  // frames per whole microsecond; the last one: kHistogramMicros or more
    int64_t frames_ = 0;
    int64_t wallStart_ = 0;
    int64_t cpuStart_ = 0;
    uint32_t maxMicros_ = 0;
    uint32_t maxCpuMicros_ = 0;
    int64_t maxIndex_ = -1;
};

}  // namespace app
