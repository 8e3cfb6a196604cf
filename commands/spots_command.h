#pragma once
// `topband spots` reads a DX cluster (or a recording of one on standard input) the way the
// spotting window's Telnet source does, and prints each spot as it is stored: for operators
// checking a cluster, and for scripts.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/termination_signals.h"

namespace topband {

struct SpotsRequest {
    std::string host;  // --telnet HOST:PORT
    int port = 0;
    bool fromStdin = false;
    std::optional<std::string> loginCall;  // --login; the own call of 160pref.txt when not given
    std::optional<int> seconds;            // --seconds; until the source ends when not given
    std::string error;                     // set when the words make no sense
};

SpotsRequest parseSpotsArguments(const std::vector<std::string>& words);

// Prints, for each spot stored, "call<TAB>MHz<TAB>country<TAB>label" (MHz as the spot list shows
// it), preceded by "SPOTTED<TAB>record" when the own call is spotted. Exit code 0, or 1 when the
// cluster cannot be reached (the error text goes to `errors`). Telnet needs a Qt application
// object for its event loop. Ends as soon as a termination signal is waiting on `signals` (it is
// left there for the caller to read).
int runSpots(const SpotsRequest& request, Files& files, const std::string& installedDataFolder, std::ostream& out,
             std::ostream& errors, const TerminationSignals& signals);

std::string spotsUsageText();

}  // namespace topband
