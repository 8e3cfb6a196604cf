#pragma once
// A serial port for data (the packet TNC): settings, handshaking, the DTR and RTS lines, and
// reads that never wait.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace topband {

enum class Handshake { None, XonXoff, RtsCts, RtsCtsAndXonXoff };

struct SerialSettings {
    int baud = 9600;
    char parity = 'N';  // 'N', 'O' or 'E'
    int dataBits = 8;   // 7 or 8
    int stopBits = 1;   // 1 or 2
    Handshake handshake = Handshake::None;
};

// "9600,N,8,1" read back; false for anything else.
bool parseSerialSettings(std::string_view text, SerialSettings& settings);

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens `device` with the settings, DTR and RTS off; false with `error` when it cannot be
    // opened or configured (the port stays closed then).
    virtual bool open(const std::string& device, const SerialSettings& settings, std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // False when the line cannot be set (a pty has no modem lines).
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // What has arrived, at most `maxBytes`; empty when nothing has. A port that has gone away
    // (a USB adapter pulled) closes itself and sets `error`.
    virtual std::string readAvailable(std::size_t maxBytes, std::string& error) = 0;
    virtual bool write(std::string_view bytes, std::string& error) = 0;
};

// A termios serial port on Linux.
std::unique_ptr<SerialPort> makeTermiosSerialPort();

}  // namespace topband
