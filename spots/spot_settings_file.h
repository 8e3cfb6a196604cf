#pragma once
// PackSpot.txt in the working folder: the spotting window's settings, fourteen lines of one
// value each (texts quoted, numbers bare, the "List" option as #TRUE# or #FALSE#).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/working_files.h"
#include "platform/files.h"

namespace topband {

// No text of the file is longer: a longer one is damage, not a setting.
inline constexpr std::size_t kSpotFieldMaxLength = 255;

struct SpotSettings {
    std::string BaudText = "9600";
    std::string ParityText = "N";
    std::string DataBitsText = "8";
    std::string StopBitsText = "1";
    std::uint8_t CommPortNumber = 1;  // 1..10
    std::string PowerLine = "N";      // "N", "R" or "D"
    std::string SpotSource;           // "None", "TNC", "Telnet", "AGW Packet Engine"
    bool convertToHex = false;        // line 8, 0 or 1
    std::uint8_t HandshakeMode = 3;   // 1..4
    bool listDxOnly = false;          // line 10: stored, never applied
    bool listOption = false;          // line 11: the main window shows the list, not the band map
    std::string hexText = "03";
    std::string telnetPort;
    std::string telnetHost;

    friend bool operator==(const SpotSettings&, const SpotSettings&) = default;
};

// The four sources in the order of the window's list.
inline constexpr const char* kSpotSources[] = {"None", "TNC", "Telnet", "AGW Packet Engine"};
bool isSpotSource(std::string_view text);

// Reads all fourteen values; nothing (with `error` naming the line) when the file is short or
// a value is damaged or out of range, so that a damaged file leaves every default in place.
std::optional<SpotSettings> readSpotSettings(std::string_view content, std::string& error);
// The whole file; nothing when a text cannot stand in a quoted field.
std::optional<std::string> formatSpotSettings(const SpotSettings& settings);

// The file of `folder`, found whatever the letter case of its name.
std::optional<SpotSettings> loadSpotSettings(const Files& files, const std::string& folder, std::string& error);
// Writes "PackSpot.txt" atomically (and removes a copy whose name differs only in case).
IoResult writeSpotSettings(Files& files, const std::string& folder, const SpotSettings& settings);

// "9600,N,8,1": baud, parity, data bits and stop bits.
std::string commSettingsText(const SpotSettings& settings);

}  // namespace topband
