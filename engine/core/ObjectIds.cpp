#include "engine/core/ObjectIds.h"

#include <cstdlib>
#include <new>

#include "engine/core/Assert.h"

namespace eng {

namespace {
// Enough for a loaded run with its pools: growing the table is the only allocation ids make.
constexpr uint32_t kInitialSlots = 8192;
}  // namespace

ObjectId ObjectIds::Take(void* holder, Kind kind) {
    uint32_t index;
    if (freeHead_ != kNoSlot) {
        index = freeHead_;
        ENG_ASSERT(slots_[index].kind == Kind::Free && !slots_[index].holder,
                   "a slot in use on the free list");
        freeHead_ = slots_[index].nextFree;
    } else {
        if (size_ == capacity_) {
            uint32_t grown = capacity_ ? capacity_ * 2 : kInitialSlots;
            void* moved = std::realloc(slots_, sizeof(Slot) * grown);
            if (!moved) throw std::bad_alloc();
            slots_ = static_cast<Slot*>(moved);
            capacity_ = grown;
        }
        index = size_++;
        slots_[index] = {nullptr, 1, 0, kNoSlot, Kind::Free};
    }
    Slot& s = slots_[index];
    ENG_ASSERT(holder && s.generation != 0);
    s.holder = holder;
    s.kind = kind;
    ++live_;
    return {index, s.generation};
}

void ObjectIds::Release(ObjectId id) {
    // Each holder gives its id back once, from its destructor.
    ENG_ASSERT(Alive(id), "an id released twice or never handed out");
    if (!Alive(id)) return;
    Slot& s = slots_[id.slot];
    s.holder = nullptr;
    s.kind = Kind::Free;
    // Skip 0 when the generation wraps: 0 means no one.
    s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
    s.nextFree = freeHead_;
    freeHead_ = id.slot;
    --live_;
}

bool ObjectIds::FirstReportOfDead(ObjectId id) {
    if (!id || id.slot >= size_ || Alive(id)) return false;
    Slot& s = slots_[id.slot];
    if (s.reported == id.generation) return false;
    s.reported = id.generation;
    return true;
}

}  // namespace eng
