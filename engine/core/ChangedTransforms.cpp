#include "engine/core/ChangedTransforms.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace eng {

void ChangedTransforms::SetTracking(bool on) {
    tracking_ = on;
    if (!on) Clear();
}

void ChangedTransforms::Note(Transform& t) {
    if (!tracking_ || t.listed_) return;
    t.listed_ = true;
    items_.push_back(&t);
}

void ChangedTransforms::Forget(Transform& t) {
    if (!t.listed_) return;
    t.listed_ = false;
    auto it = std::find(items_.begin(), items_.end(), &t);
    if (it != items_.end()) {
        *it = items_.back();
        items_.pop_back();
    }
}

void ChangedTransforms::Clear() {
    for (Transform* t : items_) t->listed_ = false;
    items_.clear();
}

}  // namespace eng
