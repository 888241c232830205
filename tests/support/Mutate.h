#pragma once
// Random edits of a text for property tests: from one to three byte changes, insertions, cuts or
// insertions of a piece likely to mean something to the reader under test.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Rng.h"

namespace testsupport {

inline std::string Mutate(std::string s, eng::Rng& rng, std::span<const std::string_view> pieces) {
    int edits = rng.Range(1, 4);
    for (int e = 0; e < edits; ++e) {
        int pos = s.empty() ? 0 : rng.Range(0, static_cast<int>(s.size()));
        switch (rng.Range(0, 5)) {
            case 0:
                if (!s.empty()) s[static_cast<size_t>(pos)] = static_cast<char>(rng.NextU32());
                break;
            case 1:
                s.insert(static_cast<size_t>(pos), 1, static_cast<char>(rng.NextU32()));
                break;
            case 2:
                if (!s.empty()) s.erase(static_cast<size_t>(pos), static_cast<size_t>(rng.Range(1, 8)));
                break;
            case 3:
                s.resize(static_cast<size_t>(pos));
                break;
            default:
                if (!pieces.empty())
                    s.insert(static_cast<size_t>(pos),
                             pieces[static_cast<size_t>(rng.Range(0, static_cast<int>(pieces.size())))]);
        }
    }
    return s;
}

}  // namespace testsupport
