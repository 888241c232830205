/*
 * Owns a scene's tweens in a fixed pool of records and moves them on each update. Start takes a
 * free record; UpdateTweens passes the time step to Advance, which waits out the delay, reads the
 * start value in Begin, counts cycles and writes values through Apply or ApplyEnd. Getters,
 * setters and completion callbacks are foreign code that may start or kill tweens in the middle of
 * this. Therefore records freed during a walk are set aside until the walk ends, and `live` is
 * checked again after such calls.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace eng {

TweenService::TweenService(Scene& scene) : scene_(scene) {
    records_.resize(kDefaultCapacity);
    RebuildFreeList();
}

TweenService::~TweenService() = default;

void TweenService::RebuildFreeList() {
    free_.clear();
    free_.reserve(records_.size());
    pendingFree_.reserve(records_.size());
    // Filled from the top down so that back() is the lowest free index. Low slots are used first,
    // which keeps highWater_, and with it each walk over the pool, short.
    for (size_t i = records_.size(); i-- > 0;)
        if (!records_[i].live) free_.push_back(static_cast<uint32_t>(i));
}

TweenService::Record* TweenService::Start(Kind kind, GameObject* owner, float duration, uint32_t& index) {
    if (free_.empty()) {
        if (!fullReported_) {
            Log::Error("ERROR: Tween capacity of " + std::to_string(records_.size()) +
                       " reached; further tweens are not started until one ends.");
            // One log line per time the pool fills up; Release clears the flag when a record comes
            // free.
            fullReported_ = true;
        }
        return nullptr;
    }
    index = free_.back();
    free_.pop_back();
    Record& r = records_[index];
    ENG_ASSERT(!r.live, "a live tween record on the free list");
    // Wipes everything the previous tween left in the slot, including its loops, pause state and
    // target pointers.
    r = Record{};
    r.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;  // 0 is the empty handle's
    // Serials only grow, which lets a walk tell the tweens that existed when it began from those
    // started during it.
    r.serial = nextSerial_++;
    r.live = true;
    r.kind = kind;
    r.owner = owner;
    r.duration = duration > 0 ? duration : 0;
    highWater_ = std::max(highWater_, index + 1);
    ++live_;
    return &r;
}

TweenService::Record* TweenService::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}

const TweenService::Record* TweenService::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenService*>(this)->Find(index, generation);
}

TweenHandle TweenService::HandleOf(uint32_t index) const {
    return TweenHandle(&scene_, index, records_[index].generation);
}

void TweenService::Release(uint32_t index) {
    ENG_ASSERT(index < records_.size());
    Record& r = records_[index];
    if (!r.live) return;
    // Both lists were sized to the pool at start: one more entry would mean a record freed twice.
    ENG_ASSERT(free_.size() + pendingFree_.size() < records_.size(), "more free tween records than the pool");
    // Cleared at once even during a walk, so handles go dead and loops skip the record although
    // its slot cannot be reused yet.
    r.live = false;
    --live_;
    fullReported_ = false;
    if (walking_ > 0) {
        // The walk may be inside one of this record's functions: keep them until it is over.
        pendingFree_.push_back(index);
        return;
    }
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getVec = nullptr;
    r.setVec = nullptr;
    r.onComplete = nullptr;
    free_.push_back(index);
}

void TweenService::Complete(uint32_t index) {
    Record& r = records_[index];
    // The callback is moved out and the record released first. Inside the callback the tween has
    // therefore already ended, and killing it again does nothing.
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    Release(index);
    if (callback) callback();
}

void TweenService::EndWalk() {
    // Walks nest, for example when a completion callback kills another tween during UpdateTweens.
    // Only the end of the outermost one may clear functions and hand slots back.
    if (--walking_ > 0) return;
    for (uint32_t i : pendingFree_) {
        Record& r = records_[i];
        r.getFloat = nullptr;
        r.setFloat = nullptr;
        r.getVec = nullptr;
        r.setVec = nullptr;
        r.onComplete = nullptr;
        free_.push_back(i);
    }
    pendingFree_.clear();
}

void TweenService::Kill(uint32_t index, bool complete) {
    // Even a single kill counts as a walk, because completing it may run a setter that kills the
    // same tween, and that setter must not be destroyed while it runs.
    Walk walk(*this);
    KillNow(index, complete);
}

void TweenService::KillNow(uint32_t index, bool complete) {
    if (index >= records_.size() || !records_[index].live) return;
    Record& r = records_[index];
    if (!complete) {
        Release(index);
        return;
    }
    r.delay = 0;
    // A tween still in its delay has no start value yet, but a shake and a yoyo with an even loop
    // count end on it, so it is read now.
    if (!r.started) Begin(r);
    // The getter called by Begin may have killed this tween, and so may the setter called by
    // ApplyEnd below.
    if (!r.live) return;
    ApplyEnd(r);
    if (r.live) Complete(index);
}

int TweenService::KillOwned(GameObject* owner, bool complete) {
    if (!owner) return 0;
    // Tweens that completion callbacks start for the same owner are not part of this kill.
    const uint64_t before = nextSerial_;
    int killed = 0;
    Walk walk(*this);
    for (uint32_t i = 0; i < highWater_; ++i) {
        Record& r = records_[i];
        if (!r.live || r.owner != owner || r.serial >= before) continue;
        KillNow(i, complete);
        ++killed;
    }
    return killed;
}

void TweenService::SetCapacity(int tweens, int sequences) {
    // Resizing may move the records, and a walk holds references into them.
    if (walking_ > 0) {
        Log::Error("ERROR: Tween capacity cannot change while tweens are being updated.");
        return;
    }
    if (tweens < 1) {
        Log::Error("ERROR: Tween capacity must be at least 1, not " + std::to_string(tweens) + ".");
        tweens = 1;
    }
    sequenceCapacity_ = sequences > 0 ? sequences : 0;
    // Never drop a running tween: the pool shrinks only down to the last live record.
    size_t size = std::max<size_t>(static_cast<size_t>(tweens), highWater_);
    while (size > static_cast<size_t>(tweens) && !records_[size - 1].live) --size;
    records_.resize(size);
    highWater_ = std::min<uint32_t>(highWater_, static_cast<uint32_t>(size));
    RebuildFreeList();
    fullReported_ = false;
}

void TweenService::UpdateTweens() {
    const float gameDt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    // Tweens started during this update have a serial at or above this and get their first step in
    // the next one.
    const uint64_t before = nextSerial_;
    {
        Walk walk(*this);
        for (uint32_t i = 0; i < highWater_; ++i) {
            Record& r = records_[i];
            if (!r.live || r.paused || r.serial >= before) continue;
            Advance(i, r.realTime ? realDt : gameDt);
        }
    }
    // Gives up the dead tail so that later walks are shorter. An enclosing walk, if there is one,
    // leaves this to a later update.
    if (walking_ == 0)
        while (highWater_ > 0 && !records_[highWater_ - 1].live) --highWater_;
}

// Ends tweens without calling their completion callback. It reads the transform of each live
// record, so it has to run while those transforms still exist.
void TweenService::OnObjectDestroyed(GameObject* object) {
    for (uint32_t i = 0; i < highWater_; ++i) {
        Record& r = records_[i];
        if (r.live && (r.owner == object || (r.transform && r.transform->gameObject() == object))) Release(i);
    }
}

void TweenService::OnComponentDestroyed(Component* component) {
    for (uint32_t i = 0; i < highWater_; ++i) {
        Record& r = records_[i];
        if (r.live && r.camera && static_cast<Component*>(r.camera) == component) Release(i);
    }
}

void TweenService::Advance(uint32_t index, float dt) {
    Record& r = records_[index];
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > 0) return;
        // The time left over after the delay goes into the tween: a delay of 0.1 s and a step of
        // 0.25 s leave 0.15 s.
        dt = -r.delay;
        r.delay = 0;
    }
    if (!r.started) {
        Begin(r);
        if (!r.live) return;
    }
    r.elapsed += dt;
    // A long step may cross several cycles. With duration 0.5, three loops and elapsed at 1.2, two
    // cycles are counted off and 0.2 s remain, so progress is 0.4. A duration of 0 always enters
    // the loop and returns from it, so the division at the end never sees 0.
    while (r.elapsed >= r.duration) {
        // A loop count of -1 never has a last cycle.
        const bool last = r.loops >= 0 && r.cycle + 1 >= std::max(1, r.loops);
        if (last) {
            ApplyEnd(r);
            if (r.live) Complete(index);
            return;
        }
        ++r.cycle;
        if (r.duration <= 0) {  // an endless loop of nothing: one cycle a frame
            r.elapsed = 0;
            ApplyEnd(r);
            return;
        }
        r.elapsed -= r.duration;
        // Each cycle of a shake sets out from rest again with a newly drawn first point.
        if (r.kind == Kind::ShakePosition || r.kind == Kind::ShakeScale) {
            r.segment = 0;
            r.segFrom = {};
            r.segTo = ShakePoint(r, 1);
        }
    }
    Apply(r, r.elapsed / r.duration);
}

void TweenService::Begin(Record& r) {
    // Set before any getter runs, so that a getter which completes its own tween does not enter
    // Begin again.
    r.started = true;
    switch (r.kind) {
        case Kind::Position:
            r.from = r.transform->position();
            break;
        case Kind::LocalPosition:
        case Kind::ShakePosition:
            r.from = r.transform->localPosition();
            break;
        case Kind::PositionX:
            r.from = {r.transform->position().x, 0, 0};
            break;
        case Kind::PositionY:
            r.from = {r.transform->position().y, 0, 0};
            break;
        case Kind::LocalPositionY:
            r.from = {r.transform->localPosition().y, 0, 0};
            break;
        case Kind::LocalScale:
        case Kind::ShakeScale:
            r.from = r.transform->localScale();
            break;
        case Kind::OrthoSize:
            r.from = {r.camera->orthographicSize, 0, 0};
            break;
        case Kind::Float:
            r.from = {r.getFloat ? r.getFloat() : 0.0f, 0, 0};
            break;
        case Kind::Vector:
            r.from = r.getVec ? r.getVec() : Vec3{};
            break;
    }
    if (r.kind == Kind::ShakePosition || r.kind == Kind::ShakeScale) {
        // A shake over a running one rests where that one rests, so overlapping shakes cannot walk the
        // object away from its place.
        for (uint32_t i = 0; i < highWater_; ++i) {
            const Record& o = records_[i];
            if (&o != &r && o.live && o.started && o.kind == r.kind && o.transform == r.transform) {
                // Reading the transform here would take the other shake's momentary offset as the
                // place to return to.
                r.from = o.from;
                break;
            }
        }
        r.segment = 0;
        r.segFrom = {};
        r.segTo = ShakePoint(r, 1);
    }
}

void TweenService::Apply(Record& r, float t) {
    if (r.kind == Kind::ShakePosition || r.kind == Kind::ShakeScale) {
        Vec3 v = r.from + ShakeOffset(r, t);
        if (r.snapping) v = {std::round(v.x), std::round(v.y), v.z};
        Write(r, v);
        return;
    }
    // Yoyo runs odd cycles backwards by mirroring the progress before easing: in cycle 1, t = 0.25
    // is evaluated at 0.75.
    const bool forward = r.loopType == LoopType::Restart || r.cycle % 2 == 0;
    const float u = forward ? t : 1.0f - t;
    const float e = r.ease == Ease::Curve ? (r.curve ? r.curve->Evaluate(u) : u) : EaseValue(r.ease, u);
    // The eased value is not clamped, so the back easings can go past the target and return.
    Write(r, r.from + (r.to - r.from) * e);
}

void TweenService::ApplyEnd(Record& r) {
    if (r.kind == Kind::ShakePosition || r.kind == Kind::ShakeScale) {
        Write(r, r.from);  // exactly back at rest
        return;
    }
    // A finite yoyo ends where its last cycle ends; an endless one completed by hand stops at the target.
    const bool endsBack = r.loopType == LoopType::Yoyo && r.loops > 0 && (r.loops - 1) % 2 == 1;
    Write(r, endsBack ? r.from : r.to);
}

void TweenService::Write(Record& r, Vec3 v) {
    switch (r.kind) {
        case Kind::Position:
            r.transform->SetPosition(v);
            break;
        case Kind::LocalPosition:
            r.transform->SetLocalPosition(v);
            break;
        case Kind::PositionX: {
            // The other axes are read afresh at each write, so a MoveX and a MoveY on the same
            // object can run together.
            Vec3 p = r.transform->position();
            p.x = v.x;
            r.transform->SetPosition(p);
            break;
        }
        case Kind::PositionY: {
            Vec3 p = r.transform->position();
            p.y = v.x;
            r.transform->SetPosition(p);
            break;
        }
        case Kind::LocalPositionY: {
            Vec3 p = r.transform->localPosition();
            p.y = v.x;
            r.transform->SetLocalPosition(p);
            break;
        }
        case Kind::ShakePosition: {
            // Takes the current z, so a shake does not undo what something else does to that axis.
            Vec3 p = r.transform->localPosition();
            r.transform->SetLocalPosition({v.x, v.y, p.z});
            break;
        }
        case Kind::LocalScale:
            r.transform->SetLocalScale(v);
            break;
        case Kind::ShakeScale: {
            Vec3 s = r.transform->localScale();
            r.transform->SetLocalScale({v.x, v.y, s.z});
            break;
        }
        case Kind::OrthoSize:
            r.camera->orthographicSize = v.x;
            break;
        case Kind::Float:
            if (r.setFloat) r.setFloat(v.x);
            break;
        case Kind::Vector:
            if (r.setVec) r.setVec(v);
            break;
    }
}

// Segment k runs from point k to point k + 1; point 0 and the last point are the rest position.
Vec3 TweenService::ShakeOffset(Record& r, float t) {
    // With 5 segments and t = 0.5, pos is 2.5: halfway from point 2 to point 3. At t = 1 the
    // segment is held at 4 and the blend factor becomes 1, which gives the rest position.
    const float pos = math::Clamp01(t) * static_cast<float>(r.segments);
    const int seg = std::min(static_cast<int>(pos), r.segments - 1);
    // Points skipped by a long step are still drawn one by one, because each direction builds on
    // the one before. The segment only moves forward, so t must not decrease within a cycle.
    while (r.segment < seg) {
        ++r.segment;
        r.segFrom = r.segTo;
        r.segTo = ShakePoint(r, r.segment + 1);
    }
    return math::Lerp(r.segFrom, r.segTo, pos - static_cast<float>(r.segment));
}

// Points have to be asked for in rising order, since r.angle carries over from one to the next.
// The first direction is random; each later one turns back by 180 degrees, give or take the
// randomness.
Vec3 TweenService::ShakePoint(Record& r, int j) {
    if (j >= r.segments) return {};
    if (j == 1)
        r.angle = rng_.Range(0.0f, 360.0f);
    else
        r.angle += 180.0f + rng_.Range(-r.randomness, r.randomness);
    // With 5 segments the strength falls from 4/4 at point 1 to 1/4 at point 4. Shake sets at
    // least 2 segments, so the divisor is never 0.
    float fade = r.fadeOut ? static_cast<float>(r.segments - j) / static_cast<float>(r.segments - 1) : 1.0f;
    float length = r.strength * fade * rng_.Range(0.6f, 1.0f);
    float a = r.angle * math::kDeg2Rad;
    return {std::cos(a) * length, std::sin(a) * length, 0};
}

}  // namespace eng
