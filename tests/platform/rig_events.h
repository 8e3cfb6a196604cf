/*
 * Hooks a RigEvents onto a RigControl's four callbacks, so each answering change, loss reason,
 * radio error, tuned frequency and read mode is appended in the order it arrives.
 */
#pragma once
// What a rig control said, recorded for the rig tests.
#include <string>
#include <vector>

#include "platform/rig_control.h"
#include "tests/support/event_loop_wait.h"

namespace topband::testing {

struct RigEvents {
    std::vector<bool> answering;
    std::vector<std::string> lost;
    std::vector<std::string> errors;
    std::vector<std::int64_t> tuned;
    std::vector<RigMode> modes;

    void watch(RigControl& rig) {
        // A loss is answering turning false, so lost.size() counts the losses. Assigning the
        // callbacks replaces any set before.
        rig.answeringChanged = [this](bool on, const std::string& why) {
            answering.push_back(on);
            if (!on) lost.push_back(why);
        };
        rig.radioError = [this](const std::string& text) { errors.push_back(text); };
        rig.tuned = [this](std::int64_t hz) { tuned.push_back(hz); };
        rig.modeRead = [this](const RigMode& mode) { modes.push_back(mode); };
    }
};

}  // namespace topband::testing
