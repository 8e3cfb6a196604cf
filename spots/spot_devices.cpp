/*
 * Builds the devices the running program uses: the serial port and TCP socket makers pass straight
 * through, while the engine maker reads host and port from the settings each time it is called.
 */
#include "spots/spot_devices.h"

#include <charconv>
#include <string>

namespace topband {
namespace {

// The stored port when it is one, else the engine's usual port.
int enginePort(const std::string& text) {
    // Only text that is wholly a number from 1 to 65535 is kept; "8000x", "" and "0" all give
    // kAgwDefaultPort.
    int port = 0;
    const char* end = text.data() + text.size();
    const auto [rest, failure] = std::from_chars(text.data(), end, port);
    return failure == std::errc() && rest == end && port > 0 && port <= 65535 ? port : kAgwDefaultPort;
}

}  // namespace

SpotDevices realSpotDevices() {
    SpotDevices devices;
    devices.serialPort = makeTermiosSerialPort;
    devices.tcpSocket = makeQtTcpSocket;
    devices.packetEngine = [](const SettingsStore& settings) {
        std::string host = settings.value(kAgwHostKey, kAgwDefaultHost);
        // A host that is stored but empty counts as unset.
        if (host.empty()) host = kAgwDefaultHost;
        return makeAgwTcpEngine(host, enginePort(settings.value(kAgwPortKey, std::to_string(kAgwDefaultPort))));
    };
    return devices;
}

}  // namespace topband
