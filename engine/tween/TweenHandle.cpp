/*
 * Implements the caller's side of a running tween. Each call looks its record up again by scene,
 * index and generation, and does nothing if the tween has ended or the slot has a new user. No
 * record pointer is kept between calls, so the pool may resize while handles exist.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"

namespace eng {

namespace {

TweenService* ServiceOf(Scene* scene) {
    return scene ? scene->FindService<TweenService>() : nullptr;
}

TweenService::Record* RecordOf(Scene* scene, uint32_t index, uint32_t generation) {
    TweenService* pool = ServiceOf(scene);
    return pool ? pool->Find(index, generation) : nullptr;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetEase(const Curve& curve) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) {
        r->ease = Ease::Curve;
        // Only the address is stored, so the curve must outlive the tween.
        r->curve = &curve;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) {
        // Any negative count becomes -1, the endless marker, and 0 becomes a single cycle.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool real) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->realTime = real;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    // Ignored once the start value has been read, since a delay set then would halt the tween in
    // mid-motion.
    if (r && !r->started) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Pause() {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->paused = true;
}

void TweenHandle::Play() {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->paused = false;
}

void TweenHandle::TogglePause() {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    if (r) r->paused = !r->paused;
}

void TweenHandle::Kill(bool complete) {
    TweenService::Record* r = RecordOf(scene_, index_, generation_);
    // The lookup just succeeded, so the service exists and the slot still belongs to this handle.
    if (r) ServiceOf(scene_)->Kill(index_, complete);
}

bool TweenHandle::IsActive() const {
    return RecordOf(scene_, index_, generation_) != nullptr;
}

// True also for a tween still waiting out its delay.
bool TweenHandle::IsPlaying() const {
    const TweenService::Record* r = RecordOf(scene_, index_, generation_);
    return r && !r->paused;
}

}  // namespace eng
