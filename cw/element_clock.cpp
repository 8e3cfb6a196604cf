#include "cw/element_clock.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// The Timer method sleeps until shortly before its deadline and busy-waits the rest, which takes
// up what the wake-up was late by. At real-time priority nothing preempts the busy wait, so it
// starts a millisecond early and absorbs a late wake-up from an idle processor or a long system
// call. At normal priority a thread that runs on past its short time slice is preempted in the
// middle of the wait: there a millisecond of it made the edges later under load, not earlier,
// and a tenth of one keeps them on time (bench/cwtiming).
constexpr std::int64_t kRealTimeBusyWaitNs = 1'000'000;
constexpr std::int64_t kBusyWaitNs = 100'000;

// The time slice asked for when real-time priority is refused: the shortest the scheduler takes.
constexpr std::uint64_t kShortSliceNs = 100'000;

// The kernel's struct sched_attr as first published; glibc 2.36 declares neither it nor its calls.
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};
static_assert(sizeof(SchedAttr) == 48);
constexpr std::uint64_t kSchedResetOnFork = 0x01;  // clearing it would need the permission

// At normal priority a woken thread waits for the running one to finish its time slice unless its
// own slice is shorter: then the scheduler (EEVDF, Linux 6.12 on) runs it at once. A thread may
// shorten its own slice without permission; older kernels accept the request and ignore it.
void askForShortSlice() {
    SchedAttr attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0 || attr.policy != SCHED_OTHER) return;
    attr.size = sizeof attr;
    attr.flags &= kSchedResetOnFork;
    attr.runtime = kShortSliceNs;  // the nice value read above is kept
    syscall(SYS_sched_setattr, 0, &attr, 0);
}

// `text` as one word for a POSIX shell.
std::string shellWord(std::string_view text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-+,:=@%").find(c) != std::string_view::npos;
    });
    if (plain) return std::string(text);
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool realTimeThread() {
    const int policy = sched_getscheduler(0);  // of the calling thread
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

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
    // an RLIMIT_RTPRIO above 0) the thread keys at normal priority with a short time slice; a
    // lower nice value and SCHED_DEADLINE need the same permission.
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest) == 0) return true;
    askForShortSlice();
    return false;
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
        const std::int64_t busyWait = method != WaitMethod::Timer ? 0
                                      : realTimeThread()          ? kRealTimeBusyWaitNs
                                                                  : kBusyWaitNs;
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

std::string realTimeRefusedNotice(std::string_view programPath) {
    // A file capability takes effect at the next start, for every user, with no new login.
    // Short enough for the message line of a small screen; the README says what it costs.
    return "No real-time priority: sudo setcap cap_sys_nice+ep " + shellWord(programPath);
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
