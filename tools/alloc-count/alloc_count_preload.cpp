// A preload library that counts, from outside the program, the heap allocations the main thread makes
// from a given frame to the end of the run, and writes a backtrace of each so its source can be found.
//
// Frames are told apart without anything the program counts itself: the game's loop reads the main
// thread's CPU clock (clock_gettime with CLOCK_THREAD_CPUTIME_ID) once as a frame's work begins and once
// as it ends, and nothing else on that thread reads that clock. So after 2N such reads frame N is next;
// the window opens there and closes at the last frame's end (the last even read), which leaves out what
// the program does once its frames are over. tools/alloc-count.sh checks the frames seen here against the
// frames the run reports, so a change to the loop that broke this shows as a mismatch, never as a
// silently wrong window.
//
// Counted: malloc, calloc, realloc, reallocarray, memalign, aligned_alloc, posix_memalign, valloc,
// pvalloc and every operator new, each once (operator new here takes glibc's memory directly).
//
// Environment:
//   ALLOC_COUNT_OUT          the report file, appended to (required; nothing is counted without it)
//   ALLOC_COUNT_FROM_FRAME   the first frame of the window, from 0 (default 600)
//   ALLOC_COUNT_TRACES       at most this many backtraces are written (default 100)
//   ALLOC_COUNT_RENAME       a file name: renames onto it (from any thread) are counted inside the window
//                            and from the window's start to the exit, so a caller can tell that a save
//                            was written. A headless run can outpace the disk: a save asked for inside
//                            the window may land after its last frame, and the exit waits for it.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}

