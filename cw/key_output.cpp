/*
 * Keeps the keying ports open across repeated choices and hands out the line each interface keys.
 * useSerial and useParallel return at once when that device or address is already open; otherwise
 * they drop the old lines and port, open the new one, and build its lines on it. close goes
 * through useSerial with an empty device, then drops the parallel port.
 */
#include "cw/key_output.h"

namespace topband {

KeyOutput::KeyOutput(KeyPorts& ports) : ports_(ports) {}

KeyOutput::~KeyOutput() = default;

bool KeyOutput::useSerial(const std::string& device, std::string& error) {
    if (serial_ && serial_->device() == device) return true;
    // The lines go before the port they were built on.
    dtr_.reset();
    rts_.reset();
    serial_.reset();
    if (device.empty()) return true;
    serial_ = ports_.openSerial(device, error);
    if (!serial_) return false;
    dtr_ = std::make_unique<SerialKeyLine>(*serial_, SerialLine::Dtr);
    rts_ = std::make_unique<SerialKeyLine>(*serial_, SerialLine::Rts);
    return true;
}

bool KeyOutput::useParallel(int baseAddress, std::string& error) {
    if (parallel_ && parallelAddress_ == baseAddress) return true;
    control_.reset();
    parallel_.reset();
    parallel_ = ports_.openParallel(baseAddress, error);
    if (!parallel_) return false;
    parallelAddress_ = baseAddress;
    control_ = std::make_unique<ParallelKeyLine>(*parallel_);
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
