// The spotting window's sources: opening and closing them, the text typed to them, the poll
// timer that reads the TNC and the packet engine, and the traffic display.
#include <QTextCursor>
#include <algorithm>

#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/port_mapping.h"
#include "core/spot_source_mark.h"
#include "spots/packet_spot_window.h"
#include "spots/spotting_texts.h"
#include "window/key_codes.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// What one poll takes at most, so that a flooding source never holds up the window: the rest
// waits for the next tick, a third of a second later.
constexpr std::size_t kSerialBytesPerPoll = 64 * 1024;
// These caps bound one tick's work: at most 64 KiB of serial text or 200 engine frames. Anything
// left is read on later ticks.
constexpr int kFramesPerPoll = 200;
// Ticks without a spot before the band map is redrawn so that its labels age (about two minutes).
constexpr float kTicksBetweenRefreshes = 360;

std::string tncLost(const std::string& error) { return "The TNC serial port was lost: " + error; }

// Each byte becomes one character, so the traffic shows any bytes the source sent without a
// decoding step that could fail.
QString latin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void PacketSpotfrm::Command1_Click() {
    // Any open serial port is closed before the source is chosen again; an empty source or "None"
    // stops after that.
    replaceTraffic("** Attempting to Open Port **\r\n\r\n");
    if (comComm1_ != nullptr && comComm1_->isOpen()) comComm1_->close();
    if (SpotSource.empty() || SpotSource == "None") return;
    noteSpotSourceOpened(services_.files, state_.folders.WorkingFolder, SpotSource, services_.clock.utcNow());
    Label4.show();
    if (isVisible()) txtSent.setFocus();
    // Each source is matched by its exact name. The TNC branch goes through ReadSerialOptions
    // rather than opening the port here.
    if (SpotSource == "TNC") ReadSerialOptions();
    if (SpotSource == "AGW Packet Engine") OpenPacketEngine();
    if (SpotSource == "Telnet") OpenTelnet();
}

void PacketSpotfrm::OpenTncPort() {
    // The serial port object is made on first use and then reused; it is closed before every
    // reopen.
    if (comComm1_ == nullptr) comComm1_ = devices_.serialPort();
    comComm1_->close();
    SerialSettings settings;
    std::string error;
    // When the settings don't parse, the error is set, so the open below is never attempted and
    // the failure path reports why.
    if (!parseSerialSettings(CommSettings(), settings)) error = "the settings " + CommSettings() + " are not valid";
    const Handshake handshakes[] = {Handshake::None, Handshake::XonXoff, Handshake::RtsCts,
                                    Handshake::RtsCtsAndXonXoff};
    // Any HandshakeMode is clamped into 1..4 before the lookup: 1 gives None, 2 XonXoff, 3 RtsCts
    // and 4 both. For example, 0 gives None and 7 gives RtsCtsAndXonXoff.
    settings.handshake = handshakes[std::clamp<int>(HandshakeMode, 1, 4) - 1];
    const std::string device = serialPortDevice(CommPortNumber, services_.settings);
    if (error.empty() && comComm1_->open(device, settings, error)) {
        // RTS follows the handshake; a line may also power the TNC.
        if (HandshakeMode >= 3 || PowerLine == "R") comComm1_->setRts(true);
        if (PowerLine == "D") comComm1_->setDtr(true);
        Timer1.start();
        appendTraffic("** TNC Serial Port Open **\r\n\r\n");
        return;
    }
    services_.ui.beep();
    appendTraffic("** Unable to open TNC Serial Port **\r\n\r\n");
    if (!error.empty()) appendTraffic(device + ": " + error + "\r\n\r\n");
    services_.ui.messageBox(kSerialOpenFailedTitle, kSerialOpenFailedText, MessageButtons::Ok, MessageIcon::Warning);
    // The window is shown so that the failure is visible in the traffic. Command2_Click only
    // writes "Port Closed" when a source was listening, so Timer1 is also stopped explicitly.
    if (!isVisible()) show();
    Command2_Click();
    Timer1.stop();
}

