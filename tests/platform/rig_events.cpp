/*
 * Gives the rig tests a Qt application object and two ways to let its events run. waitUntil checks
 * a condition between two-millisecond spins of the event loop until it holds or the timeout
 * passes. runEventsFor spins the loop for a fixed span.
 */
#include "tests/platform/rig_events.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace topband::testing {
namespace {

// Test programs without windows have no application object; sockets and timers need one.
class QtEventsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // An application the program already made is kept. argc_ and argv_ are members because
        // QCoreApplication keeps references to them for as long as it lives.
        if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "topband-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

// Registering during static initialization makes SetUp run before any test in the program.
[[maybe_unused]] ::testing::Environment* const qtEvents = ::testing::AddGlobalTestEnvironment(new QtEventsEnvironment);

}  // namespace

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the clock, so one that already holds returns true even with
    // a zero timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        runEventsFor(std::chrono::milliseconds(2));
    }
    return true;
}

void runEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    // The loop ends only when this timer fires, so each call lasts about span whatever events come
    // in.
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace topband::testing
