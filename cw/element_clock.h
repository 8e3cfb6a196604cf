#pragma once
// The clock the keying thread times elements by, and how that thread asks to be woken on time.
#include <cstdint>

namespace topband {

enum class WaitMethod { Timer, Loop, Sleep };

// Waits for the engine. The real one reads CLOCK_MONOTONIC; Timer sleeps until a millisecond
// before the deadline and busy-waits the rest, Sleep sleeps with clock_nanosleep, Loop counts
// the calibrated loop. The tests' one moves a virtual clock and returns at once.
class ElementClock {
public:
    virtual ~ElementClock() = default;
    virtual std::int64_t nowNs() const = 0;
    // Waits until `deadlineNs` the way `method` does; `loopCount` is the Loop method's count for
    // this element, and the Loop method counts it whatever the deadline.
    virtual void waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount) = 0;
};

// The real clock and waits of the keying thread.
ElementClock& monotonicElementClock();

// Counts the delay loop 5,000,000 times and returns the loops per 60 ms, rounded (halves to
// even); 0, meaning not calibrated, when the clock did not move.
double calibrateLoop(ElementClock& clock);

// Asks for what makes the calling thread wake on time: the smallest timer slack, and the lowest
// real-time priority. False when real-time priority was refused; the thread then keys at normal
// priority.
bool keyOnTime();

}  // namespace topband
