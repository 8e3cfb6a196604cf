// Keying: the messages into the CW buffer, the drain that keys it one character at a time on
// the keying thread, the ports, the calling loop, and the buttons that send or save.
//
// One drain at most: everything that feeds the buffer while a drain runs (another function
// key, keyboard CW, Test, the message list, the repeat, code practice) only replaces or extends
// the buffer, and the running drain keys it from the next character on.
#include <QApplication>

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

constexpr const char* kKeyboardCwReminder = "Keyboard CW Mode is on.  Press F12 to exit.";

bool isSerial(CwInterfaceKind kind) { return kind == CwInterfaceKind::Rts || kind == CwInterfaceKind::Dtr; }

}  // namespace

void CWFrm::FKeyCW(int keyCode) {
    // The new message replaces what the keyer still holds of the last one.
    if (interfaceKind() == CwInterfaceKind::WinKey && winKey_ && winKey_->readStatus() > 0) winKey_->clearKeyerBuffer();
    sendMessage(keyCode);
}

void CWFrm::sendMessage(int keyCode) {
    CwState& cw = state_.cw;
    cw.CWBuffer.clear();
    if (cw.CWInterface == 0) return;
    const auto slot = messageSlotOfKey(keyCode);
    if (!slot) return;
    if (keyCode == kKeyF1 && fieldNumber(textOf(txtCWLoop)).value_or(0) > 0) cw.CWRepeat = true;
    const std::string stored = message(*slot);
    if (stored.empty()) return;
    cw.CWBuffer = fillWildcards(stored, {state_.entry.MacroCall, cw.MacroNumber, state_.entry.MacroRST});
    LoopThroughCWBuffer();
}

void CWFrm::LoopThroughCWBuffer() {
    CwState& cw = state_.cw;
    if (interfaceKind() == CwInterfaceKind::WinKey) {
        // The contact is logged before the keyer starts; the keyer keys the "!" as it likes.
        if (!state_.entry.MacroCall.empty() && cw.CWBuffer.find('!') != std::string::npos) link_.Mains();
        winKey().WKTransmit();
        return;
    }
    if (cw.CWSending) return;
    cw.CWSending = true;
    keyingFailure_.clear();
    while (!cw.CWBuffer.empty()) {
        const char character = cw.CWBuffer.front();
        cw.CWBuffer.erase(0, 1);
        Transmit(character);
        if (showsTextOnMainWindow()) link_.showMessage(cw.CWBuffer, false);
        QCoreApplication::processEvents();
    }
    if (cw.CWRepeat) startRepeatTimer();
    cw.CWSending = false;
    if (showsTextOnMainWindow()) link_.showMessage(cw.KeyboardCW ? kKeyboardCwReminder : "", false);
}

bool CWFrm::showsTextOnMainWindow() const { return Check1.isChecked() && keyingFailure_.empty(); }

