/*
 * Turns the CW window's serial port numbers into device paths, using mappings from the settings
 * store. It also turns typed parallel addresses into checked base addresses.
 */
#include "core/port_mapping.h"

#include <charconv>

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {

std::string serialPortKey(int number) { return "ComPort" + std::to_string(number); }

std::string serialPortDevice(int number, const SettingsStore& settings) {
    if (number <= 0) return {};
    const std::string chosen(trimBlanks(settings.value(serialPortKey(number))));
    // Port 3 with no setting gives "/dev/ttyS2", because port numbers count from 1 and the devices
    // count from 0.
    if (chosen.empty()) return "/dev/ttyS" + std::to_string(number - 1);
    return chosen.front() == '/' ? chosen : "/dev/" + chosen;
}

std::string describeSerialPort(int number, const SettingsStore& settings) {
    if (number <= 0) return "none";
    return "COM" + std::to_string(number) + " = " + serialPortDevice(number, settings);
}

std::optional<int> parseParallelAddress(std::string_view text) {
    text = trimBlanks(text);
    int base = 10;
    if (startsWithIgnoringCase(text, "&H") || startsWithIgnoringCase(text, "0x")) {
        text.remove_prefix(2);
        base = 16;
    }
    int address = 0;
    const char* const end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, address, base);
    // The '-' check is needed because from_chars accepts a leading minus sign for an int. The
    // check of read.ptr against end refuses trailing text, so "378h" read as decimal is rejected.
    if (text.empty() || text.front() == '-' || read.ec != std::errc() || read.ptr != end) return std::nullopt;
    if (address < 1 || address > kMaxParallelBase) return std::nullopt;
    return address;
}

}  // namespace topband