void PacketSpotfrm::OpenTelnet() {
    // Each open replaces the previous TelnetSource, destroying it. Its callbacks capture this
    // window.
    Winsock1_ = std::make_unique<TelnetSource>(devices_.tcpSocket());
    Winsock1_->onData = [this](std::string_view bytes) {
        receiver_.receiveText(bytes, chkDX.isChecked());
        scheduleTrafficRefresh();
    };
    Winsock1_->onError = [this](int code) { Winsock1_Error(code); };
    // The traffic display says why and when the next try comes; the message line, which the
    // operator sees while logging, only that the spots have stopped.
    Winsock1_->onLost = [this](const std::string& why) {
        receiver_.cutOff();
        appendTraffic("\r\n** " + why + " **\r\n");
        link_.showMessage("DX cluster connection lost: reconnecting.", true);
        services_.ui.beep();
    };
    Winsock1_->onReconnected = [this] {
        appendTraffic("\r\n** Reconnected **\r\n");
        link_.showMessage("DX cluster connection restored.", false);
    };
    // The operator logs in by hand the first time; after a lost connection the own call does.
    Winsock1_->setLoginCall(std::string(trimBlanks(state_.prefs.OwnCall)), false);
    const std::string host = textOf(txtTelnetHost);
    // A port that is not a number or lies outside 0..65535 becomes 0.
    const int port = static_cast<int>(parseInteger(textOf(txtTelnetPort), 0, 65535).value_or(0));
    replaceTraffic("Attempting connection to: " + host + ":" + std::to_string(port) + "\r\n\r\n");
    // The timer runs while the connection is made, so the band map refresh count keeps ticking.
    Timer1.start();
    Winsock1_->open(host, port);
}

