#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Rng.h"
#include "engine/core/SceneService.h"
#include "engine/tween/Tween.h"

namespace eng {

// The scene's tweens: a fixed pool of records, advanced once per frame after the timed sequences.
// Slots freed while the pool is being walked are recycled only after the walk, so a callback may start,
// kill or complete tweens (its own included) without pulling a record out from under the walk.
class TweenService : public SceneService {
public:
    static constexpr int kDefaultCapacity = 1000;
    static constexpr int kDefaultSequenceCapacity = 100;

    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        PositionX,
        PositionY,
        LocalPositionY,
        LocalScale,
        ShakePosition,
        ShakeScale,
        OrthoSize,
        Float,
        Vector
    };

    struct Record {
        uint32_t generation = 0;
        uint64_t serial = 0;  // start order; a walk skips tweens started during it
        bool live = false;
        bool paused = false;
        bool realTime = false;
        bool started = false;  // start value captured (after the delay)
        Kind kind = Kind::Float;
        Ease ease = Ease::Default;
        const Curve* curve = nullptr;
        LoopType loopType = LoopType::Restart;
        int loops = 1;  // cycles in all; -1 forever
        int cycle = 0;
        float duration = 0, delay = 0, elapsed = 0;
        GameObject* owner = nullptr;
        Transform* transform = nullptr;
        Camera* camera = nullptr;
        Vec3 from, to;
        // Shakes: from is the rest value; points are drawn one segment ahead.
        float strength = 0, randomness = 0, angle = 0;
        int segments = 2, segment = 0;
        bool snapping = false, fadeOut = true;
        Vec3 segFrom, segTo;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vec3()> getVec;
        std::function<void(Vec3)> setVec;
        std::function<void()> onComplete;
    };

    explicit TweenService(Scene& scene);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // A fresh record tied to `owner`, or null (one error line per run of refusals) when the pool is full.
    Record* Start(Kind kind, GameObject* owner, float duration, uint32_t& index);
    Record* Find(uint32_t index, uint32_t generation);
    const Record* Find(uint32_t index, uint32_t generation) const;
    TweenHandle HandleOf(uint32_t index) const;

    // Ends a tween; with complete, writes its final value and calls its completion callback.
    void Kill(uint32_t index, bool complete);
    int KillOwned(GameObject* owner, bool complete);

    void SetCapacity(int tweens, int sequences);
    int capacity() const { return static_cast<int>(records_.size()); }
    int sequenceCapacity() const { return sequenceCapacity_; }
    int activeCount() const { return live_; }

    void UpdateTweens() override;
    void OnObjectDestroyed(GameObject* object) override;
    void OnComponentDestroyed(Component* component) override;

private:
    // Records freed while a walk is open are recycled when the outermost walk closes.
    struct Walk {
        explicit Walk(TweenService& s) : service(s) { ++s.walking_; }
        ~Walk() { service.EndWalk(); }
        TweenService& service;
    };
    void EndWalk();
    void KillNow(uint32_t index, bool complete);
    void Advance(uint32_t index, float dt);
    void Begin(Record& r);
    void Apply(Record& r, float t);
    void ApplyEnd(Record& r);
    void Write(Record& r, Vec3 v);
    Vec3 ShakeOffset(Record& r, float t);
    Vec3 ShakePoint(Record& r, int j);
    void Complete(uint32_t index);
    void Release(uint32_t index);
    void RebuildFreeList();

    Scene& scene_;
    std::vector<Record> records_;
    std::vector<uint32_t> free_;         // lowest index last, so it is reused first
    std::vector<uint32_t> pendingFree_;  // freed during a walk
    uint32_t highWater_ = 0;             // no live record at or above this index
    uint32_t nextGeneration_ = 1;
    uint64_t nextSerial_ = 1;
    int live_ = 0;
    int sequenceCapacity_ = kDefaultSequenceCapacity;
    int walking_ = 0;
    bool fullReported_ = false;
    Rng rng_{0x5EED7743u};  // shakes draw here, so they never shift the game's own chance
};

}  // namespace eng
