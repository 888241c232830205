/*
 * Builds the shared generator on first use, with Rng's default seed.
 */
#include "engine/core/Random.h"

namespace eng {

Rng& Random::Shared() {
    static Rng shared;
    return shared;
}

}  // namespace eng
