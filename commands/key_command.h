#pragma once
// `topband key` keys a text on a serial port's DTR or RTS line through the same engine as the CW
// window, so that the keying can be tried and timed from a shell; `topband --list-ports` shows
// the serial devices and the port numbers that reach them.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cw/keyer.h"
#include "cw/winkey_settings_file.h"
#include "platform/key_line.h"
#include "platform/settings_store.h"
#include "platform/winkeyer.h"

namespace topband {

struct KeyRequest {
    std::string device;
    // A WinKeyer instead of a keying line: a port number ("3", mapped as the CW window maps it)
    // or a device path.
    std::string winkeyer;
    SerialLine line = SerialLine::Dtr;
    KeyTiming timing;  // 13 WPM by the Timer, as the CW window starts
    bool speedGiven = false;
    int wordSpace = 0;
    std::optional<double> loopOffset;  // the Loop method calibrates when none is given
    std::string text;
    std::string error;  // set when the words make no sense
};

// The words after "key": options, then the text (several words are joined with one blank).
KeyRequest parseKeyArguments(const std::vector<std::string>& words);

// Keys the text through a keying session and returns the process's exit code; what went wrong
// goes to `errors`. `terminated` is asked every few milliseconds for a termination signal (0:
// none); one ends the keying at once, the line released, with 128 + the signal.
int runKey(const KeyRequest& request, KeyPorts& ports, ElementClock& clock, const std::function<int()>& terminated,
           std::ostream& errors);

// Opens the WinKeyer as the setup window does, sends it the settings of `winKeySettings` (the
// --wpm speed in place of the stored one), feeds it the text as fast as its buffer takes it and
// returns once the keyer reports idle. A keyer that does not answer, or is lost on the way, is
// an error with exit code 1.
int runWinKeyerKey(const KeyRequest& request, WinKeyer& keyer, const WinKeySettings& winKeySettings,
                   const SettingsStore& settings, std::ostream& errors);

// The serial devices present, one a line, then "COMn = device" for each of the first
// kListedPortNumbers numbers that is mapped in the settings or whose default device is present.
int runListPorts(const KeyPorts& ports, const SettingsStore& settings, std::ostream& out);
inline constexpr int kListedPortNumbers = 16;

std::string keyUsageText();

}  // namespace topband