namespace {

enum Kind {
    kMalloc,
    kCalloc,
    kRealloc,
    kReallocArray,
    kMemalign,
    kAlignedAlloc,
    kPosixMemalign,
    kValloc,
    kPvalloc,
    kNew,
    kKinds
};
const char* const kKindNames[kKinds] = {"malloc",   "calloc",        "realloc",        "reallocarray",
                                        "memalign", "aligned_alloc", "posix_memalign", "valloc",
                                        "pvalloc",  "operator_new"};

constexpr int kMaxDepth = 32;

// Set up by the constructor; until then (and without ALLOC_COUNT_OUT) nothing counts.
bool enabled = false;
char reportPath[4096] = "";
int reportFd = -1;
uint64_t windowRead = 2 * 600;  // the CPU-clock read after which the window is open
uint64_t maxTraces = 100;
char renameName[256] = "";
using ClockFn = int (*)(clockid_t, timespec*);
using RenameFn = int (*)(const char*, const char*);
ClockFn realClock = nullptr;
RenameFn realRename = nullptr;

// Written by the main thread only; the save's writer reads it to say when it renamed.
std::atomic<uint64_t> clockReads{0};
uint64_t counts[kKinds] = {};
uint64_t countsAtFrameEnd[kKinds] = {};
uint64_t traces = 0;
uint64_t allAllocations = 0;  // the whole run, a check that the hooks are reached at all

// Any thread.
std::atomic<bool> windowOpen{false};
std::atomic<uint64_t> otherThreads{0};
uint64_t otherThreadsAtFrameEnd = 0;
std::atomic<uint64_t> renames{0};
uint64_t renamesAtFrameEnd = 0;
// The main thread's place at each rename (of the whole run), for the report.
constexpr int kMaxRenames = 64;
std::atomic<int> renamesSeen{0};
uint64_t renameReads[kMaxRenames];

// Initial-exec: looking these up must not allocate.
__attribute__((tls_model("initial-exec"))) thread_local int mainThread = -1;
__attribute__((tls_model("initial-exec"))) thread_local bool inHook = false;

bool OnMainThread() {
    if (mainThread < 0) mainThread = syscall(SYS_gettid) == getpid() ? 1 : 0;
    return mainThread == 1;
}

// Opened at the first line written, so a process that writes nothing (a helper started with the same
// environment, such as timeout(1) around the program) leaves the report alone.
void Write(const char* text) {
    if (reportFd < 0 && reportPath[0] != '\0')
        reportFd = open(reportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (reportFd < 0) return;
    size_t left = strlen(text);
    while (left > 0) {
        ssize_t n = write(reportFd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// A decimal without the C library's formatting, which may allocate.
void WriteNumber(uint64_t v) {
    char buf[24];
    char* p = buf + sizeof buf;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    Write(p);
}

// Where the main thread is: in frame F while its work is under way, or after it.
void WriteFrame(uint64_t reads) {
    // An odd number of reads: a frame's work is under way.
    Write(reads % 2 == 1 ? "in frame " : "after frame ");
    WriteNumber((reads - 1) / 2);
}

void Trace(Kind kind, size_t size) {
    Write("allocation ");
    WriteNumber(traces);
    Write(": ");
    Write(kKindNames[kind]);
    Write(" of ");
    WriteNumber(size);
    Write(" bytes ");
    WriteFrame(clockReads.load(std::memory_order_relaxed));
    Write("\n");
    void* frames[kMaxDepth];
    int depth = backtrace(frames, kMaxDepth);
    // The first two are this function and Count.
    if (depth > 2) backtrace_symbols_fd(frames + 2, depth - 2, reportFd);
    Write("\n");
}

void Count(Kind kind, size_t size) {
    if (!enabled || inHook) return;
    inHook = true;
    if (OnMainThread()) {
        ++allAllocations;
        if (clockReads.load(std::memory_order_relaxed) >= windowRead) {
            ++counts[kind];
            if (traces < maxTraces) {
                Trace(kind, size);
                ++traces;
            }
        }
    } else if (windowOpen.load(std::memory_order_relaxed)) {
        otherThreads.fetch_add(1, std::memory_order_relaxed);
    }
    inHook = false;
}

void OnFrameClock() {
    const uint64_t reads = clockReads.load(std::memory_order_relaxed) + 1;
    clockReads.store(reads, std::memory_order_relaxed);
    if (reads == windowRead) windowOpen.store(true, std::memory_order_relaxed);
    if (reads % 2 == 0 && reads > windowRead) {  // a frame inside the window has ended
        memcpy(countsAtFrameEnd, counts, sizeof counts);
        otherThreadsAtFrameEnd = otherThreads.load(std::memory_order_relaxed);
        renamesAtFrameEnd = renames.load(std::memory_order_relaxed);
    }
}

uint64_t ReadNumber(const char* name, uint64_t fallback) {
    const char* v = getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    unsigned long long n = strtoull(v, &end, 10);
    return *end == '\0' ? n : fallback;
}

__attribute__((constructor)) void Start() {
    const char* out = getenv("ALLOC_COUNT_OUT");
    if (!out || !*out || strlen(out) >= sizeof reportPath) return;
    memcpy(reportPath, out, strlen(out) + 1);
    windowRead = 2 * ReadNumber("ALLOC_COUNT_FROM_FRAME", 600);
    windowOpen.store(windowRead == 0, std::memory_order_relaxed);
    maxTraces = ReadNumber("ALLOC_COUNT_TRACES", 100);
    if (const char* name = getenv("ALLOC_COUNT_RENAME")) snprintf(renameName, sizeof renameName, "%s", name);
    realClock = reinterpret_cast<ClockFn>(dlsym(RTLD_NEXT, "clock_gettime"));
    realRename = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    // The first backtrace loads the unwinder, which allocates: done here, before anything counts.
    void* frames[4];
    backtrace(frames, 4);
    // Another definition of malloc ahead of this one (a program that replaces it) would hide its calls.
    void* found = dlsym(RTLD_DEFAULT, "malloc");
    if (found != reinterpret_cast<void*>(&malloc)) {
        Write("alloc-count: malloc is not this library's, so its calls cannot be counted\n");
        return;
    }
    // A child forked from the program is not the program: it counts nothing and writes nothing.
    pthread_atfork(nullptr, nullptr, [] { enabled = false; });
    enabled = true;
}

__attribute__((destructor)) void Stop() {
    // Only a process with a frame loop has frames to report on.
    if (enabled && clockReads.load(std::memory_order_relaxed) > 0) {
        // The counts at the last frame's end: after it the program is shutting down.
        uint64_t total = 0;
        for (uint64_t c : countsAtFrameEnd) total += c;
        Write("alloc-count: frames=");
        WriteNumber(clockReads.load(std::memory_order_relaxed) / 2);
        Write(" from_frame=");
        WriteNumber(windowRead / 2);
        Write(" main_thread_allocations=");
        WriteNumber(total);
        for (int k = 0; k < kKinds; ++k) {
            Write(" ");
            Write(kKindNames[k]);
            Write("=");
            WriteNumber(countsAtFrameEnd[k]);
        }
        Write(" other_thread_allocations=");
        WriteNumber(otherThreadsAtFrameEnd);
        Write(" renames=");
        WriteNumber(renamesAtFrameEnd);
        Write(" renames_by_exit=");
        WriteNumber(renames.load(std::memory_order_relaxed));
        Write(" hooked_main_thread_allocations=");
        WriteNumber(allAllocations);
        Write("\n");
        const int seen = renamesSeen.load(std::memory_order_relaxed);
        for (int i = 0; i < seen && i < kMaxRenames; ++i) {
            Write("renamed onto ");
            Write(renameName);
            Write(" ");
            WriteFrame(renameReads[i]);
            Write("\n");
        }
    }
    enabled = false;
    if (reportFd >= 0) close(reportFd);
    reportFd = -1;
}

void* NewMemory(size_t size) {
    Count(kNew, size);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = __libc_malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* NewAligned(size_t size, std::align_val_t align) {
    Count(kNew, size);
    size_t a = static_cast<size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = __libc_memalign(a, size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept {
    Count(kMalloc, size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    Count(kCalloc, count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    Count(kRealloc, size);
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, size_t count, size_t size) noexcept {
    size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    Count(kReallocArray, bytes);
    return __libc_realloc(p, bytes);
}
void* memalign(size_t align, size_t size) noexcept {
    Count(kMemalign, size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) noexcept {
    Count(kAlignedAlloc, size);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) noexcept {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Count(kPosixMemalign, size);
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) noexcept {
    Count(kValloc, size);
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}
void* pvalloc(size_t size) noexcept {
    Count(kPvalloc, size);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return __libc_memalign(page, (size + page - 1) / page * page);
}
void free(void* p) noexcept {
    __libc_free(p);
}

int clock_gettime(clockid_t clock, timespec* t) noexcept {
    if (clock == CLOCK_THREAD_CPUTIME_ID && enabled && OnMainThread()) OnFrameClock();
    if (realClock) return realClock(clock, t);
    return static_cast<int>(syscall(SYS_clock_gettime, clock, t));
}

int rename(const char* from, const char* to) noexcept {
    if (renameName[0] != '\0' && enabled && to) {
        const char* base = strrchr(to, '/');
        base = base ? base + 1 : to;
        if (strcmp(base, renameName) == 0) {
            if (windowOpen.load(std::memory_order_relaxed)) renames.fetch_add(1, std::memory_order_relaxed);
            const int slot = renamesSeen.fetch_add(1, std::memory_order_relaxed);
            if (slot < kMaxRenames) renameReads[slot] = clockReads.load(std::memory_order_relaxed);
        }
    }
    if (realRename) return realRename(from, to);
    return static_cast<int>(syscall(SYS_rename, from, to));
}

}  // extern "C"

void* operator new(size_t size) {
    return NewMemory(size);
}
void* operator new[](size_t size) {
    return NewMemory(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return NewMemory(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return NewMemory(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t align) {
    return NewAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
    return NewAligned(size, align);
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return NewAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return NewAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
