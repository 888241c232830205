// Box2D times each part of every step for its profile (about twenty clock reads a step), which nothing
// here reads. The library calls its timer through its symbol table, so these definitions, linked into
// the program, take the place of its own: the timers cost nothing and the profile reads zero.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
