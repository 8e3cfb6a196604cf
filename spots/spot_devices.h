#pragma once
// What the spot session reaches its sources through. The program passes the real ones;
// tests pass a pty, a loopback socket or a fake engine.
#include <functional>
#include <memory>

#include "platform/packet_engine.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/tcp_socket.h"

namespace topband {

struct SpotDevices {
    std::function<std::unique_ptr<SerialPort>()> serialPort;
    std::function<std::unique_ptr<TcpSocket>()> tcpSocket;
    // The engine at the host and port the settings store names (127.0.0.1:8000 by default).
    std::function<std::unique_ptr<PacketEngine>(const SettingsStore&)> packetEngine;
};

// The termios port, the Qt socket and the engine over TCP.
SpotDevices realSpotDevices();

}  // namespace topband