void PacketSpotfrm::OpenPacketEngine() {
    const std::string ownCall(trimBlanks(state_.prefs.OwnCall));
    if (ownCall.empty()) {
        services_.ui.beep();
        services_.ui.messageBox("Call Sign Required!", "Please enter your call sign on the setup form to transmit!",
                                MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    engine_ = devices_.packetEngine(services_.settings);
    // The main window's caption, cut to 50 characters and trimmed, is the title handed to the
    // engine.
    const std::string title(trimBlanks(link_.mainCaption().substr(0, 50)));
    if (!engine_->AGWStartPoll(ownCall, title)) {
        packetEngineFailed();
        return;
    }
    Timer1.start();
    appendTraffic("\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n");
}

void PacketSpotfrm::packetEngineFailed() {
    services_.ui.messageBox(kPacketEngineFailedTitle, packetEngineFailedMessage(), MessageButtons::Ok,
                            MessageIcon::Warning);
    Label4.hide();
    appendTraffic(packetEngineFailedTraffic());
    if (!isVisible()) show();
    // engine_ is reset first, so the close that follows sends no disconnect frame and no AGWClose
    // to an engine that never started.
    engine_.reset();
    Command2_Click();
    Timer1.stop();
}

void PacketSpotfrm::Command2_Click() {
    // Nothing happens when no source is listening, so "Port Closed" is not written twice.
    if (!listening()) return;
    Label4.hide();
    appendTraffic("\r\n\r\n** Port Closed **");
    closeSources();
    Timer1.stop();
}

void PacketSpotfrm::closeSources() {
    if (comComm1_ != nullptr) comComm1_->close();
    // The socket object stays until the next open: this may run inside one of its own events.
    if (Winsock1_ != nullptr) Winsock1_->close();
    receiver_.reset();
    if (engine_ != nullptr) {
        // A connected station is sent a disconnect frame and the caption is reset before the
        // engine is closed.
        if (!ConnectedCall.empty()) {
            engine_->AGWPutData(ConnectedCall, {}, 'd');
            setCaption({});
            ConnectedCall.clear();
        }
        engine_->AGWClose();
        engine_.reset();
    }
}

void PacketSpotfrm::Winsock1_Error(int code) {
    if (Winsock1_ != nullptr) Winsock1_->close();
    appendTraffic(socketErrorText(code));
    Command2_Click();
    services_.ui.beep();
}

void PacketSpotfrm::txtSent_KeyPress(int& keyAscii) {
    // Escape is replaced by ':' for the packet engine, so it starts a command line; for any other
    // source the key is swallowed.
    if (keyAscii == kEscape && SpotSource == "AGW Packet Engine") {
        keyAscii = ':';
        return;
    }
    if (keyAscii == kEscape) {
        keyAscii = kNoKey;
        return;
    }
    if (keyAscii != kEnter) return;
    keyAscii = kNoKey;
    // Enter opens the chosen source first when none is listening. Text goes to the packet engine
    // only once Timer1 runs, which happens after the engine started. The entry is cleared in every
    // case.
    if (!listening()) Command1_Click();
    const std::string text = textOf(txtSent);
    if (SpotSource == "TNC") writeToTnc(text + "\r");
    if (SpotSource == "Telnet") SendTelnetText();
    if (SpotSource == "AGW Packet Engine" && Timer1.isActive()) SendPacketEngineText();
    txtSent.clear();
}

void PacketSpotfrm::SendTelnetText() {
    if (Winsock1_ != nullptr && Winsock1_->state() == kSocketConnected) {
        Winsock1_->send(textOf(txtSent) + "\r\n");
        return;
    }
    appendTraffic("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n");
}

void PacketSpotfrm::SendPacketEngineText() { sendPacketEngineText(textOf(txtSent)); }

void PacketSpotfrm::sendPacketEngineText(const std::string& text) {
    if (engine_ == nullptr) return;
    // Text not starting with ':' goes as a data frame, with CR, to the connected station, and is
    // dropped when there is none.
    if (text.empty() || text.front() != ':') {
        if (!ConnectedCall.empty()) engine_->AGWPutData(ConnectedCall, text + "\r", 'D');
        return;
    }
    // Command and argument are upper-cased: ":c k1abc" gives command 'C' and argument "K1ABC",
    // which sends a 'c' frame and then a 'P' frame to K1ABC. ":d" sends a disconnect frame, and
    // ':' alone does nothing.
    const char command = text.size() > 1 ? static_cast<char>(capitalKey(text[1])) : '\0';
    const std::string argument = upperCased(trimBlanks(text.size() > 2 ? std::string_view(text).substr(2) : ""));
    if (command == 'D' && !ConnectedCall.empty()) engine_->AGWPutData(ConnectedCall, {}, 'd');
    if (command != 'C') return;
    if (argument.empty()) {
        services_.ui.messageBox("Call sign Required", "You must enter a call sign to connect to such as :C KELVO");
        return;
    }
    engine_->AGWPutData(argument, {}, 'c');
    engine_->AGWPutData(argument, {}, 'P');
}

void PacketSpotfrm::txtSent_Change() {
    if (SpotSource != "AGW Packet Engine" || !Timer1.isActive()) return;
    const std::string text = textOf(txtSent);
    // Long typed lines are sent at a word end.
    if (text.size() <= 70 || text.back() != ' ') return;
    sendPacketEngineText(text.substr(0, text.size() - 1));
    txtSent.clear();
}

void PacketSpotfrm::Timer1_Timer() {
    if (SpotSource == "TNC") PollTncPort();
    if (SpotSource == "AGW Packet Engine") PollPacketEngine();
    // The count lives in the shared state and is reset by PostSpot. The band map is redrawn on the
    // 361st tick without a spot.
    float& ticks = state_.spots.LabelUpdateTimeCounter;
    ticks += 1;
    if (ticks > kTicksBetweenRefreshes) {
        ticks = 0;
        link_.displayBandMapLabels();
    }
}

void PacketSpotfrm::PollTncPort() {
    if (comComm1_ == nullptr || !comComm1_->isOpen()) return;
    std::string error;
    const std::string received = comComm1_->readAvailable(kSerialBytesPerPoll, error);
    // Text received before a read error is still processed before the source is reported lost.
    if (!received.empty()) {
        receiver_.receiveText(received, chkDX.isChecked());
        scheduleTrafficRefresh();
    }
    if (!error.empty()) sourceFailed(tncLost(error));
}

void PacketSpotfrm::writeToTnc(const std::string& bytes) {
    std::string error;
    if (comComm1_ == nullptr || !comComm1_->isOpen() || comComm1_->write(bytes, error)) return;
    // A failed write while the port stays open is only noted in the traffic; a port that closed
    // counts as a lost source.
    if (comComm1_->isOpen())
        appendTraffic("** " + error + " **\r\n");
    else
        sourceFailed(tncLost(error));
}

void PacketSpotfrm::PollPacketEngine() {
    if (engine_ == nullptr) return;
    for (int frames = 0; frames < kFramesPerPoll; ++frames) {
        const std::optional<AgwFrame> frame = engine_->AGWGetData();
        if (!frame) break;
        const std::string before = ConnectedCall;
        // receiveFrame may change ConnectedCall through the reference: a new connection gives one
        // beep and a disconnection two.
        const LinkChange change = receiver_.receiveFrame(*frame, ConnectedCall, chkDX.isChecked());
        if (change == LinkChange::Connected) {
            setCaption(ConnectedCall);
            services_.ui.beep();
        }
        if (change == LinkChange::Disconnected) {
            services_.ui.beep();
            services_.ui.beep();
            setCaption({});
        }
        scheduleTrafficRefresh();
    }
    if (engine_ != nullptr && !engine_->lostReason().empty())
        sourceFailed("The link to the AGW Packet Engine was lost: " + engine_->lostReason());
}

// A source that went away while open: said in the traffic and on the main window, then closed.
void PacketSpotfrm::sourceFailed(const std::string& why) {
    receiver_.cutOff();
    appendTraffic("\r\n** " + why + " **\r\n");
    link_.showMessage(why, true);
    services_.ui.beep();
    // The call is cleared before closing, so closeSources sends no disconnect frame over a link
    // that is already gone.
    ConnectedCall.clear();
    Command2_Click();
}

void PacketSpotfrm::PostSpot(const ReceivedSpot& spot) {
    // Each spot restarts the count, so the timed band map redraw only happens after a quiet spell.
    state_.spots.LabelUpdateTimeCounter = 0;
    link_.bandMapSpots(spot.call, spot.frequencyText, spot.record);
}

void PacketSpotfrm::setCaption(const std::string& connectedTo) {
    setWindowTitle(connectedTo.empty() ? QStringLiteral("DX Spotting Setup")
                                       : qtText("DX Spotting Setup - Connected to " + connectedTo));
}

void PacketSpotfrm::appendTraffic(const std::string& text) {
    traffic_.append(text);
    // Clearing showTrafficStart_ makes the next refresh leave the caret at the end of the traffic.
    showTrafficStart_ = false;
    scheduleTrafficRefresh();
}

void PacketSpotfrm::replaceTraffic(const std::string& text) {
    traffic_.replace(text);
    showTrafficStart_ = false;
    scheduleTrafficRefresh();
}

void PacketSpotfrm::scheduleTrafficRefresh() {
    // Appends made while the refresh timer is pending share one refresh, so a burst of traffic
    // costs one setPlainText.
    if (traffic_.changed() && !trafficRefresh_.isActive()) trafficRefresh_.start();
}

void PacketSpotfrm::refreshTraffic() {
    trafficRefresh_.stop();
    // The text is replaced only when it changed, but the caret is placed and scrolled into view on
    // every refresh.
    if (traffic_.changed()) {
        txtUnProcessed.setPlainText(latin1(traffic_.text()));
        traffic_.markShown();
    }
    QTextCursor caret = txtUnProcessed.textCursor();
    caret.movePosition(showTrafficStart_ ? QTextCursor::Start : QTextCursor::End);
    txtUnProcessed.setTextCursor(caret);
    txtUnProcessed.ensureCursorVisible();
}

}  // namespace topband
