#pragma once
// What keys the transmitter: the ports and the clock the keying thread times elements by.
// The program passes the real ones; tests pass recording ports and a virtual clock.
#include "cw/keyer.h"
#include "platform/key_line.h"

namespace topband {

struct KeyingDevices {
    KeyPorts& ports;
    ElementClock& clock;
};

}  // namespace topband
