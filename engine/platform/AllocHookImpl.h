#pragma once
// The counting replacement of the global operator new and delete. Include it in exactly one .cpp of a
// binary that wants AllocCounter to count (the tests and the benchmarks); the game does not.
#include <cstdlib>
#include <new>

#include "engine/platform/AllocCounter.h"

namespace eng::alloc_hook {

inline void* Allocate(std::size_t size) {
    AllocCounter::Increment();
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    AllocCounter::Increment();
    auto a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    std::size_t rounded = (size + a - 1) / a * a;
    if (rounded == 0) rounded = a;
    for (;;) {
        if (void* p = std::aligned_alloc(a, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

struct Activate {
    Activate() { AllocCounter::MarkActive(); }
};
inline Activate activate;

}  // namespace eng::alloc_hook

void* operator new(std::size_t size) {
    return eng::alloc_hook::Allocate(size);
}
void* operator new[](std::size_t size) {
    return eng::alloc_hook::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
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
