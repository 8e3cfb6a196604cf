#pragma once
// An element clock in virtual time: a wait moves the time to its deadline at once, so keying
// runs instantly and every edge lands exactly where the engine scheduled it. The waits are
// recorded; read them once the character is done. A test that must act inside a wait (a loop's
// pause, a long dash) holds the waits longer than a length: those end only when the test
// advances the time past their deadline, or when they are cancelled.
#include <atomic>
#include <cstdint>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>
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

    // Waits longer than this are held (see above).
    std::atomic<std::int64_t> holdWaitsLongerThanNs{std::numeric_limits<std::int64_t>::max()};

    // What the keying thread is told when it asks for real-time priority.
    std::atomic<bool> realTimeGranted{true};

    std::int64_t nowNs() const override { return now_.load(); }
    bool keyOnTime() override { return realTimeGranted.load(); }
    bool waitUntil(std::int64_t deadlineNs, WaitMethod method, double loopCount,
                   const std::atomic<bool>& cancel) override {
        {
            std::lock_guard lock(mutex_);
            waits_.push_back({deadlineNs, method, loopCount});
        }
        if (cancel.load()) return false;
        if (deadlineNs - now_.load() > holdWaitsLongerThanNs.load()) {
            ++held_;
            while (!cancel.load() && now_.load() < deadlineNs)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --held_;
            return !cancel.load();
        }
        if (method == WaitMethod::Loop && loopIterationNs > 0)
            advance(static_cast<std::int64_t>(loopCount * loopIterationNs));
        else if (deadlineNs > now_.load())
            now_.store(deadlineNs);
        return !cancel.load();
    }
    // A wait is being held now.
    bool holding() const { return held_.load() > 0; }

    void advance(std::int64_t ns) { now_.fetch_add(ns); }
    std::vector<Wait> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    std::atomic<std::int64_t> now_{0};
    std::atomic<int> held_{0};
    mutable std::mutex mutex_;
    std::vector<Wait> waits_;
};

}  // namespace topband::testing
