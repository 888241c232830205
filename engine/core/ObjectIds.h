#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/ObjectId.h"

namespace eng {

class GameObject;
class Component;

// The table every GameObject and Component takes its id from. It is engine-wide rather than per scene,
// so an id stays good for objects built outside any scene (template prototypes, objects still being
// loaded) and for objects moved between scenes. Only the frame thread creates and destroys objects, so
// it has no lock. Its storage is never freed: objects torn down at exit may still release their slots.
class ObjectIds {
public:
    enum class Kind : uint8_t { Free, Object, Component };

    static ObjectId Acquire(GameObject* object) { return Take(object, Kind::Object); }
    static ObjectId Acquire(Component* component) { return Take(component, Kind::Component); }
    static void Release(ObjectId id);

    // The holder of `id`, or null once it is gone: an index and a compare.
    static GameObject* Object(ObjectId id) { return static_cast<GameObject*>(Find(id, Kind::Object)); }
    static Component* ComponentOf(ObjectId id) { return static_cast<Component*>(Find(id, Kind::Component)); }
    static bool Alive(ObjectId id) { return id.slot < size_ && slots_[id.slot].generation == id.generation; }

    // True the first time a given dead id is reported (by any caller), false afterwards: calls that meet
    // a destroyed target log once, however often they run.
    static bool FirstReportOfDead(ObjectId id);

    // Slots in use (tests and benchmarks).
    static size_t LiveCount() { return live_; }

private:
    struct Slot {
        void* holder;
        uint32_t generation;  // of the current holder; of the next one while the slot is free
        uint32_t reported;    // the last dead generation of this slot that was reported
        uint32_t nextFree;
        Kind kind;
    };
    static ObjectId Take(void* holder, Kind kind);
    static void* Find(ObjectId id, Kind kind) {
        if (id.slot >= size_) return nullptr;
        const Slot& s = slots_[id.slot];
        if (s.generation != id.generation) return nullptr;
        // An id read as the other kind is a caller's bug, not a dead target.
        ENG_ASSERT(s.kind == kind, "an object's id read as a component's, or the other way round");
        (void)kind;
        return s.holder;
    }

    static constexpr uint32_t kNoSlot = UINT32_MAX;
    static inline constinit Slot* slots_ = nullptr;
    static inline constinit uint32_t size_ = 0;
    static inline constinit uint32_t capacity_ = 0;
    static inline constinit uint32_t freeHead_ = kNoSlot;
    static inline constinit size_t live_ = 0;
};

}  // namespace eng
