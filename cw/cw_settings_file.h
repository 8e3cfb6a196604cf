#pragma once
// CW.txt in the working folder: the eleven function-key messages and the keying settings,
// eighteen fields, one a line. Texts are quoted, the interface and the display flag are bare.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/working_files.h"
#include "platform/files.h"

namespace topband {

inline constexpr std::size_t kCwMessageCount = 11;
// No field of the file is longer: a longer one is damage, not a setting.
inline constexpr std::size_t kCwFieldMaxLength = 250;

struct CwSettings {
    // F1 to F9 (Text1 to Text9), then F10 (Text12) and F11 (Text13).
    std::array<std::string, kCwMessageCount> messages;
    std::string port = "0";                 // Text10
    std::string speed = "13";               // Text11
    std::string wordSpace = "0";            // txtSpace
    std::uint8_t interface = 0;             // CWInterface: 0, 1, 2, 3 or 5
    std::string parallelAddress = "&H378";  // Text14
    bool displayText = true;                // Check1
    std::string repeatPause = "0";          // txtCWLoop

    friend bool operator==(const CwSettings&, const CwSettings&) = default;
};

// True for the interface values the file and the window know.
constexpr bool isKnownCwInterface(std::int64_t value) { return value >= 0 && value <= 5 && value != 4; }

// What an empty ninth field (the F9 message, which Test sends) reads as.
inline constexpr const char* kEmptyF9Message = "VVV DE ";

// Reads the fields in file order into `settings`, skipping a leading byte-order mark. Stops at
// the first field that is missing, does not convert, holds a double quote, is longer than kCwFieldMaxLength or (for
// the interface) names no interface: false with `error` naming its line. The fields before it
// are in `settings`; the others keep what `settings` held.
bool readCwSettingsInto(std::string_view content, CwSettings& settings, std::string& error);

// The whole file, or nothing when a text holds a double quote or a line break.
std::optional<std::string> formatCwSettings(const CwSettings& settings);

// Reads the settings file of `folder`, found whatever the letter case of its name, into
// `settings` as readCwSettingsInto does; false with `error` when there is none or it fails.
bool loadCwSettings(const Files& files, const std::string& folder, CwSettings& settings, std::string& error);

// Writes "CW.txt" into `folder` atomically, then removes a copy whose name differs only in
// letter case ("cw.txt"), so that one file remains.
IoResult writeCwSettings(Files& files, const std::string& folder, const CwSettings& settings);

}  // namespace topband
