/*
 * Drives coroutine sequences kept in reusable slots, which callers name by a slot index plus a
 * generation. Start adopts a coroutine and runs its first step at once; later ResumeFrame and
 * ResumeEndOfFrame poll the slots and resume the sequences whose wait is over. Each step goes
 * through Resume and each ending through Finish, which frees the slot and destroys the coroutine.
 * A sequence that is on the call stack is only marked to stop, and Resume ends it once the step
 * returns.
 */
#include "engine/sequence/SequenceScheduler.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Time.h"

namespace eng {

SequenceScheduler::SequenceScheduler() {
    entries_.reserve(256);
    free_.reserve(256);
}

SequenceScheduler::~SequenceScheduler() {
    Clear();
}

// The generation comes from one counter shared by all slots, so a handle to an earlier user of a
// reused slot no longer matches. Adding a slot may move entries_, so no Entry reference may be
// held across this call.
SequenceHandle SequenceScheduler::Adopt(ObjectId owner, Sequence::Handle h) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    ENG_ASSERT(!e.alive, "a live sequence entry on the free list");
    e.h = h;
    e.owner = owner;
    e.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    e.alive = true;
    e.running = false;
    e.stopRequested = false;
    ++live_;
    return {index, e.generation};
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
    // From here on the entry holds the coroutine, and Finish is what destroys it.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    SequenceHandle handle = Adopt(owner ? owner->id() : ObjectId{}, h);
    Resume(handle.index);
    return IsRunning(handle) ? handle : SequenceHandle{};
}

SequenceHandle SequenceScheduler::StartChildOfCurrent(Sequence::Handle child) {
    // Read before Adopt, which may reallocate entries_. The child takes its parent's owner, so
    // StopAll on that component ends both.
    ObjectId owner = runningIndex_ >= 0 ? entries_[static_cast<size_t>(runningIndex_)].owner : ObjectId{};
    int32_t parent = runningIndex_;
    SequenceHandle handle = Adopt(owner, child);
    Resume(handle.index);
    runningIndex_ = parent;
    current_ = this;
    return IsRunning(handle) ? handle : SequenceHandle{};
}

// A sequence asked to stop counts as ended even while its last step is still on the stack, so a
// second Stop does nothing.
bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (!handle || handle.index >= entries_.size()) return false;
    const Entry& e = entries_[handle.index];
    return e.alive && e.generation == handle.generation && !e.stopRequested;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = entries_[handle.index];
    if (e.running) {
        e.stopRequested = true;  // it is on the stack; it ends when it next suspends
        return;
    }
    Finish(handle.index);
}

// May be called from inside one of the owner's own sequences: that one is only marked, and ends
// when its step returns to Resume.
void SequenceScheduler::StopAll(const Component* owner) {
    if (live_ == 0 || !owner) return;
    const ObjectId id = owner->id();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.alive || e.owner != id) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(i);
    }
}

void SequenceScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.alive) return;
    // The handle is copied out and the slot retired before destroy, because destroying the
    // coroutine runs the destructors of its locals, and these may call back into the scheduler.
    Sequence::Handle h = e.h;
    NotAtEndOfFrame(e);
    e.alive = false;
    e.h = {};
    e.owner = {};
    --live_;
    free_.push_back(index);
    // A parent waiting on this child sees it gone at its next poll.
    h.destroy();
}

// Steps nest, since a running sequence may start another, so the previous scheduler and index are
// saved here and put back after the step.
void SequenceScheduler::Resume(uint32_t index) {
    SequenceScheduler* previousScheduler = current_;
    int32_t previousIndex = runningIndex_;
    current_ = this;
    runningIndex_ = static_cast<int32_t>(index);
    entries_[index].running = true;
    NotAtEndOfFrame(entries_[index]);
    Sequence::Handle h = entries_[index].h;
    // Cleared so that the step has to set a new wait. If it is still None afterwards, no pass
    // would find the sequence ready again, so it is finished below.
    h.promise().waitKind = WaitKind::None;
    h.resume();
    // entries_ may have grown during the step: index again.
    Entry& e = entries_[index];
    e.running = false;
    // This also counts a sequence that was asked to stop during the step; Finish takes it off
    // again through NotAtEndOfFrame.
    if (!h.promise().done && h.promise().waitKind == WaitKind::EndOfFrame) {
        e.atEndOfFrame = true;
        ++endOfFrame_;
    }
    runningIndex_ = previousIndex;
    current_ = previousScheduler;
    if (h.promise().done || e.stopRequested || h.promise().waitKind == WaitKind::None) Finish(index);
}

bool SequenceScheduler::Ready(const Entry& e, bool endOfFrame) const {
    auto& p = e.h.promise();
    if (endOfFrame) return p.waitKind == WaitKind::EndOfFrame;
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            return Time::frameCount() >= p.readyFrame;
        case WaitKind::GameSeconds:
            return Time::frameCount() >= p.readyFrame && Time::Reached(Time::time(), p.waitUntil);
        case WaitKind::RealSeconds:
            return Time::frameCount() >= p.readyFrame && Time::Reached(Time::unscaledTime(), p.waitUntil);
        case WaitKind::Custom:
            return Time::frameCount() >= p.readyFrame && !p.custom->KeepWaiting();
        case WaitKind::Child:
            return !IsRunning(p.child);
        default:
            return false;
    }
}

void SequenceScheduler::ResumeWhere(bool endOfFrame) {
    // New sequences started during this pass already ran their first step; they wait for the next.
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.alive || e.running || e.stopRequested) continue;
        // Checked before Ready, because a custom condition may read memory that belonged to the
        // owner.
        if (OwnerGone(i)) continue;
        if (Ready(e, endOfFrame)) Resume(i);
    }
}

bool SequenceScheduler::OwnerGone(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.owner || ObjectIds::Alive(e.owner)) return false;
    if (ObjectIds::FirstReportOfDead(e.owner))
        Log::Error("ERROR: a timed sequence ended: the component that owned it was destroyed");
    Finish(index);
    return true;
}

void SequenceScheduler::ResumeFrame() {
    ResumeWhere(false);
}
void SequenceScheduler::ResumeEndOfFrame() {
    // The counter saves a walk over all slots in frames where nothing waits for this point.
    if (endOfFrame_ > 0) ResumeWhere(true);
}

void SequenceScheduler::NotAtEndOfFrame(Entry& e) {
    if (!e.atEndOfFrame) return;
    e.atEndOfFrame = false;
    --endOfFrame_;
}

// Running entries are passed over: destroying a coroutine while it executes is undefined
// behaviour.
void SequenceScheduler::Clear() {
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && !entries_[i].running) Finish(i);
}

}  // namespace eng
