#pragma once
// What keys the transmitter: the ports and the clock the keying thread times elements by, and
// the WinKeyer. The program passes the real ones; tests pass recording ones and a virtual clock.
#include "cw/keyer.h"
#include "platform/key_line.h"
#include "platform/winkeyer.h"

namespace topband {

struct KeyingDevices {
    KeyPorts& ports;
    ElementClock& clock;
    WinKeyer& winKeyer;
};

}  // namespace topband
