#pragma once
// The event loop run until a condition holds, for tests of sockets, timers and processes.
#include <chrono>
#include <functional>

namespace topband::testing {

// Runs the event loop until `done` holds or `timeout` has passed; returns `done()`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Runs the event loop for `span`.
void runEventsFor(std::chrono::milliseconds span);

// A loopback port nobody listened on a moment ago.
int freeLoopbackPort();

}  // namespace topband::testing
