#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/sequence/CustomWait.h"

namespace eng {

class Component;
class SequenceScheduler;

// What a suspended sequence waits for.
enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Custom, Child };

struct SequenceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no sequence
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// A timed sequence: a coroutine that returns Sequence. Started through Component::StartSequence;
// its first step runs at once. Frames come from a pool, so starting one allocates nothing in steady state.
class Sequence {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0;
        int64_t readyFrame = 0;
        CustomWait* custom = nullptr;
        SequenceHandle child;
        bool done = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a sequence inside another runs it as a child; the parent goes on when it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Seconds of scaled game time: does not advance while the time scale is 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Seconds of real time: runs on while the game is paused.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Polls `wait` once per frame until it stops asking to keep waiting.
struct WaitFor {
    CustomWait& wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits until the predicate is true (checked once per frame, first in the frame after the wait began).
template <class F>
struct WaitUntil final : CustomWait {
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    F pred;
    bool KeepWaiting() override { return !pred(); }
    bool await_ready() noexcept { return pred(); }
    void await_suspend(Sequence::Handle h) noexcept { WaitFor{*this}.await_suspend(h); }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Coroutine frame pool statistics (for tests and benchmarks).
struct SequencePoolStats {
    size_t blocksInUse = 0;
    size_t blocksTotal = 0;
    size_t oversized = 0;  // frames too big for the pool, taken from the heap
};
SequencePoolStats GetSequencePoolStats();

}  // namespace eng
