/*
 * Runs one spot source at a time: open() closes whatever was open and starts the source its
 * settings name, the poll timer reads the TNC port and the packet engine every 333 ms, and the
 * Telnet source pushes its data through callbacks. All received text goes through received() or
 * the engine loop into the receiver, which writes the traffic and hands on spots. A failure to
 * open goes through failedToOpen() and a lost source through sourceLost(); both write the traffic,
 * close and tell the owner. Typed lines start an answer, which the single-shot quiet timer ends
 * once the source stays silent.
 */
#include "spots/spot_session.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/port_mapping.h"
#include "spots/spotting_texts.h"

namespace topband {
namespace {

// What one poll takes at most, so that a flooding source never holds up the program: the rest
// waits for the next tick, a third of a second later.
constexpr std::size_t kSerialBytesPerPoll = 64 * 1024;
// An engine that queues frames faster than this is read over several ticks.
constexpr int kFramesPerPoll = 200;
constexpr std::chrono::milliseconds kPollInterval{333};
// Ticks without a spot before the band map is redrawn so that its labels age (about two minutes).
constexpr float kTicksBetweenRefreshes = 360;
// The engine shows this much of the program's title.
constexpr std::size_t kEngineTitleLength = 50;

// Compared with == against SpotSettings::SpotSource, so a name must match these exactly, letter
// case included.
constexpr const char* kTnc = "TNC";
constexpr const char* kTelnet = "Telnet";
constexpr const char* kPacketEngine = "AGW Packet Engine";

std::string tncLost(const std::string& error) { return "The TNC serial port was lost: " + error; }

// The byte of a hexadecimal text of one or two digits ("03", "1B"); nothing for any other text.
std::optional<char> hexByte(std::string_view text) {
    // Reads base 16 with from_chars: "1B" gives 27, while "0x1B", "1G", "" and "123" give nothing,
    // the last for its length.
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, failure] = std::from_chars(text.data(), end, value, 16);
    if (text.empty() || text.size() > 2 || failure != std::errc() || rest != end) return std::nullopt;
    return static_cast<char>(value);
}

}  // namespace

// Each spot handed on by the receiver sets the shared tick count to 0, so label aging counts from
// the latest spot.
SpotSession::SpotSession(SpotDevices devices, const SettingsStore& settings, SpotState& spots,
                         SpotSessionOptions options)
    : devices_(std::move(devices)),
      settingsStore_(settings),
      spots_(spots),
      options_(std::move(options)),
      receiver_(traffic_, [this](const ReceivedSpot& spot) {
          spots_.LabelUpdateTimeCounter = 0;
          if (events_.spotReceived) events_.spotReceived(spot);
      }) {
    // source() reads "None" until the first open().
    settings_.SpotSource = "None";
    pollTimer_.setInterval(kPollInterval);
    QObject::connect(&pollTimer_, &QTimer::timeout, &pollTimer_, [this] { poll(); });
    answerQuiet_.setSingleShot(true);
    answerQuiet_.setInterval(options_.answerQuiet);
    // Started by send() and restarted by each arrival while an answer goes on; when it fires,
    // answerIdle() ends the answer or leaves it only its last line.
    QObject::connect(&answerQuiet_, &QTimer::timeout, &answerQuiet_, [this] {
        receiver_.answerIdle();
        trafficTouched();
    });
}

SpotSession::~SpotSession() {
    // Cleared first, so that the closes below raise no event.
    events_ = {};  // the owner may be partly gone: nothing more is said
    if (telnet_ != nullptr) telnet_->close();
    if (engine_ == nullptr) return;
    // A connected station gets a 'd' frame before the engine link ends.
    if (!connectedCall_.empty()) engine_->AGWPutData(connectedCall_, {}, 'd');
    engine_->AGWClose();
}

void SpotSession::open(const SpotSettings& settings, const SpotStation& station) {
    // Sources close while settings_ still names the old source; listening stays on here, so
    // reopening a source raises no listeningChanged.
    closeSources();
    pollTimer_.stop();
    settings_ = settings;
    station_ = station;
    traffic_.replace("** Attempting to Open Port **\r\n\r\n");
    const std::string& source = settings_.SpotSource;
    // "None" and any unknown name leave the session not listening.
    if (source != kTnc && source != kTelnet && source != kPacketEngine) {
        setListening(false);
        trafficTouched();
        return;
    }
    setListening(true);
    if (source == kTnc) openTncPort();
    if (source == kTelnet) openTelnet();
    if (source == kPacketEngine) openPacketEngine();
    trafficTouched();
}

