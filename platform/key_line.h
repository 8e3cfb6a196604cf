#pragma once
// Keying lines: what the Morse engine switches. A serial port's DTR or RTS line, or bit 0 of
// a parallel port's control register (3 key down, 2 key up).
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"  // IoResult

namespace topband {

class KeyLine {
public:
    virtual ~KeyLine() = default;
    // Sets the line; fails with the system's description when the device went away.
    // Called from the keying thread.
    virtual IoResult setKeyDown(bool down) = 0;
};

enum class SerialLine { Dtr, Rts };

// An open serial device used only for its control lines: nothing is ever written to it, and
// DTR and RTS are both low from the moment it is open (a rig with PTT on RTS must not key).
class SerialKeyPort {
public:
    virtual ~SerialKeyPort() = default;
    virtual std::string device() const = 0;
    virtual IoResult setLine(SerialLine line, bool high) = 0;
};

// An open parallel port (ppdev, claimed): writes its control register.
class ParallelKeyPort {
public:
    virtual ~ParallelKeyPort() = default;
    virtual std::string device() const = 0;
    virtual IoResult writeControl(unsigned char value) = 0;
};

// The DTR or RTS line of an open serial port as the key: high is key down.
class SerialKeyLine : public KeyLine {
public:
    SerialKeyLine(SerialKeyPort& port, SerialLine line) : port_(port), line_(line) {}
    IoResult setKeyDown(bool down) override { return port_.setLine(line_, down); }

private:
    SerialKeyPort& port_;
    SerialLine line_;
};

// Bit 0 of an open parallel port's control register as the key: 3 key down, 2 key up.
class ParallelKeyLine : public KeyLine {
public:
    explicit ParallelKeyLine(ParallelKeyPort& port) : port_(port) {}
    IoResult setKeyDown(bool down) override { return port_.writeControl(down ? kKeyDownControl : kKeyUpControl); }

    static constexpr unsigned char kKeyDownControl = 3;
    static constexpr unsigned char kKeyUpControl = 2;

private:
    ParallelKeyPort& port_;
};

// Opens keying ports. The real one uses termios/ioctl on serial devices and ppdev on
// /dev/parportN; tests record what is done to the lines.
class KeyPorts {
public:
    virtual ~KeyPorts() = default;
    // Opens `device` (for example /dev/ttyUSB0 or /dev/serial/by-id/...) and clears DTR and RTS
    // before returning. A terminal without modem lines (a pty) opens too; setting a line on it
    // then fails. Closing the port clears both lines again.
    virtual std::unique_ptr<SerialKeyPort> openSerial(const std::string& device, std::string& error) = 0;
    // Opens and claims the /dev/parportN whose base address is `baseAddress`.
    virtual std::unique_ptr<ParallelKeyPort> openParallel(int baseAddress, std::string& error) = 0;
    // The serial devices present, stable /dev/serial/by-id names first.
    virtual std::vector<std::string> serialDevices() const = 0;
};

}  // namespace topband
