#pragma once
// The keying subsystem's part of the shared state: the text still to be keyed and the flags
// the main window, the CW window and code practice share. Everything here is read and written
// on the user-interface thread only; the keying thread sees one character at a time.
#include <cstdint>
#include <string>

namespace topband {

// Which interface keys the transmitter.
enum class CwInterfaceKind : std::uint8_t { None = 0, Rts = 1, Dtr = 2, Printer = 3, WinKey = 5 };

struct CwState {
    std::string CWBuffer;          // characters still to be keyed
    bool CWSending = false;        // a drain of CWBuffer is running
    bool CWRepeat = false;         // the F1 message is to repeat after its pause
    bool KeyboardCW = false;       // typed characters are keyed instead of entering the fields
    std::uint8_t CWInterface = 0;  // a CwInterfaceKind value, as CW.txt stores it
    std::string MacroNumber;       // substituted for "#"; nothing sets it
};

}  // namespace topband
