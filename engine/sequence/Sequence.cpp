/*
 * Supplies the memory and the suspend steps behind sequences. Coroutine frames come from a pool of
 * free lists through the promise's operator new and delete. The await_suspend functions resume
 * nothing themselves: they write the kind of wait and its data into the promise, where the
 * scheduler can read them. An exception that leaves a sequence body is logged and ends that
 * sequence only.
 */
#include "engine/sequence/Sequence.h"

#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sequence/SequenceScheduler.h"

namespace eng {

namespace {

// Free lists of coroutine frames by size class. Blocks are carved from chunks that live for the
// application, so a steady state of starting and ending sequences allocates nothing.
class FramePool {
public:
    static constexpr size_t kClasses = 5;
    static constexpr size_t kSizes[kClasses] = {128, 256, 512, 1024, 2048};
    static constexpr size_t kBlocksPerChunk = 32;

    void* Allocate(size_t size) {
        for (size_t c = 0; c < kClasses; ++c) {
            // The first class that fits wins: 300 bytes takes a 512 block, and anything above 2048
            // goes to the heap.
            if (size > kSizes[c]) continue;
            if (!free_[c]) Grow(c);
            Node* n = free_[c];
            free_[c] = n->next;
            ++stats_.blocksInUse;
            return n;
        }
        // Counts such requests over the whole run; Free does not lower it.
        ++stats_.oversized;
        return ::operator new(size);
    }
    void Free(void* p, size_t size) {
        // The class is worked out again from the size, so the caller must pass the same size it
        // allocated with, or the block joins the wrong list.
        for (size_t c = 0; c < kClasses; ++c) {
            if (size > kSizes[c]) continue;
            ENG_ASSERT(stats_.blocksInUse > 0, "a sequence frame freed that the pool did not hand out");
            Node* n = static_cast<Node*>(p);
            n->next = free_[c];
            free_[c] = n;
            --stats_.blocksInUse;
            return;
        }
        ::operator delete(p);
    }
    SequencePoolStats Stats() const { return stats_; }

private:
    // The link occupies the first bytes of a free block itself, so the lists need no extra memory
    // and freeing overwrites the old contents there.
    struct Node {
        Node* next;
    };
    void Grow(size_t c) {
        // Chunks are never returned: the pool lives as long as the program.
        char* chunk = static_cast<char*>(std::malloc(kSizes[c] * kBlocksPerChunk));
        if (!chunk) throw std::bad_alloc();
        for (size_t i = 0; i < kBlocksPerChunk; ++i) {
            Node* n = reinterpret_cast<Node*>(chunk + i * kSizes[c]);
            n->next = free_[c];
            free_[c] = n;
        }
        stats_.blocksTotal += kBlocksPerChunk;
    }
    Node* free_[kClasses] = {};
    SequencePoolStats stats_;
};

FramePool& Pool() {
    // The pool is never deleted, so a frame destroyed during program exit can still be returned to
    // it.
    static FramePool* pool = [] {
        auto* p = new FramePool();
        // Warm the common sizes so the first sequences of a run do not allocate.
        void* warm[FramePool::kBlocksPerChunk];
        // Covers 128, 256 and 512 bytes. Taking 32 blocks grows a class by exactly one chunk, and
        // handing them back leaves 96 free blocks altogether.
        for (size_t c = 0; c < 3; ++c) {
            for (auto& w : warm) w = p->Allocate(FramePool::kSizes[c]);
            for (auto& w : warm) p->Free(w, FramePool::kSizes[c]);
        }
        return p;
    }();
    return *pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
void Sequence::promise_type::operator delete(void* p, std::size_t size) {
    Pool().Free(p, size);
}

void Sequence::promise_type::unhandled_exception() {
    // Never let a failure escape into the frame loop: one line, and the sequence ends.
    try {
        // Rethrowing the current exception is how its type and message are recovered. Returning
        // normally afterwards takes the coroutine to final_suspend, which sets done.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("ERROR: a timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("ERROR: a timed sequence failed");
    }
}

SequencePoolStats GetSequencePoolStats() {
    return Pool().Stats();
}

void Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& p = parent.promise();
    p.waitKind = WaitKind::Child;
    SequenceScheduler* s = SequenceScheduler::Current();
    // Release hands the child's frame to the scheduler. With no current scheduler it is not
    // called, so this object still owns and destroys the frame, and the parent records an empty
    // handle.
    p.child = s ? s->StartChildOfCurrent(Release()) : SequenceHandle{};
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::NextFrame;
    h.promise().readyFrame = Time::frameCount() + 1;
}
void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::EndOfFrame;
}
void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::GameSeconds;
    h.promise().waitUntil = Time::time() + seconds;
    // Recorded beside the time limit, so even a wait of 0 seconds names the next frame: begun in
    // frame 100, it stores 101.
    h.promise().readyFrame = Time::frameCount() + 1;
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::RealSeconds;
    h.promise().waitUntil = Time::unscaledTime() + seconds;
    h.promise().readyFrame = Time::frameCount() + 1;
}
void WaitFor::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::Custom;
    // Only the address is kept, so the wait object must stay alive until the sequence resumes or
    // is destroyed.
    h.promise().custom = &wait;
    h.promise().readyFrame = Time::frameCount() + 1;
}

}  // namespace eng
