// Counts heap allocations for the tests (see AllocCounter).
#include "engine/platform/AllocHookImpl.h"
