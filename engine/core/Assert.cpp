/*
 * Prints a failed ENG_ASSERT to stderr and ends the process.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    // ENG_ASSERT without a reason passes an empty string, not null, so both are tested.
    if (why && *why)
        std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", condition, why, file, line);
    else
        std::fprintf(stderr, "assertion failed: %s at %s:%d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng::detail