void SpotSession::openTncPort() {
    serial_ = devices_.serialPort();
    SerialSettings serial;
    std::string error;
    const std::string commSettings = commSettingsText(settings_);
    if (!parseSerialSettings(commSettings, serial)) error = "the settings " + commSettings + " are not valid";
    // HandshakeMode is clamped to 1..4 and picks from this array: 0 gives None, 3 gives RtsCts, 9
    // gives RtsCtsAndXonXoff.
    const Handshake handshakes[] = {Handshake::None, Handshake::XonXoff, Handshake::RtsCts,
                                    Handshake::RtsCtsAndXonXoff};
    const int handshake = std::clamp<int>(settings_.HandshakeMode, 1, 4);
    serial.handshake = handshakes[handshake - 1];
    const std::string device = serialPortDevice(settings_.CommPortNumber, settingsStore_);
    // A settings text that did not parse never reaches open(); open() fills `error` when it fails.
    if (error.empty() && serial_->open(device, serial, error)) {
        // RTS follows the handshake; a line may also power the TNC.
        if (handshake >= 3 || settings_.PowerLine == "R") serial_->setRts(true);
        if (settings_.PowerLine == "D") serial_->setDtr(true);
        pollTimer_.start();
        appendTraffic("** TNC Serial Port Open **\r\n\r\n");
        opened();
        return;
    }
    if (events_.alert) events_.alert();
    std::string traffic = "** Unable to open TNC Serial Port **\r\n\r\n";
    // The device line appears only when a reason is known.
    if (!error.empty()) traffic += device + ": " + error + "\r\n\r\n";
    failedToOpen(traffic, {kSerialOpenFailedText, kSerialOpenFailedTitle, true});
}

void SpotSession::openTelnet() {
    // The socket object stays until the next open: a close may come from inside its own events.
    telnet_ = std::make_unique<TelnetSource>(devices_.tcpSocket(), options_.telnet);
    telnet_->setReconnecting(options_.reconnecting);
    telnet_->onData = [this](std::string_view bytes) { received(bytes); };
    telnet_->onConnected = [this] { opened(); };
    // A socket error is treated as a failure to open, so it closes the session and tells the owner
    // with the opening flag set.
    telnet_->onError = [this](int code) {
        if (events_.alert) events_.alert();
        failedToOpen(socketErrorText(code), {"The DX cluster cannot be reached: " + socketErrorText(code), {}, true});
    };
    // The traffic says why and when the next try comes; the owner tells the operator that the
    // spots have stopped.
    telnet_->onLost = [this](const std::string& why) {
        // Without reconnecting the source ends here; with it the half line is cut off and the
        // session keeps listening while the Telnet source tries again.
        if (!options_.reconnecting) {
            sourceLost(why);
            return;
        }
        receiver_.cutOff();
        appendTraffic("\r\n** " + why + " **\r\n");
        if (events_.connectionLost) events_.connectionLost(why);
        if (events_.alert) events_.alert();
    };
    telnet_->onReconnected = [this] {
        appendTraffic("\r\n** Reconnected **\r\n");
        if (events_.connectionRestored) events_.connectionRestored();
    };
    telnet_->setLoginCall(std::string(trimBlanks(station_.ownCall)), options_.logInOnFirstConnection);
    const std::string& host = settings_.telnetHost;
    // A port that is unreadable or outside 0..65535 becomes 0.
    const int port = static_cast<int>(parseInteger(settings_.telnetPort, 0, 65535).value_or(0));
    // Replaces, not appends, so "Attempting to Open Port" gives way to the host line.
    traffic_.replace("Attempting connection to: " + host + ":" + std::to_string(port) + "\r\n\r\n");
    // poll() reads nothing for Telnet, but its ticks keep the label aging going.
    pollTimer_.start();
    telnet_->open(host, port);
}

