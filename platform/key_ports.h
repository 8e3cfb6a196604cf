#pragma once
// The real keying ports: serial control lines with ioctl TIOCMBIS/TIOCMBIC, parallel ports
// through ppdev (PPEXCL, PPCLAIM, PPWCONTROL).
#include <chrono>
#include <functional>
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

// How a parallel port is claimed. PPCLAIM has no non-blocking form: the kernel sleeps until the
// port is free. So the claim runs on a thread of its own and the caller waits at most `wait`
// for it; a claim that answers later gives the port back at once.
struct ParallelClaim {
    std::chrono::milliseconds wait{1000};
    // 0 or an errno. Empty: PPEXCL, then PPCLAIM. Tests put a claim here that answers late.
    std::function<int(int fd)> claim;
};

class RealKeyPorts : public KeyPorts {
public:
    RealKeyPorts() = default;
    explicit RealKeyPorts(KeyPortPlaces places, ParallelClaim claim = {})
        : places_(std::move(places)), claim_(std::move(claim)) {}

    // Refuses what is not a terminal, so that a mistyped path never gets opened for writing.
    // Sets HUPCL and checks that it holds: the kernel then lowers DTR and RTS at the last close,
    // which also comes when the program is killed.
    std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) override;
    // Opens /dev/parportN without blocking and claims it for this program alone; a port another
    // program or driver holds is refused with that said, after at most the claim's wait.
    std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) override;
    // by-id links (sorted), then ttyS ports with a UART behind them, ttyUSB and ttyACM, in number order.
    std::vector<std::string> serialDevices() const override;

private:
    KeyPortPlaces places_;
    ParallelClaim claim_;
};

}  // namespace topband
