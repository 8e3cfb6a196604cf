#include "app/signal_stopped_keying.h"

#include <utility>

namespace topband {
namespace {

std::string stoppedBy(int signal) { return "stopped by " + TerminationSignals::name(signal); }

}  // namespace

bool SignalStoppedWinKeyer::stopped() {
    if (!stopped_.empty()) return true;
    const int signal = signals_.received();
    if (signal == 0) return false;
    keyer_.wk_close();  // clears what the keyer holds, then closes
    stopped_ = stoppedBy(signal);
    return true;
}

}  // namespace topband
