/*
 * Keeps a list of camera pointers without duplicates; removing one that is not listed changes
 * nothing.
 */
#include "engine/render/CameraRegistry.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace eng {

void CameraRegistry::Add(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void CameraRegistry::Remove(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void CameraRegistry::OnComponentDestroyed(Component* component) {
    // Casts the listed cameras up to Component, so the dying component is never cast down to
    // Camera.
    auto same = [component](Camera* c) { return static_cast<Component*>(c) == component; };
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), same), cameras_.end());
}

}  // namespace eng