void CWFrm::Transmit(char character) {
    const CwInterfaceKind kind = interfaceKind();
    if (kind == CwInterfaceKind::None || kind == CwInterfaceKind::WinKey) return;
    KeyLine* line = nullptr;
    if (!openKeyLine(kind, line)) return;
    if (character == '!') {
        if (!state_.entry.MacroCall.empty()) link_.Mains();
        return;
    }
    std::string bits = elementBits(character, wordSpaceUnits(textOf(txtSpace)));
    if (bits.empty()) return;
    keyer_.start(std::move(bits), {keyingWpm(textOf(Text11)), waitMethod(), LoopOffset}, line);
    // Keys and timers are handled while the character is keyed; the keying thread wakes this
    // loop when it ends.
    while (!keyer_.done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (const IoResult keyed = keyer_.wait(); !keyed) keyingFailed(keyed.error);
}

bool CWFrm::openKeyLine(CwInterfaceKind kind, KeyLine*& line) {
    if (isSerial(kind) && !CWSetup()) return false;
    if (kind == CwInterfaceKind::Printer) {
        const auto address = parseParallelAddress(textOf(Text14));
        std::string error;
        waitForTheKeyLine();
        if (!address || !output_.useParallel(*address, error)) {
            stopSending();
            reportInvalidPort();
            return false;
        }
    }
    line = output_.line(kind);
    return true;
}

bool CWFrm::CWSetup() {
    waitForTheKeyLine();
    std::string error;
    const bool opened = output_.useSerial(serialPortDevice(portNumber(textOf(Text10)), services_.settings), error);
    showPortDevice(error);
    if (opened) return true;
    stopSending();
    reportInvalidPort();
    return false;
}

void CWFrm::waitForTheKeyLine() {
    if (!keyer_.done()) keyer_.wait();
}

void CWFrm::reportInvalidPort() {
    services_.ui.beep();
    services_.ui.messageBox(
        "Invalid port.",
        "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");
    if (!isVisible()) exec();
}

void CWFrm::stopSending() {
    state_.cw.CWBuffer.clear();
    state_.cw.CWRepeat = false;
    tmrRepeat.stop();
}

void CWFrm::stopRepeat() {
    if (!state_.cw.CWRepeat) return;
    if (winKey_) winKey_->clearKeyerBuffer();
    stopSending();
}

frmWinKey& CWFrm::winKey() {
    if (!winKey_) {
        WinKeyLink link{
            [this] { return textOf(Text11); },
            [this] {
                waitForTheKeyLine();
                output_.close();
            },
            link_.showMessage,
            // The repeat pause counts from the hand-over to the keyer.
            [this] {
                if (state_.cw.CWRepeat) startRepeatTimer();
            },
        };
        winKey_ = std::make_unique<frmWinKey>(state_, services_, winKeyer_, std::move(link), this);
    }
    return *winKey_;
}

void CWFrm::cmdConfWinkey_Click() {
    winKey().exec();
    Command1.setFocus();
}

void CWFrm::keyingFailed(const std::string& error) {
    stopSending();
    output_.close();
    services_.ui.beep();
    keyingFailure_ = "CW stopped, the keying port failed: " + error + ".  It is opened again for the next message.";
    link_.showMessage(keyingFailure_, true);
}

// A pause of 0 never repeats (the timer would fire at once).
void CWFrm::startRepeatTimer() {
    if (repeatIntervalMs_ > 0) tmrRepeat.start(repeatIntervalMs_);
}

void CWFrm::tmrRepeat_Timer() {
    tmrRepeat.stop();
    // A keyer still sending the last call finishes it first.
    sendMessage(kKeyF1);
}

void CWFrm::Command4_Click() {
    if (isSerial(interfaceKind()) && portNumber(textOf(Text10)) < 1) {
        services_.ui.beep();
        services_.ui.messageBox("A com port is required.", "Please enter a com port for CW rig interface.");
        Text10.setFocus();
        return;
    }
    Label23.show();
    Label23.repaint();
    FKeyCW(kKeyF9);
    Label23.hide();
    if (isVisible()) Text1.setFocus();
}

void CWFrm::Command7_Click() {
    showCodePractice(this, state_.cw, *this, services_);
    state_.cw.CWBuffer.clear();
}

void CWFrm::Command1_Click() {
    const std::string& folder = state_.folders.WorkingFolder;
    if (auto written = writeCwSettings(services_.files, folder, settings()); !written)
        services_.ui.messageBox("Error Saving CW Settings",
                                written.error + "  " + joinPath(folder, kCwSettingsFileName) +
                                    " keeps its last settings; the window keeps these for this run.",
                                MessageButtons::Ok, MessageIcon::Warning);
    services_.settings.setValue("UserCWSelection", waitMethodName(waitMethod()));
    services_.settings.setValue("UserCWLoopOffset", formatNumber(LoopOffset));
    accept();
    if (state_.cw.CWInterface != 0) link_.showMessageListMinimised();
    if (QWidget* main = parentWidget()) main->activateWindow();
}

}  // namespace topband
