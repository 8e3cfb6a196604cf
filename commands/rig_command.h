#pragma once
// `topband rig` asks the radio, through rigctld, for its frequency and mode, or tunes it: to
// check the rig control before the contest, and for scripts.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/rig_control.h"
#include "platform/settings_store.h"

namespace topband {

struct RigRequest {
    std::optional<std::int64_t> tuneHz;  // "tune KHZ"; "freq" (or nothing) reads
    std::string error;                   // set when the words make no sense
};

RigRequest parseRigArguments(const std::vector<std::string>& words);

// The address to use: `override` (from --rig) when given, else the stored RigctldAddress, else
// 127.0.0.1:4532. Nothing, with `error` saying why, when the text given or stored is no address.
std::optional<RigAddress> chosenRigAddress(const std::string& override, const SettingsStore& settings,
                                           std::string& error);

// Reads and prints "1832.5 kHz CW", or tunes and prints the frequency read back. Exit code 0, or
// 1 when rigctld does not answer or the radio refuses (the reason goes to `errors`). Needs a Qt
// application object for its event loop.
int runRig(const RigRequest& request, const RigAddress& address, std::ostream& out, std::ostream& errors);

std::string rigUsageText();

}  // namespace topband
