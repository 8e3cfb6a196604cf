#pragma once
// What a rig control said, recorded for the rig tests, and the event loop run until a condition
// holds.
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/rig_control.h"

namespace topband::testing {

struct RigEvents {
    std::vector<bool> answering;
    std::vector<std::string> lost;
    std::vector<std::string> errors;
    std::vector<std::int64_t> tuned;
    std::vector<RigMode> modes;

    void watch(RigControl& rig) {
        rig.answeringChanged = [this](bool on, const std::string& why) {
            answering.push_back(on);
            if (!on) lost.push_back(why);
        };
        rig.radioError = [this](const std::string& text) { errors.push_back(text); };
        rig.tuned = [this](std::int64_t hz) { tuned.push_back(hz); };
        rig.modeRead = [this](const RigMode& mode) { modes.push_back(mode); };
    }
};

// Runs the event loop until `done` holds or `timeout` has passed; returns `done()`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
void runEventsFor(std::chrono::milliseconds span);

// A loopback port nobody listened on a moment ago.
inline int freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace topband::testing
