#pragma once
#include <vector>

#include "engine/core/Transform.h"

namespace eng {

// Transforms that changed (moved, turned, scaled, re-parented, or their object's layer) since the
// physics sync last took them. Kept only while a reader tracks them, so a scene without physics
// records nothing. Each transform is listed once until the reader clears the list.
class ChangedTransforms {
public:
    // The slots are made at start-up; a note within them only stores a pointer.
    ChangedTransforms() : items_(1024) {}

    void SetTracking(bool on);
    bool tracking() const { return tracking_; }

    // Inline: a moved transform notes itself on nearly every frame.
    void Note(Transform& t) {
        if (!tracking_ || t.listed_) return;
        t.listed_ = true;
        if (count_ == items_.size()) [[unlikely]]
            Grow();
        items_[count_++] = &t;
    }
    // A listed transform that goes away (its object destroyed or moved to another scene).
    void Forget(Transform& t);

    size_t size() const { return count_; }
    Transform* operator[](size_t i) const { return items_[i]; }
    void Clear();

private:
    [[gnu::noinline]] void Grow();  // rare: kept out of the note itself
    std::vector<Transform*> items_;
    size_t count_ = 0;
    bool tracking_ = false;
};

}  // namespace eng
