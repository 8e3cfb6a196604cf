/*
 * Helpers that run the Qt event loop for tests. waitUntil checks its condition between 2 ms runs
 * of a nested loop until a deadline, and freeLoopbackPort lets the system pick an unused loopback
 * port.
 */
#include "tests/support/event_loop_wait.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

namespace topband::testing {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        runEventsFor(std::chrono::milliseconds(2));
    }
    return true;
}

void runEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

int freeLoopbackPort() {
    QTcpServer probe;
    // Port 0 asks the system for any free port. The probe stops listening when it is destroyed, so
    // the port is free again but can be taken by anyone.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace topband::testing
