#pragma once
// ENG_ASSERT(condition) or ENG_ASSERT(condition, "why"): an engine invariant. Checked where RUNNER_ASSERTS
// is defined (the sanitizer build, debug builds, or -DRUNNER_ASSERTS=ON), whatever NDEBUG says; there a
// failure prints one line, "assertion failed: <condition> (<why>) at <file>:<line>", and aborts. In the
// normal release build the condition is compiled but never evaluated, so it costs nothing and must have
// no effect the program needs.

namespace eng::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
}  // namespace eng::detail

#if defined(RUNNER_ASSERTS)
#define ENG_ASSERTS_ON 1
#define ENG_ASSERT(condition, ...) \
    ((condition) ? void(0) : ::eng::detail::AssertFailed(#condition, "" __VA_ARGS__, __FILE__, __LINE__))
#else
#define ENG_ASSERTS_ON 0
#define ENG_ASSERT(condition, ...) void(sizeof(!(condition)))
#endif
