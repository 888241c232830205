/*
 * Keeps a list of changed transforms, each marked by its own listed_ flag so that it is entered
 * once.
 */
#include "engine/core/ChangedTransforms.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace eng {

void ChangedTransforms::SetTracking(bool on) {
    tracking_ = on;
    if (!on) Clear();
}

void ChangedTransforms::Grow() {
    items_.resize(items_.size() * 2);
}

void ChangedTransforms::Forget(Transform& t) {
    if (!t.listed_) return;
    t.listed_ = false;
    auto end = items_.begin() + static_cast<long>(count_);
    auto it = std::find(items_.begin(), end, &t);
    // The last entry fills the gap, so order is lost: forgetting A in A, B, C leaves C, B.
    if (it != end) *it = items_[--count_];
}

void ChangedTransforms::Clear() {
    for (size_t i = 0; i < count_; ++i) items_[i]->listed_ = false;
    count_ = 0;
}

}  // namespace eng
