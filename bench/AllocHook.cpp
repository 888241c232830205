// Counts heap allocations for the benchmarks (see AllocCounter).
#include "engine/platform/AllocHookImpl.h"
