#pragma once
// The keying subsystem's part of the shared state: the flags the main window, the CW window and
// code practice share, read and written on the user-interface thread only. What is being sent
// belongs to the keying session.
#include <cstdint>
#include <string>

namespace topband {

// Which interface keys the transmitter.
enum class CwInterfaceKind : std::uint8_t { None = 0, Rts = 1, Dtr = 2, Printer = 3, WinKey = 5 };

struct CwState {
    bool KeyboardCW = false;       // typed characters are keyed instead of entering the fields
    std::uint8_t CWInterface = 0;  // a CwInterfaceKind value, as CW.txt stores it
    std::string MacroNumber;       // substituted for "#"; nothing sets it
};

}  // namespace topband
