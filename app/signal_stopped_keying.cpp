#include "app/signal_stopped_keying.h"

#include <utility>

namespace topband {
namespace {

std::string stoppedBy(int signal) { return "stopped by " + TerminationSignals::name(signal); }

class StoppedSerialPort final : public SerialKeyPort {
public:
    StoppedSerialPort(std::unique_ptr<SerialKeyPort> port, TerminationSignals& signals)
        : port_(std::move(port)), signals_(signals) {}
    std::string device() const override { return port_->device(); }
    IoResult setLine(SerialLine line, bool high) override {
        if (high)
            if (const int signal = signals_.received()) return IoResult::failure(stoppedBy(signal));
        return port_->setLine(line, high);
    }

private:
    std::unique_ptr<SerialKeyPort> port_;
    TerminationSignals& signals_;
};

class StoppedParallelPort final : public ParallelKeyPort {
public:
    StoppedParallelPort(std::unique_ptr<ParallelKeyPort> port, TerminationSignals& signals)
        : port_(std::move(port)), signals_(signals) {}
    std::string device() const override { return port_->device(); }
    IoResult writeControl(unsigned char value) override {
        if (value != ParallelKeyLine::kKeyUpControl)
            if (const int signal = signals_.received()) return IoResult::failure(stoppedBy(signal));
        return port_->writeControl(value);
    }

private:
    std::unique_ptr<ParallelKeyPort> port_;
    TerminationSignals& signals_;
};

}  // namespace

std::unique_ptr<SerialKeyPort> SignalStoppedKeyPorts::openSerial(const std::string& device, std::string& error) {
    std::unique_ptr<SerialKeyPort> port = ports_.openSerial(device, error);
    if (!port) return nullptr;
    return std::make_unique<StoppedSerialPort>(std::move(port), signals_);
}

std::unique_ptr<ParallelKeyPort> SignalStoppedKeyPorts::openParallel(int baseAddress, std::string& error) {
    std::unique_ptr<ParallelKeyPort> port = ports_.openParallel(baseAddress, error);
    if (!port) return nullptr;
    return std::make_unique<StoppedParallelPort>(std::move(port), signals_);
}

bool SignalStoppedWinKeyer::stopped() {
    if (!stopped_.empty()) return true;
    const int signal = signals_.received();
    if (signal == 0) return false;
    keyer_.wk_close();  // clears what the keyer holds, then closes
    stopped_ = stoppedBy(signal);
    return true;
}

}  // namespace topband
