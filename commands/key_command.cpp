/*
 * Turns the words after "key" into a KeyRequest, then keys its text either on a serial line
 * through a KeyingSession or by feeding a WinKeyer, and lists the serial ports. parseKeyArguments
 * hands each "--" word to takeOption, collects the other words as the text, and then checks the
 * combination. runKey works on its own copy of the timing and calibrates the Loop method first. It
 * then sends the text and polls for idle, checking for a termination signal in between.
 * runWinKeyerKey opens the keyer and applies the stored settings. It then sends one character at a
 * time whenever the keyer's status shows room in its buffer.
 */
#include "commands/key_command.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <cmath>
#include <thread>
#include <ostream>

#include "core/number_text.h"
#include "commands/option_value.h"
#include "core/port_mapping.h"
#include "cw/keying_session.h"
#include "cw/winkey_alphabet.h"
#include "cw/winkey_fields.h"
#include "platform/termination_signals.h"

namespace topband {
namespace {

// How often a keying command looks for a termination signal.
constexpr std::int64_t kSignalPollMs = 5;

// The program's own file, for the line that grants it real-time priority.
std::string ownProgramFile() {
    // The error_code overload of read_symlink does not throw. When the link cannot be read, the
    // bare program name is used instead.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("topband") : file.string();
}

// Each optionValue call gives nothing unless words[i] is that option, so the chain tries the names
// in turn. A match may advance i past its value. When the value is missing, the error is already
// set and an empty value falls through; the caller's loop then stops on that error.
void takeOption(const std::vector<std::string>& words, std::size_t& i, KeyRequest& request) {
    std::string& error = request.error;
    if (auto device = optionValue(words, i, "--port-device", error)) {
        request.device = *device;
    } else if (auto keyer = optionValue(words, i, "--winkeyer", error)) {
        request.winkeyer = *keyer;
    } else if (auto line = optionValue(words, i, "--line", error)) {
        if (*line == "dtr")
            request.line = SerialLine::Dtr;
        else if (*line == "rts")
            request.line = SerialLine::Rts;
        else
            error = "--line takes dtr or rts";
    } else if (auto wpm = optionValue(words, i, "--wpm", error)) {
        // Any text that parseNumber rejects, or a speed outside kMinWpm..kMaxWpm, gives the error.
        // speedGiven records that the speed came from the words, which the WinKeyer check and
        // runWinKeyerKey rely on.
        const std::optional<double> speed = parseNumber(*wpm);
        if (speed && *speed >= kMinWpm && *speed <= kMaxWpm) {
            request.timing.wpm = *speed;
            request.speedGiven = true;
        } else
            error = "--wpm takes a speed from 5 to 99";
    } else if (auto method = optionValue(words, i, "--method", error)) {
        if (*method == "timer")
            request.timing.method = WaitMethod::Timer;
        else if (*method == "sleep")
            request.timing.method = WaitMethod::Sleep;
        else if (*method == "loop")
            request.timing.method = WaitMethod::Loop;
        else
            error = "--method takes timer, sleep or loop";
    } else if (auto space = optionValue(words, i, "--word-space", error)) {
        // parseInteger gives nothing outside the range from -8 to kMaxWordSpace, so out-of-range
        // counts and text that is not a number share one message.
        const std::optional<std::int64_t> units = parseInteger(*space, -8, kMaxWordSpace);
        if (units)
            request.wordSpace = static_cast<int>(*units);
        else
            error = "--word-space takes whole units from -8 to " + std::to_string(kMaxWordSpace);
    } else if (auto offset = optionValue(words, i, "--loop-offset", error)) {
        // The count may be fractional, but it must lie between 1 and kMaxLoopOffset.
        const std::optional<double> loops = parseNumber(*offset);
        if (loops && *loops >= 1 && *loops <= kMaxLoopOffset)
            request.loopOffset = *loops;
        else
            error = "--loop-offset takes the delay-loop count of 60 ms, at least 1";
    } else {
        // Every other word that starts with "--" ends here, before the "--" marker is seen.
        error = "unknown option \"" + words[i] + "\" for key";
    }
}

}  // namespace

// Options and text may be interleaved. For example, "CQ --wpm 20 TEST" gives 20 WPM and the text
// "CQ TEST". After a lone "--", every word is text, including ones that look like options. The
// loop stops at the first error.
KeyRequest parseKeyArguments(const std::vector<std::string>& words) {
    KeyRequest request;
    bool optionsEnded = false;
    std::vector<std::string> textWords;
    for (std::size_t i = 0; i < words.size() && request.error.empty(); ++i) {
        if (!optionsEnded && words[i] == "--")
            optionsEnded = true;
        else if (!optionsEnded && words[i].size() > 1 && words[i].rfind("--", 0) == 0)
            takeOption(words, i, request);
        else
            textWords.push_back(words[i]);
    }
    // The text words are joined with one blank. They are joined even when an error was found, so
    // the request returned with that error still carries the text.
    for (const std::string& word : textWords) request.text += (request.text.empty() ? "" : " ") + word;
    if (!request.error.empty()) return request;
    // Equal emptiness means both were given or neither was, and either case is an error.
    if (request.device.empty() == request.winkeyer.empty())
        request.error = "key needs either --port-device DEVICE or --winkeyer PORT-OR-DEVICE";
    else if (!request.winkeyer.empty() && request.speedGiven &&
             (request.timing.wpm != std::floor(request.timing.wpm) || request.timing.wpm < kWkMinWpm ||
              request.timing.wpm > kWkMaxWpm))
        request.error = "--wpm takes a whole speed from 5 to 99 with --winkeyer";
    else if (request.text.empty())
        request.error = "key needs a text to key";
    // A WinKeyer speed must be whole. For example, --wpm 20.5 is accepted on a line but rejected
    // with --winkeyer.
    return request;
}

int runKey(const KeyRequest& request, KeyPorts& ports, ElementClock& clock, const std::function<int()>& terminated,
           std::ostream& errors) {
    // A copy, because the request is const and the Loop method's offset has to be filled in before
    // the session gets the timing.
    KeyTiming timing = request.timing;
    if (timing.method == WaitMethod::Loop) {
        // An explicit --loop-offset skips calibration. A calibrated count of zero or less means
        // calibration failed, and the command stops before opening anything.
        timing.loopOffset = request.loopOffset ? *request.loopOffset : calibrateLoop(clock);
        if (timing.loopOffset <= 0) {
            errors << "topband key: the delay loop could not be calibrated; give --loop-offset\n";
            return 1;
        }
    }
    // The session's callback and this function both write to `failure` and `errors`, so every
    // access takes this mutex.
    std::mutex failureMutex;
    std::string failure;
    KeyingSession session(ports, clock, [&](const KeyingEvent& event) {
        std::lock_guard lock(failureMutex);
        if (event.kind == KeyingEvent::Kind::RealTimeRefused)
            errors << "topband key: " << realTimeRefusedNotice(ownProgramFile()) << "\n";
        // Only port and keying failures end in exit code 1, and only the first one's text is kept.
        if (event.kind != KeyingEvent::Kind::PortFailed && event.kind != KeyingEvent::Kind::KeyingFailed) return;
        if (failure.empty()) failure = event.error;
    });
    const CwInterfaceKind line = request.line == SerialLine::Dtr ? CwInterfaceKind::Dtr : CwInterfaceKind::Rts;
    session.useInterface({line, request.device, 0});
    session.useSettings({timing, request.wordSpace});
    session.send(request.text);
    // A termination signal cuts the character short: the line is released within a wait's slice.
    while (!session.waitUntilIdle(kSignalPollMs)) {
        if (const int signal = terminated()) {
            // Abandoning is followed by one more short wait so the session can release the line
            // before the exit status is returned.
            session.abandon();
            session.waitUntilIdle(kSignalPollMs);
            errors << "topband key: stopped by " << TerminationSignals::name(signal) << "\n";
            return TerminationSignals::exitStatusFor(signal);
        }
    }
    // The lock is taken again so that a late callback cannot change `failure` while it is read.
    std::lock_guard lock(failureMutex);
    if (failure.empty()) return 0;
    errors << "topband key: " << failure << "\n";
    return 1;
}

namespace {

// The pause between status polls, and after each character handed to the keyer.
constexpr std::chrono::milliseconds kFeedPause{10};
// A keyer whose buffer stays full this long while it answers is stuck (paused, for example).
constexpr std::chrono::seconds kLongestFullBuffer{60};

// A port number as the CW window maps it, or the device itself.
std::string winKeyerDevice(const std::string& portOrDevice, const SettingsStore& settings) {
    // Only a whole number from 1 to 255 is taken as a port number. For example, "3" goes through
    // serialPortDevice, while "0", "256" or "/dev/ttyUSB0" are used as the device itself.
    if (const std::optional<std::int64_t> number = parseInteger(portOrDevice, 1, 255))
        return serialPortDevice(static_cast<int>(*number), settings);
    return portOrDevice;
}

// The setup window's order: speed, weight, lead-in and tail, ratio, then pins and mode; a field
// that the window would not send is not sent.
void applyWinKeySettings(WinKeyer& keyer, const WinKeySettings& settings, std::optional<int> speed) {
    // Without --wpm, the stored speed is sent only when leaveWinKeyField reports that the window
    // would send it.
    if (!speed) speed = leaveWinKeyField(settings.speed, kWinKeySpeedRule).sent;
    if (speed) keyer.wk_wpm(*speed);
    if (const std::optional<int> weight = leaveWinKeyField(settings.weight, kWinKeyWeightRule).sent)
        keyer.wk_weight(*weight);
    const std::optional<int> leadIn = leaveWinKeyField(settings.leadIn, kWinKeyLeadTailRule).sent;
    const std::optional<int> tail = leaveWinKeyField(settings.tail, kWinKeyLeadTailRule).sent;
    // Lead-in and tail go out in one command, so both must be sendable or neither is sent.
    if (leadIn && tail) keyer.wk_ptt_leadtail(*leadIn, *tail);
    if (const std::optional<int> ratio = leaveWinKeyField(settings.ratio, kWinKeyRatioRule).sent)
        keyer.wk_ditdah_ratio(*ratio);
    // The pin configuration and mode are sent unconditionally, after the optional fields.
    keyer.wk_pincfg(settings.pinConfig);
    keyer.wk_setmode(settings.mode);
}

// Reads the status until `enough` holds; false with `error` when the keyer is lost or stuck.
bool awaitStatus(WinKeyer& keyer, bool (*enough)(int), std::string& error) {
    // The deadline is fixed when the wait starts. A keyer that keeps answering without ever
    // meeting `enough` gives up after kLongestFullBuffer.
    const auto giveUp = std::chrono::steady_clock::now() + kLongestFullBuffer;
    for (;;) {
        const int status = keyer.wk_getstatus();
        // Checked after each status read, so that a keyer lost during the read is reported with
        // its lost reason rather than its status being trusted.
        if (!keyer.isOpen()) {
            error = keyer.lostReason();
            return false;
        }
        if (enough(status)) return true;
        if (std::chrono::steady_clock::now() > giveUp) {
            error = "the WinKeyer does not take more text";
            return false;
        }
        std::this_thread::sleep_for(kFeedPause);
    }
}

}  // namespace

int runWinKeyerKey(const KeyRequest& request, WinKeyer& keyer, const WinKeySettings& winKeySettings,
                   const SettingsStore& settings, std::ostream& errors) {
    const std::string device = winKeyerDevice(request.winkeyer, settings);
    std::uint8_t version = 0;
    const int opened = keyer.wk_open(version, device);
    // Both a success code and a nonzero version are required. The message names "port 0" when the
    // mapped device is empty.
    if (opened != kWkSuccess || version == 0) {
        errors << "topband key: no WinKeyer answers on " << (device.empty() ? "port 0" : device) << " ("
               << winKeyerResultText(opened) << ")\n";
        return 1;
    }
    std::optional<int> speed;
    // The parser has already checked that a given speed is whole for the WinKeyer, so the cast
    // loses nothing.
    if (request.speedGiven) speed = static_cast<int>(request.timing.wpm);
    applyWinKeySettings(keyer, winKeySettings, speed);
    std::string error;
    for (const char character : request.text) {
        // Sent in the engine's alphabet, so the keyer keys what `topband key` on a line would;
        // what the engine does not key costs no wait.
        const std::string sent = winKeyerBytes(character);
        // Characters without bytes are skipped before any status wait.
        if (sent.empty()) continue;
        // Before each character, the status must show the buffer below full.
        if (!awaitStatus(
                keyer, [](int status) { return status < kWkStatusFull; }, error))
            break;
        keyer.sendText(sent);
        std::this_thread::sleep_for(kFeedPause);
    }
    // After the last character, the command waits for idle, so it returns only once keying has
    // ended. This wait is skipped when an error already stopped the feed.
    if (error.empty())
        awaitStatus(
            keyer, [](int status) { return status == kWkStatusIdle; }, error);
    // The keyer is closed on both the success and the error path before the result is reported.
    keyer.wk_close();
    if (error.empty()) return 0;
    errors << "topband key: " << error << "\n";
    return 1;
}

// Present devices come first. Then each number up to kListedPortNumbers is listed only if its
// device is present or its serialPortKey setting is non-empty. For example, an unmapped number
// whose default device is absent is skipped.
int runListPorts(const KeyPorts& ports, const SettingsStore& settings, std::ostream& out) {
    const std::vector<std::string> present = ports.serialDevices();
    for (const std::string& device : present) out << device << "\n";
    for (int number = 1; number <= kListedPortNumbers; ++number) {
        const std::string device = serialPortDevice(number, settings);
        const bool isPresent = std::find(present.begin(), present.end(), device) != present.end();
        if (!isPresent && settings.value(serialPortKey(number)).empty()) continue;
        out << describeSerialPort(number, settings) << (isPresent ? "" : " (not present)") << "\n";
    }
    return 0;
}

std::string keyUsageText() {
    return "  key --port-device DEVICE [--line dtr|rts] [--wpm N] [--method timer|sleep|loop]\n"
           "      [--word-space N] [--loop-offset N] [--] TEXT\n"
           "                    key TEXT on the DTR (or RTS) line of a serial device with the CW\n"
           "                    window's engine: 13 WPM by the timer unless told otherwise; the\n"
           "                    loop method calibrates first unless given its count per 60 ms\n"
           "  key --winkeyer PORT-OR-DEVICE [--wpm N] [--] TEXT\n"
           "                    feed TEXT to a WinKeyer (a CW port number or a device) with the\n"
           "                    settings of WK.txt in the data folder, --wpm (5 to 99) in place of\n"
           "                    the stored speed; returns once the keyer has sent it all\n"
           "  --list-ports      print the serial devices present, stable /dev/serial/by-id names\n"
           "                    first, then the device each CW port number keys (COMn = DEVICE;\n"
           "                    the setting ComPortN chooses another device for port N)\n";
}

}  // namespace topband
