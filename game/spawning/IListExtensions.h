#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/Random.h"

namespace game::IListExtensions {

// Forward Fisher-Yates pass on the shared random source; lists of 0 or 1 elements draw nothing.
template <class List>
void Shuffle(List& list) {
    const size_t n = list.size();
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t j = static_cast<size_t>(eng::Random::Range(static_cast<int>(i), static_cast<int>(n)));
        auto fromI = std::move(list[i]);
        auto fromJ = std::move(list[j]);
        list[i] = std::move(fromJ);
        list[j] = std::move(fromI);
    }
}

}  // namespace game::IListExtensions
