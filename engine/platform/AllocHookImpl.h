/*
 * Puts counting wrappers around heap allocation and raises AllocCounter's active flag during
 * static initialization. One of two routes is chosen at compile time: hooks registered with
 * AddressSanitizer, or definitions of the malloc family that count and then call glibc. The
 * operator new forms sit on top of either route, so one such call raises the new count once and
 * the total through the malloc or aligned_alloc beneath it. Releasing memory is not counted.
 */
#pragma once
// The counting allocation hooks. Include it in exactly one .cpp of a binary that wants AllocCounter to
// count (the tests and the benchmarks); the game does not. The whole malloc family is counted, so what
// libraries allocate (Box2D's tree and buffers, SDL, the C library) counts as well as operator new, which
// allocates through malloc. Under AddressSanitizer malloc belongs to the sanitizer: its allocation hook
// counts instead.
#include <cerrno>
#include <cstdlib>
#include <new>

#include "engine/platform/AllocCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_ALLOC_HOOK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested #if because a compiler without __has_feature could not parse the call in the
// outer condition.
#define RUNNER_ALLOC_HOOK_ASAN 1
#endif
#endif

#if defined(RUNNER_ALLOC_HOOK_ASAN)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace eng::alloc_hook {
inline void OnMalloc(const volatile void*, std::size_t) {
    AllocCounter::Increment();
}
inline void OnFree(const volatile void*) {}  // the sanitizer takes both hooks or neither
struct Install {
    Install() {
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        AllocCounter::MarkActive();
    }
};
// Its constructor installs the hooks during static initialization, so allocations made before that
// are not counted.
inline Install install;
}  // namespace eng::alloc_hook

#else

#include <malloc.h>
#include <unistd.h>

// glibc's own allocator, which the replacements below count calls into.
extern "C" {
// Calling these names instead of malloc keeps the replacements from calling themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

extern "C" {
void* malloc(std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_calloc(count, size);
}
// Counts one per call, even when the block is resized in place.
void* realloc(void* p, std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    // The alignment must be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
    // refused, while 32 & 31 is 0. A refused call is not counted.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    eng::AllocCounter::Increment();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    eng::AllocCounter::Increment();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}
// One release fits all the forms above, since each takes its block from glibc's allocator.
void free(void* p) noexcept {
    __libc_free(p);
}
}

namespace eng::alloc_hook {
struct Activate {
    Activate() { AllocCounter::MarkActive(); }
};
// Only raises the flag; the replacements count from the first call, even before this constructor
// runs.
inline Activate activate;
}  // namespace eng::alloc_hook

#endif

namespace eng::alloc_hook {

// operator new takes its memory from malloc, which counts it; it is also counted by itself.
inline void* Allocate(std::size_t size) {
    AllocCounter::IncrementNew();
    // malloc(0) may return null, which the loop below would take for running out of memory.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free memory, so malloc is tried again; each try raises the total count,
        // but the new count rose only once.
        handler();
    }
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    AllocCounter::IncrementNew();
    auto a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc is given a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 *
    // 16 = 32. Size 0 rounds to 0 and is raised to one full unit.
    std::size_t rounded = (size + a - 1) / a * a;
    if (rounded == 0) rounded = a;
    for (;;) {
        if (void* p = std::aligned_alloc(a, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace eng::alloc_hook
void* operator new(std::size_t size) {
    return eng::alloc_hook::Allocate(size);
}
void* operator new[](std::size_t size) {
    return eng::alloc_hook::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // A new handler may throw too, and nothing may leave a noexcept function, so both failures
    // become null.
    try {
        return eng::alloc_hook::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return eng::alloc_hook::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return eng::alloc_hook::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return eng::alloc_hook::AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return eng::alloc_hook::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return eng::alloc_hook::AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

// The delete forms ignore size and alignment, because free takes blocks from malloc and
// aligned_alloc alike; null does nothing.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
