// A stand-in for the game's loop, for testing the preloaded counter: ten frames, each between two reads
// of the thread's CPU clock, with allocations placed before, inside and after the window the test asks
// for (frames 5 to 9), on the main thread and on another.
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

void* volatile sink;  // kept, so no allocation is optimised away
std::atomic<int> step{0};

void ReadFrameClock() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
}

}  // namespace

int main() {
    // Started before the window: starting a thread allocates on the main thread.
    std::thread other([] {
        while (step.load() != 1) std::this_thread::yield();
        sink = std::malloc(32);
        step.store(2);
    });
    for (int frame = 0; frame < 10; ++frame) {
        ReadFrameClock();
        if (frame == 2) sink = std::malloc(16);  // before the window
        if (frame == 7) sink = std::malloc(24);
        if (frame == 8) {
            sink = new int(8);  // operator new, counted once
            step.store(1);
            while (step.load() != 2) std::this_thread::yield();
        }
        ReadFrameClock();
        if (frame == 5) sink = std::calloc(1, 40);  // between frames 5 and 6
    }
    sink = std::malloc(48);  // the program's end, after the last frame
    other.join();
    return 0;
}
