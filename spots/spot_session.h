#pragma once
// The spot session: the program's one open spot source (a TNC on a serial port, a DX cluster
// over Telnet, the AGW packet engine), the receiver that cuts its text into lines and finds the
// spots, the traffic text, and the poll timer that reads the TNC and the engine. It has no
// window: the main window owns one for the life of the program, so spots keep coming whether
// the spotting window is shown, hidden or was never made; the spotting window only edits the
// settings and shows the traffic. `topband spots` runs one too. All it has to say goes to its
// owner through SpotSessionEvents; an event left empty is ignored.
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings_store.h"
#include "spots/spot_devices.h"
#include "spots/spot_receiver.h"
#include "spots/spot_settings_file.h"
#include "spots/spot_state.h"
#include "spots/telnet_source.h"
#include "spots/traffic_display.h"

namespace topband {

// A source that closed by itself.
struct SourceFailure {
    std::string text;      // what happened, in one sentence
    std::string title;     // not empty when the operator must acknowledge it: a message box's title
    bool opening = false;  // it never opened: the settings are the operator's to mend
};

struct SpotSessionEvents {
    std::function<void(const ReceivedSpot&)> spotReceived;
    // The traffic text changed (it may change many times a second).
    std::function<void()> trafficChanged;
    // Listening from open() until the source is closed, by close() or by a failure.
    std::function<void(bool listening)> listeningChanged;
    // The source is open and spots may come: the port or the engine link opened, the cluster's
    // first connection is up. Named as in SpotSettings::SpotSource.
    std::function<void(const std::string& source)> sourceOpened;
    std::function<void(const SourceFailure&)> sourceFailed;
    // The cluster connection dropped; the session reconnects by itself. The message says why
    // and when the next attempt comes.
    std::function<void(const std::string& message)> connectionLost;
    // The cluster sent something after a reconnection.
    std::function<void()> connectionRestored;
    // The packet station connected to through the engine; empty when none.
    std::function<void(const std::string& connectedCall)> stationChanged;
    // Something the operator must read and acknowledge before going on (a message box).
    std::function<void(const std::string& title, const std::string& text)> notice;
    // Something the operator should hear: one beep.
    std::function<void()> alert;
    // About two minutes of polling without a spot: the band map is redrawn so that its labels age.
    std::function<void()> labelsAging;
};

// Who the session speaks for.
struct SpotStation {
    std::string ownCall;       // logs in to a cluster at its prompt; registers with the engine
    std::string programTitle;  // names the program to the engine
};

struct SpotSessionOptions {
    TelnetTimings telnet;
    // The own call answers the cluster's first log-in prompt too (the command line); in the
    // window the operator logs in by hand the first time.
    bool logInOnFirstConnection = false;
    // Off: a lost cluster connection closes the source (a command that ends with it).
    bool reconnecting = true;
    // The answer to a typed line ends when the source stays quiet this long.
    std::chrono::milliseconds answerQuiet{2000};
};

class SpotSession {
public:
    SpotSession(SpotDevices devices, const SettingsStore& settings, SpotState& spots, SpotSessionOptions options = {});
    SpotSession(const SpotSession&) = delete;
    SpotSession& operator=(const SpotSession&) = delete;
    // Disconnects a connected packet station and ends the engine link.
    ~SpotSession();

    void setEvents(SpotSessionEvents events) { events_ = std::move(events); }
    // The devices the next open uses (tests pass a pty, a loopback socket or a fake engine).
    void setDevices(SpotDevices devices) { devices_ = std::move(devices); }

    // Opens the source `settings` names, closing whatever was open; "None" opens nothing.
    void open(const SpotSettings& settings, const SpotStation& station);
    // Closes the open source ("Port Closed"); nothing when none is open.
    void close();
    bool listening() const { return listening_; }
    // The source of the last open() ("None", "TNC", "Telnet", "AGW Packet Engine").
    const std::string& source() const { return settings_.SpotSource; }
    // The poll timer runs while a source is open.
    bool polling() const { return pollTimer_.isActive(); }
    // The packet station connected to through the engine; empty when none.
    const std::string& connectedCall() const { return connectedCall_; }

    // A line the operator typed, without its line end: to the TNC with CR, to the cluster with
    // CR LF, to the engine as a command (":C CALL", ":D") or as data for the connected station.
    void send(const std::string& text);
    // Sends the TNC's command-mode character (the stored hexadecimal text); false when no TNC
    // port is open.
    bool sendCommandModeCharacter();
    // The command-mode character's hexadecimal text as the operator edits it.
    void setCommandModeHex(std::string hexText) { settings_.hexText = std::move(hexText); }
    // Only spot lines reach the traffic ("List DX Only").
    void setListDxOnly(bool on) { listDxOnly_ = on; }
    // One tick of the poll timer: reads the TNC or the engine.
    void poll();

    // The traffic text (what the source sent, and the session's own status lines).
    TrafficDisplay& traffic() { return traffic_; }
    const TrafficDisplay& traffic() const { return traffic_; }
    // Replaces the traffic text (the spotting window's help for a chosen source).
    void replaceTraffic(std::string_view text);

private:
    void openTncPort();
    void openTelnet();
    void openPacketEngine();
    void pollTncPort();
    void pollPacketEngine();
    void writeToTnc(const std::string& bytes);
    void sendPacketEngineText(const std::string& text);
    void received(std::string_view text);
    void failedToOpen(const std::string& traffic, SourceFailure failure);
    // An open source that went away: said in the traffic and to the owner, then closed.
    void sourceLost(const std::string& why);
    void closeSources();
    void setListening(bool on);
    void opened();
    void appendTraffic(std::string_view text);
    void trafficTouched();
    void stationChanged(const std::string& call);

    SpotDevices devices_;
    const SettingsStore& settingsStore_;
    SpotState& spots_;
    SpotSessionOptions options_;
    SpotSessionEvents events_;
    SpotSettings settings_;
    SpotStation station_;
    TrafficDisplay traffic_;
    SpotReceiver receiver_;
    std::unique_ptr<SerialPort> serial_;
    std::unique_ptr<TelnetSource> telnet_;
    std::unique_ptr<PacketEngine> engine_;
    QTimer pollTimer_;
    QTimer answerQuiet_;
    std::string connectedCall_;
    bool listening_ = false;
    bool listDxOnly_ = false;
};

}  // namespace topband
