#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

// Weighted random choice by whole shares: a value entered with n shares owns n consecutive share
// numbers, and a draw picks a share number uniformly. Each selector draws from its own generator,
// so its draws never disturb the shared source or other selectors.
template <class T>
class ProbabilityShareManager {
public:
    // The generator is seeded from the shared source once, so seeded runs replay exactly.
    ProbabilityShareManager() : randomGen(eng::Random::Shared().NextU32()) {}

    void AddToShareMap(int32_t numShares, const T& value) {
        if (numShares <= 0) return;
        if (IsNull(value)) {
            eng::Log::Error("ERROR: Value entered must be non-null.");
            return;
        }
        int32_t start = GetTotalShares();
        runs_.push_back({start, numShares, value});
        totalShares_ = start + numShares;
    }

    // One weighted draw; the empty value of T (and one error line) when there are no shares.
    const T& GetFromShareMap() {
        int32_t index = GenerateRandomIndex();
        if (const T* v = ValueAt(index)) return *v;
        LogOutOfBounds(index);
        return Empty();
    }

    int32_t GenerateRandomIndex() {
        int32_t total = GetTotalShares();
        return total > 0 ? randomGen.Range(0, total) : 0;
    }
    int32_t GetTotalShares() const { return totalShares_; }
    void SetMinWorldReq(int32_t newMinReq) { minWorldRequirement = newMinReq; }
    int32_t GetMinWorldReq() const { return minWorldRequirement; }

    // The value owning share number `index`, or null when no share has that number.
    const T* ValueAt(int32_t index) const {
        if (index < 0 || index >= totalShares_) return nullptr;
        size_t lo = 0, hi = runs_.size();
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if (runs_[mid].start <= index)
                lo = mid;
            else
                hi = mid;
        }
        return &runs_[lo].value;
    }

private:
    // Keys are contiguous, so runs of (first share, count, value) hold the same map compactly.
    struct Run {
        int32_t start;
        int32_t count;
        T value;
    };

    static bool IsNull(const T& value) {
        if constexpr (std::is_pointer_v<T>)
            return value == nullptr;
        else if constexpr (std::is_same_v<T, std::string>)
            return value.empty();
        else
            return false;
    }
    static const T& Empty() {
        static const T empty{};
        return empty;
    }
    static void LogOutOfBounds(int32_t index) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "ERROR: Index %d out of bounds for this map.  Returning null.", index);
        eng::Log::Error(buf);
    }

    int32_t minWorldRequirement = 1;
    std::vector<Run> runs_;
    int32_t totalShares_ = 0;
    eng::Rng randomGen;
};

}  // namespace game
