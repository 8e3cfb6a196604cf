#include "cw/element_clock.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cmath>

namespace topband {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr double kCalibrationLoops = 5'000'000;

// The same work per iteration for the Loop wait and its calibration: a double-precision add and
// a compare the compiler may not remove.
void countDelayLoop(double count) {
    volatile double counter = 0;
    while (counter < count) counter = counter + 1;
}

// The Timer method sleeps until this long before its deadline and busy-waits the rest: the
// sleep leaves the processor to others, so that the scheduler wakes the thread at once rather
// than preempt it in the middle of a busy wait, and the busy wait gives the precision.
constexpr std::int64_t kTimerBusyWaitNs = 1'000'000;

void sleepUntil(std::int64_t deadlineNs) {
    const timespec deadline{static_cast<time_t>(deadlineNs / 1'000'000'000),
                            static_cast<long>(deadlineNs % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// The smallest timer slack, and the lowest real-time priority; the thread keys at normal priority
// when that is refused.
bool askForPromptWakeUps() {
    // Wake-ups from clock_nanosleep as close to the deadline as the kernel can; no permission needed.
    prctl(PR_SET_TIMERSLACK, 1UL);
    // Under load the scheduler may leave a woken thread waiting for its next tick (4 ms); the
    // lowest real-time priority runs it at once. Without the permission for it (CAP_SYS_NICE, or
    // an RLIMIT_RTPRIO above 0) the thread keys at normal priority.
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest) == 0;
}

class MonotonicElementClock : public ElementClock {
public:
    std::int64_t nowNs() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    }

    bool keyOnTime() override { return askForPromptWakeUps(); }

    bool waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount,
                   const std::atomic<bool>& cancel) override {
        if (method == WaitMethod::Loop) {
            countDelayLoop(loopCount);
            return !cancel.load(std::memory_order_relaxed);
        }
        const std::int64_t busyWait = method == WaitMethod::Timer ? kTimerBusyWaitNs : 0;
        // Long sleeps go in slices, so that a cancel is seen soon; the last one ends on the deadline.
        for (std::int64_t now = nowNs(); deadlineNs - busyWait - now > kCancelCheckNs; now = nowNs()) {
            sleepUntil(now + kCancelCheckNs);
            if (cancel.load(std::memory_order_relaxed)) return false;
        }
        if (deadlineNs - busyWait > nowNs()) sleepUntil(deadlineNs - busyWait);
        while (nowNs() < deadlineNs) {
        }
        return !cancel.load(std::memory_order_relaxed);
    }
};

}  // namespace

std::string realTimeRefusedNotice() {
    return "Real-time priority was refused, so other programs can disturb the CW timing.  To grant it: "
           "sudo setcap cap_sys_nice+ep \"$(command -v topband)\"";
}

ElementClock& monotonicElementClock() {
    static MonotonicElementClock clock;  // holds no state: every keyer may share it
    return clock;
}

double calibrateLoop(ElementClock& clock) {
    const std::int64_t before = clock.nowNs();
    const std::atomic<bool> never{false};
    clock.waitUntil(before, WaitMethod::Loop, kCalibrationLoops, never);
    const std::int64_t elapsed = clock.nowNs() - before;
    if (elapsed <= 0) return 0;
    const double loopsPerMs = kCalibrationLoops / (static_cast<double>(elapsed) / kNsPerMs);
    return std::nearbyint(loopsPerMs * 60);
}

}  // namespace topband
