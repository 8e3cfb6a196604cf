// Keying: the messages and typed text handed to the keying session, what the session tells,
// and the buttons that send or save. The session keys on its own thread; everything here only
// replaces or extends what waits, and the session takes it up at the next character.
#include <QCoreApplication>
#include <iostream>

#include "core/number_text.h"
#include "cw/code_practice_window.h"
#include "cw/cw_fields.h"
#include "cw/cw_messages.h"
#include "cw/cw_window.h"
#include "core/port_mapping.h"
#include "cw/winkey_window.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Shown on the main window's message line when the session goes idle with keyboard CW on.
constexpr const char* kKeyboardCwReminder = "Keyboard CW Mode is on.  Press F12 to exit.";

// Only RTS and DTR key through the serial port that Text10 names.
bool isSerial(CwInterfaceKind kind) { return kind == CwInterfaceKind::Rts || kind == CwInterfaceKind::Dtr; }

}  // namespace

void CWFrm::FKeyCW(int keyCode) {
    const CwInterfaceKind kind = interfaceKind();
    // With no interface, nothing is sent, and a WinKeyer's buffer is not cleared.
    if (kind == CwInterfaceKind::None) return;
    // The new message replaces what the keyer still holds of the last one.
    if (kind == CwInterfaceKind::WinKey && winKey_ && winKey_->readStatus() > 0) winKey_->clearKeyerBuffer();
    const auto slot = messageSlotOfKey(keyCode);
    // A key code with no message slot ends here, but only after a WinKeyer's buffer has already
    // been cleared.
    if (!slot) return;
    const std::string stored = message(*slot);
    // An empty field gives empty text, which is still handed to the session below.
    const std::string text =
        stored.empty() ? std::string()
                       : fillWildcards(stored, {state_.entry.MacroCall, state_.cw.MacroNumber, state_.entry.MacroRST});
    showPortDevice();
    applyKeyingSettings();
    // The held notice is dropped, so the main window's line shows this message's progress again.
    heldMessage_.clear();
    if (keyCode == kKeyF1)
        session_.sendRepeating(text, repeatPauseAfterEditing(textOf(txtCWLoop)).intervalMs, keyInterface());
    else
        session_.send(text, keyInterface());
    // Every other interface is finished. WinKey also commits the entry and starts the keyer's
    // transmission.
    if (kind != CwInterfaceKind::WinKey) return;
    // The contact is logged before the keyer starts; the keyer keys the "!" as it likes.
    if (!state_.entry.MacroCall.empty() && text.find('!') != std::string::npos) link_.Mains();
    winKey().WKTransmit();
}

void CWFrm::append(std::string_view text) {
    const CwInterfaceKind kind = interfaceKind();
    if (kind == CwInterfaceKind::None) return;
    // While sending, a held failure notice stays on the line; only a fresh start clears it.
    if (!sending()) {
        showPortDevice();
        heldMessage_.clear();
    }
    applyKeyingSettings();
    session_.append(text, keyInterface());
    if (kind == CwInterfaceKind::WinKey) winKey().WKTransmit();
}

bool CWFrm::takeBackLast() { return session_.takeBackLast(); }

void CWFrm::stop() { session_.stop(); }

// WinKey feeding counts as sending, but waitingCount covers only the session's own text.
bool CWFrm::sending() const { return session_.sending() || (winKey_ && winKey_->feeding()); }

std::size_t CWFrm::waitingCount() const { return session_.waitingText().size(); }

void CWFrm::keyingEvent(const KeyingEvent& event) {
    switch (event.kind) {
        case KeyingEvent::Kind::CharacterStarted: showOnMainWindow(event.waiting); break;
        case KeyingEvent::Kind::Idle:
            Label23.hide();
            // Going idle always hides "Sending!" and replaces the line with either the keyboard
            // reminder or nothing.
            showOnMainWindow(state_.cw.KeyboardCW ? kKeyboardCwReminder : "");
            break;
        case KeyingEvent::Kind::CharacterEnded: break;
        case KeyingEvent::Kind::Marker:
            // The same rule as FKeyCW: the entry is committed only when there is a call.
            if (!state_.entry.MacroCall.empty()) link_.Mains();
            break;
        case KeyingEvent::Kind::PortFailed: reportInvalidPort(event.error); break;
        case KeyingEvent::Kind::KeyingFailed: keyingFailed(event.error); break;
        case KeyingEvent::Kind::RealTimeRefused: {
            // Held so that later progress text does not overwrite it; it also goes to standard
            // error.
            heldMessage_ = realTimeRefusedNotice(stdText(QCoreApplication::applicationFilePath()));
            std::cerr << "topband: " << heldMessage_ << "\n";
            link_.showMessage(heldMessage_, false);
            break;
        }
        case KeyingEvent::Kind::KeyerFeed: winKey().WKTransmit(); break;
    }
}

