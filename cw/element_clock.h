#pragma once
// The clock the keying thread times elements by, and how that thread asks to be woken on time.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace topband {

enum class WaitMethod { Timer, Loop, Sleep };

// How soon a cancelled wait returns: a second Esc releases the key line within this.
inline constexpr std::int64_t kCancelCheckNs = 10'000'000;

// Waits for the engine. The real one reads CLOCK_MONOTONIC; Timer sleeps until shortly before the
// deadline (1 ms at real-time priority, 0.1 ms without) and busy-waits the rest, Sleep sleeps with
// clock_nanosleep, Loop counts the calibrated loop. The tests' one moves a virtual clock and
// returns at once.
class ElementClock {
public:
    virtual ~ElementClock() = default;
    virtual std::int64_t nowNs() const = 0;
    // Called on the keying thread as it starts: asks for what makes it wake on time; false when
    // real-time priority was refused.
    virtual bool keyOnTime() = 0;
    // Waits until `deadlineNs` the way `method` does; `loopCount` is the Loop method's count for
    // this element, and the Loop method counts it whatever the deadline. A long wait looks at
    // `cancel` at least every kCancelCheckNs and returns false as soon as it is set.
    virtual bool waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount,
                           const std::atomic<bool>& cancel) = 0;
};

// The real clock and waits of the keying thread.
ElementClock& monotonicElementClock();

// Counts the delay loop 5,000,000 times and returns the loops per 60 ms, rounded (halves to
// even); 0, meaning not calibrated, when the clock did not move.
double calibrateLoop(ElementClock& clock);

// The notice to show once when real-time priority was refused: what it costs, and the command that
// grants the permission to the program file at `programPath` (its own path, as installed).
std::string realTimeRefusedNotice(std::string_view programPath);

}  // namespace topband
