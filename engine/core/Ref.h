#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectId.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Transform.h"

namespace eng {

// A checked reference to a GameObject, an object's Transform or a Component of type T: it resolves to
// the target while the target lives and to null once it is destroyed, even after its slot is reused.
// Resolving is an index and a compare; a Ref allocates nothing. It reads like the pointer it replaces:
//   Ref<GameObject> target = player;  if (GameObject* t = target) t->SetActive(false);
// T may be incomplete where the Ref is declared; it must be complete where the Ref is used.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                 // NOLINT: a Ref stands where a pointer stood
    Ref(T* target) : id_(IdOf(target)) {}  // NOLINT
    operator T*() const { return Get(); }  // NOLINT: null once the target is gone
    T* operator->() const { return Get(); }

    T* Get() const {
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
            return ObjectIds::Object(id_);
        } else if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
            GameObject* o = ObjectIds::Object(id_);
            return o ? &o->transform() : nullptr;
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "Ref<T> names a GameObject, a Transform or a Component");
            return static_cast<T*>(ObjectIds::ComponentOf(id_));
        }
    }

    // Set to a target that is now destroyed (not merely empty).
    bool Dangling() const { return id_ && !ObjectIds::Alive(id_); }
    bool Empty() const { return !id_; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    static ObjectId IdOf(T* target) {
        if (!target) return {};
        if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>)
            return target->gameObject() ? target->gameObject()->id() : ObjectId{};
        else
            return target->id();
    }
    ObjectId id_;
};

}  // namespace eng
