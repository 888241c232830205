#pragma once
#include <atomic>
#include <cstdint>

namespace eng {

// Counts heap allocations: every call into the malloc family (operator new allocates through it), on
// every thread and on each thread by itself. The counting hooks live only in the test and benchmark
// binaries (AllocHook.cpp there, from AllocHookImpl.h); in the game itself nothing counts and the counts
// stay 0.
class AllocCounter {
public:
    static uint64_t Count() { return count_.load(std::memory_order_relaxed); }
    // Those made by the calling thread only, for code that shares the process with worker threads.
    static uint64_t ThreadCount() { return threadCount_; }
    // Those made through operator new alone: what C++ code allocates, without what C libraries do with
    // malloc (SDL's software renderer makes scratch surfaces for scaled, tinted copies every frame).
    static uint64_t NewCount() { return newCount_.load(std::memory_order_relaxed); }
    // True when the counting hook is linked into this binary.
    static bool Active() { return active_.load(std::memory_order_relaxed); }

    // The hook only.
    static void Increment() {
        count_.fetch_add(1, std::memory_order_relaxed);
        ++threadCount_;
    }
    static void IncrementNew() { newCount_.fetch_add(1, std::memory_order_relaxed); }
    static void MarkActive() { active_.store(true, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> count_{0};
    static inline std::atomic<uint64_t> newCount_{0};
    static inline std::atomic<bool> active_{false};
    static inline thread_local uint64_t threadCount_ = 0;
};

// Allocations made while it is alive.
class AllocScope {
public:
    AllocScope() : start_(AllocCounter::Count()) {}
    uint64_t Count() const { return AllocCounter::Count() - start_; }

private:
    uint64_t start_;
};

}  // namespace eng
