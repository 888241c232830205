#pragma once
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/sequence/Sequence.h"

namespace eng {

class Component;

// Runs the timed sequences of one scene. Sequences are resumed at two points of the frame:
// after the per-frame hooks (frame, seconds, condition and child waits) and at the end of the frame.
// An entry holds its owner's id, not its address: a sequence whose owner is gone without having stopped
// it (destroyed from another scene, say) ends instead of resuming into freed memory.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the first step at once; returns an empty handle if the sequence ended in that step.
    SequenceHandle Start(Component* owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;

    void ResumeFrame();
    void ResumeEndOfFrame();
    void Clear();
    size_t Count() const { return live_; }

    // The scheduler whose sequence is running right now (for child sequences).
    static SequenceScheduler* Current() { return current_; }
    SequenceHandle StartChildOfCurrent(Sequence::Handle child);

private:
    struct Entry {
        Sequence::Handle h;
        ObjectId owner;  // empty: a sequence that belongs to no component
        uint32_t generation = 0;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
        bool atEndOfFrame = false;  // counted in endOfFrame_
    };
    SequenceHandle Adopt(ObjectId owner, Sequence::Handle h);
    bool OwnerGone(uint32_t index);
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void NotAtEndOfFrame(Entry& e);
    bool Ready(const Entry& e, bool endOfFrame) const;
    void ResumeWhere(bool endOfFrame);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    size_t endOfFrame_ = 0;  // live entries waiting for the end of the frame: most frames none
    int32_t runningIndex_ = -1;
    uint32_t nextGeneration_ = 1;
    static inline SequenceScheduler* current_ = nullptr;
};

}  // namespace eng