void CWFrm::showOnMainWindow(const std::string& text) {
    // Nothing is shown unless Check1 is ticked, and nothing while a notice is held.
    if (Check1.isChecked() && heldMessage_.empty()) link_.showMessage(text, false);
}

KeyInterface CWFrm::keyInterface() const {
    const CwInterfaceKind kind = interfaceKind();
    KeyInterface chosen{kind, {}, 0};
    if (isSerial(kind)) chosen.serialDevice = serialPortDevice(portNumber(textOf(Text10)), services_.settings);
    // An address that does not parse becomes -1.
    if (kind == CwInterfaceKind::Printer) chosen.parallelAddress = parseParallelAddress(textOf(Text14)).value_or(-1);
    return chosen;
}

void CWFrm::CWSetup() {
    showPortDevice();
    session_.useInterface(keyInterface());
}

void CWFrm::applyKeyingSettings() {
    // The speed, wait method, loop count and word space all go together, each read from its field
    // at the time of the call.
    session_.useSettings({{keyingWpm(textOf(Text11)), waitMethod(), LoopOffset}, wordSpaceUnits(textOf(txtSpace))});
}

void CWFrm::reportInvalidPort(const std::string& error) {
    showPortDevice(error);
    services_.ui.beep();
    services_.ui.messageBox(
        "Invalid port.",
        "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");
    // A hidden window is shown modally so the port can be corrected; exec blocks until it closes.
    if (!isVisible()) exec();
}

void CWFrm::stopRepeat() {
    // Without a running loop, this does nothing, so a WinKeyer's buffer is only cleared while
    // calling.
    if (!session_.looping()) return;
    if (winKey_) winKey_->clearKeyerBuffer();
    session_.endLoop();
}

frmWinKey& CWFrm::winKey() {
    if (!winKey_) {
        // The keyer window reads the speed from Text11 and can ask the session to let go of its
        // ports.
        WinKeyLink link{
            [this] { return textOf(Text11); },
            // The keyer may sit on the port the session keys: the session lets it go.
            [this] { session_.letGoOfPorts(); },
            link_.showMessage,
        };
        // This window is its parent.
        winKey_ = std::make_unique<frmWinKey>(state_, services_, winKeyer_, session_, std::move(link), this);
    }
    return *winKey_;
}

void CWFrm::cmdConfWinkey_Click() {
    winKey().exec();
    Command1.setFocus();
}

void CWFrm::keyingFailed(const std::string& error) {
    services_.ui.beep();
    heldMessage_ = "CW stopped, the keying port failed: " + error + ".  It is opened again for the next message.";
    link_.showMessage(heldMessage_, true);
}

void CWFrm::Command4_Click() {
    // RTS or DTR with no port above 0 cannot test; focus goes to the port field instead.
    if (isSerial(interfaceKind()) && portNumber(textOf(Text10)) < 1) {
        services_.ui.beep();
        services_.ui.messageBox("A com port is required.", "Please enter a com port for CW rig interface.");
        Text10.setFocus();
        return;
    }
    // The test sends the F9 message.
    FKeyCW(kKeyF9);
    // "Sending!" until the session says it is idle.
    Label23.setVisible(interfaceKind() != CwInterfaceKind::WinKey && session_.sending());
    if (isVisible()) Text1.setFocus();
}

void CWFrm::Command7_Click() {
    showCodePractice(this, *this, services_);
    session_.stop();
}

void CWFrm::Command1_Click() {
    const std::string& folder = state_.folders.WorkingFolder;
    // A failed write is reported but does not stop the rest: the store values are still saved and
    // the window still closes.
    if (auto written = writeCwSettings(services_.files, folder, settings()); !written)
        services_.ui.messageBox("Error Saving CW Settings",
                                written.error + "  " + joinPath(folder, kCwSettingsFileName) +
                                    " keeps its last settings; the window keeps these for this run.",
                                MessageButtons::Ok, MessageIcon::Warning);
    services_.settings.setValue("UserCWSelection", waitMethodName(waitMethod()));
    services_.settings.setValue("UserCWLoopOffset", formatNumber(LoopOffset));
    accept();
    // The message list is shown minimised only when the stored interface byte is not 0.
    if (state_.cw.CWInterface != 0) link_.showMessageListMinimised();
    if (QWidget* main = parentWidget()) main->activateWindow();
}

}  // namespace topband
