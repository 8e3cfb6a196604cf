#pragma once
// The real keying ports: serial control lines with ioctl TIOCMBIS/TIOCMBIC, parallel ports
// through ppdev (PPCLAIM, PPWCONTROL).
#include <string>
#include <utility>

#include "platform/key_line.h"

namespace topband {

// Where the devices and the kernel's descriptions of them are; tests point them at a folder.
struct KeyPortPlaces {
    std::string devices = "/dev";
    std::string parports = "/proc/sys/dev/parport";  // parportN/base-addr
    std::string ttyClass = "/sys/class/tty";         // ttySN/type: 0 when no UART is there
};

class RealKeyPorts : public KeyPorts {
public:
    RealKeyPorts() = default;
    explicit RealKeyPorts(KeyPortPlaces places) : places_(std::move(places)) {}

    // Refuses what is not a terminal, so that a mistyped path never gets opened for writing.
    std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) override;
    std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) override;
    // by-id links (sorted), then ttyS ports with a UART behind them, ttyUSB and ttyACM, in number order.
    std::vector<std::string> serialDevices() const override;

private:
    KeyPortPlaces places_;
};

}  // namespace topband
