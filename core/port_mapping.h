#pragma once
// What the CW window's port fields stand for. A serial port is a number, as the settings file
// keeps it; on Linux number N is the device in the settings-store key "ComPortN" when that is
// set, else /dev/ttyS(N-1). A parallel port is its base address, found among the ppdev ports.
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace topband {

// The settings-store key that maps serial port `number` to a device: "ComPort3".
std::string serialPortKey(int number);

// The device of serial port `number`; empty for 0 (none) and below. A bare name in the setting
// ("ttyUSB0") is taken as /dev/ttyUSB0.
std::string serialPortDevice(int number, const SettingsStore& settings);

// Shown beside the port field: "COM3 = /dev/ttyS2", or "none" for port 0.
std::string describeSerialPort(int number, const SettingsStore& settings);

// The highest I/O address a parallel port's base may have: its control register is base + 2.
inline constexpr int kMaxParallelBase = 0xFFFF - 2;

// A base address as typed: hexadecimal after "&H" (or "0x"), any letter case, or decimal
// ("&H378" and "888" are the same port); blanks around it are allowed. Nothing when the text is
// not an address from 1 to kMaxParallelBase.
std::optional<int> parseParallelAddress(std::string_view text);

// The control register of the port at `base`, the one the key is written to.
constexpr int controlRegisterOf(int base) { return base + 2; }

}  // namespace topband