void SpotSession::openPacketEngine() {
    const std::string ownCall(trimBlanks(station_.ownCall));
    // The engine registers the own call, so without one nothing opens.
    if (ownCall.empty()) {
        if (events_.alert) events_.alert();
        failedToOpen({}, {"Please enter your call sign on the setup form to transmit!", "Call Sign Required!", true});
        return;
    }
    engine_ = devices_.packetEngine(settingsStore_);
    // The title is cut to 50 characters first, then trimmed.
    const std::string title(trimBlanks(std::string_view(station_.programTitle).substr(0, kEngineTitleLength)));
    if (!engine_->AGWStartPoll(ownCall, title)) {
        // Dropping the engine keeps closeSources() and poll() from using a link that never
        // started.
        engine_.reset();
        failedToOpen(packetEngineFailedTraffic(), {packetEngineFailedMessage(), kPacketEngineFailedTitle, true});
        return;
    }
    pollTimer_.start();
    appendTraffic("\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n");
    opened();
}

void SpotSession::opened() {
    if (events_.sourceOpened) events_.sourceOpened(settings_.SpotSource);
}

void SpotSession::failedToOpen(const std::string& traffic, SourceFailure failure) {
    appendTraffic(traffic);
    // Writes "Port Closed" after the reason; close() does nothing when the session never started
    // listening.
    close();
    if (events_.sourceFailed) events_.sourceFailed(failure);
}

void SpotSession::close() {
    // Guards against closing twice, for example when sourceLost() follows a failure that already
    // closed.
    if (!listening_) return;
    appendTraffic("\r\n\r\n** Port Closed **");
    closeSources();
    pollTimer_.stop();
    setListening(false);
}

void SpotSession::closeSources() {
    if (serial_ != nullptr) serial_->close();
    if (telnet_ != nullptr) telnet_->close();
    // Half-received lines and any answer in progress are forgotten with the source.
    receiver_.reset();
    answerQuiet_.stop();
    if (engine_ != nullptr) {
        // The owner learns the station is gone, as no 'd' frame will come back from a closed
        // engine.
        if (!connectedCall_.empty()) {
            engine_->AGWPutData(connectedCall_, {}, 'd');
            stationChanged({});
        }
        engine_->AGWClose();
        engine_.reset();
    }
    trafficTouched();
}

void SpotSession::setListening(bool on) {
    // The event fires only on a real change.
    if (listening_ == on) return;
    listening_ = on;
    if (events_.listeningChanged) events_.listeningChanged(on);
}

void SpotSession::send(const std::string& text) {
    // Typed text is dropped while no source is open.
    if (!listening_) return;
    receiver_.operatorSent();
    answerQuiet_.start();
    const std::string& source = settings_.SpotSource;
    if (source == kTnc) writeToTnc(text + "\r");
    // send() returning false means the socket is not connected yet.
    if (source == kTelnet && (telnet_ == nullptr || !telnet_->send(text + "\r\n")))
        appendTraffic("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n");
    if (source == kPacketEngine) sendPacketEngineText(text);
}

void SpotSession::sendPacketEngineText(const std::string& text) {
    if (engine_ == nullptr) return;
    // Plain text goes to the connected station with CR; with no station it is dropped.
    if (text.empty() || text.front() != ':') {
        if (!connectedCall_.empty()) engine_->AGWPutData(connectedCall_, text + "\r", 'D');
        return;
    }
    // ":c k1abc" gives command 'C' and argument "K1ABC"; a lone ":" gives '\0' and returns below.
    const char command = text.size() > 1 ? upperAscii(text[1]) : '\0';
    const std::string argument = upperCased(trimBlanks(text.size() > 2 ? std::string_view(text).substr(2) : ""));
    // connectedCall_ stays until the engine answers with a 'd' frame, which pollPacketEngine()
    // turns into stationChanged("").
    if (command == 'D' && !connectedCall_.empty()) engine_->AGWPutData(connectedCall_, {}, 'd');
    if (command != 'C') return;
    if (argument.empty()) {
        if (events_.notice)
            events_.notice("Call sign Required", "You must enter a call sign to connect to such as :C KELVO");
        return;
    }
    // The link counts as connected only when the engine sends back a 'c' frame while nobody is
    // connected.
    engine_->AGWPutData(argument, {}, 'c');
    engine_->AGWPutData(argument, {}, 'P');
}

