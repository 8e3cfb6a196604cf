#pragma once
// How long the event loop went without running: a timer every 10 ms notes the longest gap
// between its ticks, so that a test can tell a window that answered from one that hung.
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace topband::testing {

class EventLoopWatch {
public:
    EventLoopWatch() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
        timer_.start();
    }

    // The longest gap since the watch started, up to now.
    std::chrono::milliseconds longestGap() const {
        return std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_));
    }

private:
    using Clock = std::chrono::steady_clock;

    void tick() {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(now - last_));
        last_ = now;
    }

    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    std::chrono::milliseconds longest_{0};
};

}  // namespace topband::testing
