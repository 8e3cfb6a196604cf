// The main window's part in keying: it makes the CW window, and every key of the window passes
// its handlers first, so the function keys send messages, the arrows change the speed (with Ctrl,
// in the call field, they step through the spots), Esc stops a message and keyboard CW keys what
// is typed, whichever field has the focus.
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "cw/cw_messages.h"
#include "cw/cw_settings_file.h"
#include "cw/cw_strings_window.h"
#include "cw/cw_window.h"
#include "window/key_routing.h"
#include "cw/winkey_window.h"
#include "mainwin/main_window.h"
#include "window/key_codes.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {

MainWindowLink Form1::cwLink() {
    return {
        [this] { Mains(); },
        [this](const std::string& text, bool alarm) { showMessage(qtText(text), alarm); },
        [this] { showMessageList(true); },
    };
}

void Form1::LoadCWSettings() {
    // The session is made once and outlives every CW window; the old window lets go of its
    // events before the new one takes them.
    if (!windowKeying_) windowKeying_ = std::make_unique<WindowKeying>(keying_.ports, keying_.clock);
    cwFrm_.reset();
    cwFrm_ = std::make_unique<CWFrm>(state_, services_, keying_, *windowKeying_, cwLink(), this);
    // A missing or damaged file leaves what it could not give at the window's own values.
    CwSettings settings;
    std::string unread;
    loadCwSettings(services_.files, state_.folders.WorkingFolder, settings, unread);
    cwFrm_->showSettings(settings);
    cwKeys_ = routeWindowKeys(*this, [this](QKeyEvent& key) { return routeKeyToHandlers(key); });
}

bool Form1::routeKeyToHandlers(QKeyEvent& key) {
    int keyCode = keyCodeOf(key);
    // A held function key sends its message once (the routing flags every repeat, whether or
    // not the system did); a held arrow steps the speed at a pace the operator can follow,
    // timed by the keyboard's own clock, so a backlog of repeats on a busy machine is no burst.
    if (key.isAutoRepeat() && isFunctionKey(keyCode)) return true;
    if (const auto listVerdict = routeListKey(key)) return *listVerdict;
    if (const auto checkVerdict = routeCheckListKey(key)) return *checkVerdict;
    if (routeRigKey(key)) return true;
    if (key.modifiers() == Qt::AltModifier &&
        (key.key() == Qt::Key_N || key.key() == Qt::Key_R || key.key() == Qt::Key_P)) {
        if (key.key() == Qt::Key_N)
            sayNeededSections();
        else if (key.key() == Qt::Key_R)
            sayScoreAndRates();
        else
            sayLastSpot();
        return true;
    }
    const bool speedKey = keyCode == kKeyUp || keyCode == kKeyDown;
    // Ctrl+Up and Ctrl+Down in the call field step through the spots, a held one at its own
    // pace; elsewhere they change the speed as the arrows alone do.
    if (speedKey && shiftStateOf(key) == kShiftCtrl && txtCall->hasFocus()) {
        if (spotSteps_.acts(key.timestamp(), key.isAutoRepeat())) stepSpot(keyCode == kKeyUp);
        return true;
    }
    if (speedKey && !speedSteps_.acts(key.timestamp(), key.isAutoRepeat())) return speedSteps_.lastTaken();
    Form_KeyDown(keyCode, shiftStateOf(key));
    if (speedKey) speedSteps_.settle(keyCode == kNoKey);
    if (keyCode == kNoKey) return true;
    int keyAscii = characterOf(key);
    if (keyAscii == kNoKey) return false;
    Form_KeyPress(keyAscii);
    return keyAscii == kNoKey;
}

