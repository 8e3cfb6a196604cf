#pragma once
// The port the CW window keys through. A serial port stays open while its device stays the
// same and a parallel port while its address does, so that a port is opened (with both
// control lines low) once, not at every change of focus. Each hands out the line an interface
// keys: DTR or RTS of the serial port, or the parallel port's control register (3 key down,
// 2 key up).
#include <memory>
#include <string>

#include "cw/cw_state.h"
#include "platform/key_line.h"

namespace topband {

class KeyOutput {
public:
    explicit KeyOutput(KeyPorts& ports);
    ~KeyOutput();
    KeyOutput(const KeyOutput&) = delete;
    KeyOutput& operator=(const KeyOutput&) = delete;

    // Serial keying on `device`; empty closes the serial port. An open port of that device is
    // kept, another one is closed first. False with `error` when `device` cannot be opened; no
    // serial port is open then.
    bool useSerial(const std::string& device, std::string& error);
    // Parallel keying at `baseAddress`, kept open in the same way.
    bool useParallel(int baseAddress, std::string& error);
    // Closes both ports; the next use opens them again.
    void close();

    // The line `kind` keys, or nullptr when its port is not open (WinKey and None key no line).
    KeyLine* line(CwInterfaceKind kind) const;

private:
    KeyPorts& ports_;
    std::unique_ptr<SerialKeyPort> serial_;
    std::unique_ptr<KeyLine> dtr_;
    std::unique_ptr<KeyLine> rts_;
    std::unique_ptr<ParallelKeyPort> parallel_;
    std::unique_ptr<KeyLine> control_;
    int parallelAddress_ = 0;
};

}  // namespace topband
