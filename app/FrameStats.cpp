/*
 * Times each frame between BeginFrame and EndFrame and counts it in a histogram, from which
 * percentiles are read by walking up the buckets. The two calls must come in pairs on one thread,
 * since the CPU clock is that of the calling thread.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace app {

namespace {

int64_t Nanos(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

uint32_t Micros(int64_t nanos) {
    // Fractions of a microsecond are dropped, and the range is clamped so that the narrowing
    // cannot wrap.
    return static_cast<uint32_t>(std::clamp<int64_t>(nanos / 1000, 0, UINT32_MAX));
}

}  // namespace

// The extra bucket takes the overlong frames; the trailing () sets the counts to zero.
FrameStats::FrameStats() : counts_(new uint32_t[kHistogramMicros + 1]()) {}

void FrameStats::BeginFrame() {
    wallStart_ = Nanos(CLOCK_MONOTONIC);
    cpuStart_ = Nanos(CLOCK_THREAD_CPUTIME_ID);
}

void FrameStats::EndFrame() {
    // The CPU clock is read first here and last in BeginFrame, so its span lies inside the wall
    // clock's.
    const uint32_t cpu = Micros(Nanos(CLOCK_THREAD_CPUTIME_ID) - cpuStart_);
    const uint32_t wall = Micros(Nanos(CLOCK_MONOTONIC) - wallStart_);
    ++counts_[std::min(wall, kHistogramMicros)];
    // The index test lets a first frame of 0 microseconds count. On a tie the earlier frame stays
    // the longest.
    if (maxIndex_ < 0 || wall > maxMicros_) {
        maxMicros_ = wall;
        maxIndex_ = frames_;
    }
    maxCpuMicros_ = std::max(maxCpuMicros_, cpu);
    ++frames_;
}

// The nearest rank: the smallest time that at least this fraction of the frames took no longer than.
uint32_t FrameStats::PercentileMicros(double fraction) const {
    if (frames_ == 0) return 0;
    // For frames of 10, 10, 20, 30 and 40 microseconds, fraction 0.5 gives rank 3; the count
    // reaches 2 at 10 and 3 at 20, so 20 is returned. Fraction 0 still asks for rank 1.
    const auto rank =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(frames_))));
    int64_t seen = 0;
    for (uint32_t us = 0; us < kHistogramMicros; ++us) {
        seen += counts_[us];
        if (seen >= rank) return us;
    }
    return maxMicros_;
}

}  // namespace app
