#include "cw/key_output.h"

namespace topband {

class KeyOutput::SerialLineKey final : public KeyLine {
public:
    SerialLineKey(SerialKeyPort& port, SerialLine line) : port_(port), line_(line) {}
    IoResult setKeyDown(bool down) override { return port_.setLine(line_, down); }

private:
    SerialKeyPort& port_;
    SerialLine line_;
};

class KeyOutput::ParallelKey final : public KeyLine {
public:
    explicit ParallelKey(ParallelKeyPort& port) : port_(port) {}
    IoResult setKeyDown(bool down) override { return port_.writeControl(down ? 3 : 2); }

private:
    ParallelKeyPort& port_;
};

KeyOutput::KeyOutput(KeyPorts& ports) : ports_(ports) {}

KeyOutput::~KeyOutput() = default;

bool KeyOutput::useSerial(const std::string& device, std::string& error) {
    if (serial_ && serial_->device() == device) return true;
    dtr_.reset();
    rts_.reset();
    serial_.reset();
    if (device.empty()) return true;
    serial_ = ports_.openSerial(device, error);
    if (!serial_) return false;
    dtr_ = std::make_unique<SerialLineKey>(*serial_, SerialLine::Dtr);
    rts_ = std::make_unique<SerialLineKey>(*serial_, SerialLine::Rts);
    return true;
}

bool KeyOutput::useParallel(int baseAddress, std::string& error) {
    if (parallel_ && parallelAddress_ == baseAddress) return true;
    control_.reset();
    parallel_.reset();
    parallel_ = ports_.openParallel(baseAddress, error);
    if (!parallel_) return false;
    parallelAddress_ = baseAddress;
    control_ = std::make_unique<ParallelKey>(*parallel_);
    return true;
}

void KeyOutput::close() {
    std::string unused;
    useSerial({}, unused);
    control_.reset();
    parallel_.reset();
}

KeyLine* KeyOutput::line(CwInterfaceKind kind) const {
    switch (kind) {
        case CwInterfaceKind::Rts: return rts_.get();
        case CwInterfaceKind::Dtr: return dtr_.get();
        case CwInterfaceKind::Printer: return control_.get();
        case CwInterfaceKind::None:
        case CwInterfaceKind::WinKey: return nullptr;
    }
    return nullptr;
}

}  // namespace topband