bool SpotSession::sendCommandModeCharacter() {
    if (serial_ == nullptr || !serial_->isOpen() || settings_.SpotSource != kTnc) return false;
    // "03" is the character of code 3; an unreadable text sends nothing.
    if (const auto code = hexByte(settings_.hexText)) writeToTnc(std::string(1, *code));
    // true even when the hexadecimal text is unreadable and nothing was sent.
    return true;
}

void SpotSession::writeToTnc(const std::string& bytes) {
    std::string error;
    // Returns when there is no open port or the write succeeded.
    if (serial_ == nullptr || !serial_->isOpen() || serial_->write(bytes, error)) return;
    // A port still open after a failed write keeps the session going; a port that closed ends it.
    if (serial_->isOpen())
        appendTraffic("** " + error + " **\r\n");
    else
        sourceLost(tncLost(error));
}

void SpotSession::poll() {
    if (settings_.SpotSource == kTnc) pollTncPort();
    if (settings_.SpotSource == kPacketEngine) pollPacketEngine();
    // Shared with SpotState: 360 ticks of 333 ms is about two minutes, and since the test is >,
    // the event comes on tick 361 without a spot.
    float& ticks = spots_.LabelUpdateTimeCounter;
    ticks += 1;
    if (ticks > kTicksBetweenRefreshes) {
        ticks = 0;
        if (events_.labelsAging) events_.labelsAging();
    }
}

void SpotSession::pollTncPort() {
    if (serial_ == nullptr || !serial_->isOpen()) return;
    std::string error;
    // At most 64 KiB a tick, so a flooding TNC cannot stall the event loop.
    const std::string text = serial_->readAvailable(kSerialBytesPerPoll, error);
    if (!text.empty()) received(text);
    // Text read before the error is still handled before the source closes.
    if (!error.empty()) sourceLost(tncLost(error));
}

void SpotSession::received(std::string_view text) {
    // Each arrival during an answer pushes its end back by the full quiet time.
    if (receiver_.answering()) answerQuiet_.start();
    receiver_.receiveText(text, listDxOnly_);
    trafficTouched();
}

void SpotSession::pollPacketEngine() {
    if (engine_ == nullptr) return;
    // engine_ is checked before each frame, as an event handler called in the loop may close the
    // session.
    for (int frames = 0; frames < kFramesPerPoll && engine_ != nullptr; ++frames) {
        const std::optional<AgwFrame> frame = engine_->AGWGetData();
        if (!frame) break;
        if (receiver_.answering()) answerQuiet_.start();
        // A copy, so connectedCall_ changes only through stationChanged(), which also tells the
        // owner.
        std::string call = connectedCall_;
        const LinkChange change = receiver_.receiveFrame(*frame, call, listDxOnly_);
        trafficTouched();
        if (change == LinkChange::None) continue;
        stationChanged(call);
        // Any link change beeps once; a disconnection beeps a second time.
        if (events_.alert) events_.alert();
        if (change == LinkChange::Disconnected && events_.alert) events_.alert();
    }
    // The lost reason is read after the queued frames, so frames that came before the loss are
    // still shown.
    if (engine_ != nullptr && !engine_->lostReason().empty())
        sourceLost("The link to the AGW Packet Engine was lost: " + engine_->lostReason());
}

void SpotSession::stationChanged(const std::string& call) {
    connectedCall_ = call;
    if (events_.stationChanged) events_.stationChanged(call);
}

void SpotSession::sourceLost(const std::string& why) {
    // The part line already shown stays; close() then resets the receiver.
    receiver_.cutOff();
    appendTraffic("\r\n** " + why + " **\r\n");
    if (events_.alert) events_.alert();
    if (!connectedCall_.empty()) stationChanged({});  // the engine is gone: nobody to disconnect
    close();
    // opening is false: the source had worked, so the settings are not blamed.
    if (events_.sourceFailed) events_.sourceFailed({why, {}, false});
}

void SpotSession::replaceTraffic(std::string_view text) {
    traffic_.replace(text);
    trafficTouched();
}

void SpotSession::appendTraffic(std::string_view text) {
    if (text.empty()) return;
    traffic_.append(text);
    trafficTouched();
}

void SpotSession::trafficTouched() {
    // The owner hears only of changes the traffic display reports, not of every call here.
    if (traffic_.changed() && events_.trafficChanged) events_.trafficChanged();
}

}  // namespace topband
