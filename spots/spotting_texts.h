#pragma once
// The fixed texts of the spotting window: socket errors, the help paragraphs and the messages
// of a failed open.
#include <string>
#include <string_view>

namespace topband {

// The text of a socket error number; "Error number N" for a number the table lacks.
std::string socketErrorText(int code);

// The help shown for a selected source ("None", "TNC", "Telnet", "AGW Packet Engine"); empty
// for anything else. Each paragraph ends in CR LF CR LF.
std::string spottingHelp(std::string_view selectedItem);

// The line naming where the packet engine is found, as the help and the failure texts show it.
extern const char* const kPacketEngineDownloadLine;

inline constexpr const char* kSerialOpenFailedText =
    "The comm port that you selected for DX Spotting is either in use, invalid or the settings that you have "
    "selected are invalid.  Please select another combination or choose None for your DX Spot selection.";
inline constexpr const char* kSerialOpenFailedTitle = "Invalid Comm Settings.";
inline constexpr const char* kPacketEngineFailedTitle = "Unable to connect to the AGW Packet Engine.";
// The message box text and the traffic-display text of a packet engine that cannot be reached.
std::string packetEngineFailedMessage();
std::string packetEngineFailedTraffic();

}  // namespace topband
