#pragma once
// An element clock in virtual time: a wait moves the time to its deadline at once, so keying
// runs instantly and every edge lands exactly where the engine scheduled it. The waits are
// recorded; read them once the character is done.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cw/keyer.h"

namespace topband::testing {

class VirtualElementClock : public ElementClock {
public:
    struct Wait {
        std::int64_t deadlineNs = 0;
        WaitMethod method = WaitMethod::Timer;
        double loopCount = 0;
    };

    // With this set, a Loop wait takes its loop count times this many nanoseconds, as a real
    // loop does, instead of ending at its deadline.
    double loopIterationNs = 0;

    std::int64_t nowNs() const override { return now_.load(); }
    void waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount) override {
        {
            std::lock_guard lock(mutex_);
            waits_.push_back({deadlineNs, method, loopCount});
        }
        if (method == WaitMethod::Loop && loopIterationNs > 0)
            advance(static_cast<std::int64_t>(loopCount * loopIterationNs));
        else if (deadlineNs > now_.load())
            now_.store(deadlineNs);
    }

    void advance(std::int64_t ns) { now_.fetch_add(ns); }
    std::vector<Wait> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    std::atomic<std::int64_t> now_{0};
    mutable std::mutex mutex_;
    std::vector<Wait> waits_;
};

}  // namespace topband::testing
