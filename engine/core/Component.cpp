/*
 * Connects a component to the scene of its object, which runs its sequences and delayed calls.
 * enabled_ holds the component's own setting, while enabledState_ tells whether it is live in the
 * scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Scene.h"

namespace eng {

Component::Component() : id_(ObjectIds::Acquire(this)) {}

Component::~Component() {
    ObjectIds::Release(id_);
}

Scene* Component::scene() const {
    return gameObject_ ? gameObject_->scene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene* s = scene();
    // With no scene or an inactive object only the setting changes; GameObject reads it when the
    // object becomes active.
    if (!s || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enabledState_) {
        // Set before the hook runs, so a hook that calls SetEnabled again finds the state already
        // up to date.
        enabledState_ = true;
        s->ComponentEnabled(this);
        OnEnable();
    } else if (!enabled && enabledState_) {
        enabledState_ = false;
        s->ComponentDisabled(this);
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    Scene* s = scene();
    // The scene is tested first because gameObject_ may be null without one.
    if (!s || !enabled_ || !gameObject_->activeInHierarchy()) {
        // Only a component on an active object can run a sequence; the frame is released.
        Log::Error(std::string("ERROR: ") + TypeName() + " cannot start a sequence while inactive");
        return {};
    }
    return s->sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    if (Scene* s = scene()) s->sequences().Stop(handle);
    // The caller's handle is emptied even when there is no scene to stop it in.
    handle = {};
}

void Component::StopAllSequences() {
    if (Scene* s = scene()) s->sequences().StopAll(this);
}

void Component::Invoke(std::string_view operation, float delay) {
    if (Scene* s = scene()) s->ScheduleInvoke(this, operation, delay);
}

void Component::CancelInvoke() {
    if (Scene* s = scene()) s->CancelInvokes(this);
}

}  // namespace eng
