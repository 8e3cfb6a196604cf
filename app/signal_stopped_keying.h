#pragma once
// The WinKeyer of `topband key --winkeyer`, stopped by a termination signal: the command feeds
// it on the calling thread without an event loop, so the keyer itself looks at the signals. It
// is cleared and closed at the next status read, with "stopped by SIGTERM" as the reason.
#include <string>

#include "platform/termination_signals.h"
#include "platform/winkeyer.h"

namespace topband {

class SignalStoppedWinKeyer final : public WinKeyer {
public:
    SignalStoppedWinKeyer(WinKeyer& keyer, TerminationSignals& signals) : keyer_(keyer), signals_(signals) {}

    int wk_open(std::uint8_t& version, const std::string& device) override { return keyer_.wk_open(version, device); }
    void wk_close() override { keyer_.wk_close(); }
    void sendText(const std::string& text) override {
        if (!stopped()) keyer_.sendText(text);
    }
    void wk_clearbuf() override { keyer_.wk_clearbuf(); }
    void wk_backspace() override { keyer_.wk_backspace(); }
    int wk_getstatus() override { return stopped() ? kWkStatusIdle : keyer_.wk_getstatus(); }
    void wk_wpm(int wpm) override { keyer_.wk_wpm(wpm); }
    void wk_weight(int weight) override { keyer_.wk_weight(weight); }
    void wk_ditdah_ratio(int ratio) override { keyer_.wk_ditdah_ratio(ratio); }
    void wk_ptt_leadtail(int leadIn, int tail) override { keyer_.wk_ptt_leadtail(leadIn, tail); }
    void wk_pincfg(int pinConfig) override { keyer_.wk_pincfg(pinConfig); }
    void wk_setmode(int mode) override { keyer_.wk_setmode(mode); }
    // A stopped keyer reads as lost, with the signal as the reason.
    bool isOpen() const override { return stopped_.empty() && keyer_.isOpen(); }
    std::string lostReason() const override { return stopped_.empty() ? keyer_.lostReason() : stopped_; }

private:
    // Clears and closes the keyer once a signal has arrived.
    bool stopped();

    WinKeyer& keyer_;
    TerminationSignals& signals_;
    std::string stopped_;
};

}  // namespace topband
