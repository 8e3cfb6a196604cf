#pragma once
// How long the event loop is held: a 1 ms timer records the time between its ticks, from the
// moment the probe is made, as `clock` reads it.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <vector>

namespace topband::bench {

class EventLoopProbe {
public:
    explicit EventLoopProbe(std::vector<double>& gapsMs) {
        clock_.start();
        lastTick_ = clock_.nsecsElapsed();
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this, &gapsMs] {
            const qint64 now = clock_.nsecsElapsed();
            gapsMs.push_back(static_cast<double>(now - lastTick_) / 1e6);
            lastTick_ = now;
        });
        ticks_.start();
    }
    // Nanoseconds since the probe was made.
    qint64 elapsedNs() const { return clock_.nsecsElapsed(); }

private:
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
    QTimer ticks_;
};

}  // namespace topband::bench