void Form1::Form_KeyDown(int& keyCode, int shift) {
    if (shift == kShiftCtrl) {
        switch (keyCode) {
            case 'C':
            case 'S':
                showCwWindow();
                keyCode = kNoKey;
                return;
            case 'W':
                showMessageList(false);
                keyCode = kNoKey;
                return;
            case 'B':
                keyCode = kNoKey;
                mnuBandMap_Click();
                return;
            case 'D':
                keyCode = kNoKey;
                mnuDXSpotting_Click();
                return;
            case 'F':
                keyCode = kNoKey;
                mnuPrivileges_Click();
                return;
            case 'R': keyCode = kNoKey; return;
            default: break;
        }
    }
    cwFrm_->stopRepeat();
    if (state_.cw.CWInterface == 0) return;
    if (keyCode == kKeyDown || keyCode == kKeyUp) {
        if (keyCode == kKeyDown)
            cwFrm_->UpDown1_DownClick();
        else
            cwFrm_->UpDown1_UpClick();
        showMessage(qtText(cwFrm_->speedText() + " WPM"));
        keyCode = kNoKey;
        return;
    }
    if (!isFunctionKey(keyCode)) return;
    // F10 is sent as a code of its own, which also keeps it from the menu bar.
    const int sent = messageKeyCode(keyCode);
    keyCode = kNoKey;
    if (sent == kKeyF12)
        toggleKeyboardCw();
    else
        cwFrm_->FKeyCW(sent);
}

void Form1::toggleKeyboardCw() {
    bool& on = state_.cw.KeyboardCW;
    on = !on;
    if (!on) {
        showMessage({});
        return;
    }
    lblDialog->setText(QStringLiteral("Keyboard CW mode is ON!  Press F12 to exit keyboard CW mode."));
    messageNotice->announce(lblDialog->text());
    lblDialog->setStyleSheet(QStringLiteral("background-color: #FFFFC0; padding-left: 4px;"));
}

void Form1::Form_KeyPress(int& keyAscii) {
    CwState& cw = state_.cw;
    frmWinKey* const winKey =
        cw.CWInterface == static_cast<std::uint8_t>(CwInterfaceKind::WinKey) ? cwFrm_->loadedWinKey() : nullptr;
    // The keyer is asked only for the keys that depend on it: a lost keyer found by a key typed
    // into a field would have its report overwritten by that field's own message at once.
    const auto keyerBusy = [winKey] { return winKey != nullptr && winKey->keyerOpen() && winKey->readStatus() > 0; };
    if (keyAscii == kEscape) {
        // Esc ends the hold after a duplicate as it would in the field, which never sees it.
        state_.entry.DupeHold.drops(kEscape, services_.clock.monotonicMs());
        // While sending, the message stops after the character being keyed and the entry stays;
        // a second Esc cuts that character short; a busy keyer drops what it holds at once.
        const bool busy = keyerBusy();
        if (busy) winKey->clearKeyerBuffer();
        if (busy || cwFrm_->sending())
            cwFrm_->stop();
        else if (focusWidget() == ListView1)
            txtCall->setFocus();  // back from the recent contacts, the entry as it was
        else
            cmdClear_Click();
        keyAscii = kNoKey;
        return;
    }
    if (!cw.KeyboardCW) return;
    // Typed characters are keyed and never reach the fields; Backspace takes back the last one
    // not yet keyed.
    if (keyAscii == kBackspace) {
        if (!cwFrm_->takeBackLast() && keyerBusy()) winKey->keyerBackspace();
        keyAscii = kNoKey;
        return;
    }
    Capital(keyAscii);
    const char typed = static_cast<char>(keyAscii);
    keyAscii = kNoKey;
    cwFrm_->append(std::string_view(&typed, 1));
}

// Closing ends a message at once, the key line released.
void Form1::Form_QueryUnload() {
    if (windowKeying_) windowKeying_->session.abandon();
}

void Form1::mnuCW_Click() {
    cwFrm_->exec();
    savepref();
    mnuopen2();
}

void Form1::showCwWindow() {
    cwFrm_->showNormal();
    cwFrm_->raise();
    cwFrm_->activateWindow();
}

void Form1::showMessageList(bool minimised) {
    if (!cwStrings_)
        cwStrings_ = std::make_unique<frmCWStrings>(
            state_.cw, *cwFrm_, services_, [this](QKeyEvent& key) { return routeKeyToHandlers(key); }, this);
    if (minimised) {
        cwStrings_->showMinimized();
        return;
    }
    cwStrings_->showNormal();
    cwStrings_->raise();
    cwStrings_->activateWindow();
}

}  // namespace topband
