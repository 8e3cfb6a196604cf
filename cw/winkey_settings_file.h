#pragma once
// WK.txt in the program's data folder (Velmor, Folders::DataFolder): the WinKeyer's settings, eight fields, one a line.
// The port, pin configuration and mode are bare numbers; the five setting fields are quoted texts, kept as typed
// (leaving a field decides what a text that is no number becomes). The last two fields came later: a file that ends
// after the sixth still reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/working_files.h"
#include "platform/files.h"

namespace topband {

// The setting fields hold a few digits; a longer text is damage, not a setting.
inline constexpr std::size_t kWinKeyFieldMaxLength = 10;

// Pin 5 of the keyer: a sidetone, PTT, or one of the two key outputs.
inline constexpr std::uint8_t kPinTone = 6;
inline constexpr std::uint8_t kPinPtt = 5;
inline constexpr std::uint8_t kPinKey5Off3Out = 4;
inline constexpr std::uint8_t kPinKey5Out3Off = 8;
// The paddle modes.
inline constexpr std::uint8_t kModeIambicB = 0;
inline constexpr std::uint8_t kModeIambicA = 16;
inline constexpr std::uint8_t kModeUltimatic = 32;
inline constexpr std::uint8_t kModeBug = 48;

struct WinKeySettings {
    std::uint8_t port = 0;              // WinKeyPort
    std::string speed = "18";           // txtWKWPM
    std::string weight = "50";          // txtWeight
    std::string leadIn = "0";           // txtLeadIn
    std::string tail = "0";             // txtTail
    std::string ratio = "50";           // txtRatio
    std::uint8_t pinConfig = kPinTone;  // WinKeyPinConfig
    std::uint8_t mode = kModeIambicB;   // WinKeyMode

    friend bool operator==(const WinKeySettings&, const WinKeySettings&) = default;
};

// Reads the fields in file order into `settings`, skipping a leading byte-order mark; the
// seventh and eighth only when the file goes on. Stops at the first field that is missing,
// does not convert (a number outside 0 to 255), holds a double quote or is longer than
// kWinKeyFieldMaxLength: false with `error` naming its line, the fields before it read.
bool readWinKeySettingsInto(std::string_view content, WinKeySettings& settings, std::string& error);

// The whole file, or nothing when a text holds a double quote or a line break.
std::optional<std::string> formatWinKeySettings(const WinKeySettings& settings);

// Reads the settings file of `folder` (whatever the letter case of its name) into `settings`
// as readWinKeySettingsInto does; false with `error` when there is none or it fails.
bool loadWinKeySettings(const Files& files, const std::string& folder, WinKeySettings& settings, std::string& error);

// Writes "WK.txt" into `folder` atomically.
IoResult writeWinKeySettings(Files& files, const std::string& folder, const WinKeySettings& settings);

}  // namespace topband
