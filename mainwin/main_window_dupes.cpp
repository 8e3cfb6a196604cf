// Duplicate checks while a call is typed and when it is left, and the hold after a duplicate.
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/duplicates.h"
#include "core/contact_commit.h"
#include "mainwin/main_window.h"
#include "voice/blind_window.h"
#include "window/key_codes.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Tab and Shift+Tab, which move the focus to the next or the previous control.
bool movesFocusOn(const QKeyEvent& key) {
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    return tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void Form1::connectCallField() {
    connectEntryFields();
    addHook([this](QObject*, QEvent* event) {
        // Tab is decided before the focus moves: a duplicate keeps it here, and the next field
        // never hears of it (a focus taken back from inside the focus-out leaves a screen reader
        // in the next field while the keys come here).
        if (event->type() == QEvent::KeyPress && movesFocusOn(static_cast<const QKeyEvent&>(*event)))
            return !leaveCallUnlessDupe();
        // The focus taken otherwise (a click) still runs the check once it has left; another
        // window taking the keyboard (the voice window as "Dupe" plays) leaves the call as it is.
        if (focusMovedWithinWindow(*event)) txtCall_LostFocus();
        return false;
    }).watch(*txtCall);
    connect(cmdDup, &QPushButton::clicked, this, [this] { cmdDup_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

bool Form1::leaveCallUnlessDupe() {
    txtCall_LostFocus();
    return !state_.entry.DupeFlag;
}

double Form1::lblDupeFontPoints(double perDesignWidth) const {
    return std::max(1.0, services_.screen.screen().width * perDesignWidth / 9600 * state_.prefs.FormSizePercent / 100);
}

void Form1::PartialDupeScan(int keyAscii) {
    const PartialDupeResult result =
        partialDupeScan(state_.logbook.log, stdText(txtCall->text()), keyAscii, state_.entry.PartialDupesOn);
    showPartialList(result.list);
    // The scan runs on every key: its message is said when it changes, not on each key.
    const QString message = qtText(result.message);
    if (message != lblDialog->text()) showMessage(message);
    if (result.beep) services_.ui.beep();
}

void Form1::showMessage(const QString& text, bool alarm) {
    const QString before = lblDialog->text();
    setMessageLine(text, alarm);
    // A blank text that puts the clock warning back says it only when it was not in view.
    if (!text.trimmed().isEmpty() || lblDialog->text() != before) messageNotice->announce(lblDialog->text());
}

void Form1::setMessageLine(const QString& text, bool alarm) {
    // A clock that disagrees with itself stays in view until a commit finds it right again.
    if (clockWarning_ && text.trimmed().isEmpty()) {
        lblDialog->setText(QStringLiteral("Check the clock: local time + UTC offset is more than a minute off UTC!"));
        showDialogAlarm(true);
    } else {
        lblDialog->setText(text);
        showDialogAlarm(alarm);
    }
    if (!lblDialog->text().trimmed().isEmpty())
        speakIfOn(services_.settings, services_.speaker, stdText(lblDialog->text()));
}

void Form1::checkClock() {
    const CivilTime local = services_.clock.localNow();
    clockWarning_ = liveStamp(local, state_.prefs.UtcOffset, services_.clock.utcNow()).clockDisagrees;
}

void Form1::showDialogAlarm(bool alarm) {
    lblDialog->setStyleSheet(alarm ? QStringLiteral("background-color: #FF0000; color: white; padding-left: 4px;")
                                   : QStringLiteral("background-color: #00C0C0; padding-left: 4px;"));
}

void Form1::showPartialList(const std::string& list) {
    lblDupe->setStyleSheet(list.empty() ? QString() : QStringLiteral("background-color: #00C0C0;"));
    lblDupe->setText(qtText(list));
}

void Form1::dupcheck() {
    state_.entry.DupeFlag = false;
    const auto duplicate = findDuplicate(state_.logbook.log, stdText(txtCall->text()));
    if (!duplicate) return;
    setMessageLine(qtText(duplicate->message), true);
    messageNotice->announce(QStringLiteral("Dupe ") + txtCall->text());
    showPartialList({});
    services_.ui.beep();
    announceDupe();
    state_.entry.DupeFlag = true;
    // Started once the announcement has been heard: keys typed meanwhile wait in the queue and
    // are then held, so the rest of the duplicate's exchange never reaches the next contact.
    state_.entry.DupeHold.start(textOf(*txtCall), services_.clock.monotonicMs());
    txtCall->setFocus();
    for (QLineEdit* field : {txtRSTS, txtCntry, txtCall, txtRSTR, txtSec}) field->clear();
    clearCountryFacts();
}

// "Dupe" is heard whatever the level; with navigation on, the program waits until it has ended
// (the message is painted first, for those who can see it).
void Form1::announceDupe() {
    BlindFrm& voice = blindFrm();
    voice.BlindKeyPhone(kDupeAnnouncement);
    if (!waitsForDupeAnnouncement(state_.prefs.VoiceNavLevel)) return;
    lblDialog->repaint();
    voice.waitForAnnouncement();
}

// Keys typed into the call field after a duplicate are dropped while its hold runs; the message
// line names what was dropped, so a new exchange typed too soon is never lost without a word.
bool Form1::dropAfterDupe(int keyAscii) {
    DupeTypeAhead& hold = state_.entry.DupeHold;
    if (!hold.drops(keyAscii, services_.clock.monotonicMs())) return false;
    // Shown, not said: the duplicate has been said once, and a key dropped is no news to hear.
    setMessageLine(qtText(hold.message()), true);
    return true;
}

void Form1::cmdDup_Click() {
    showPartialList({});
    state_.entry.PartialDupesOn = !state_.entry.PartialDupesOn;
    cmdDup->setText(state_.entry.PartialDupesOn ? QStringLiteral("On") : QStringLiteral("Off"));
    txtCall->setFocus();
}

}  // namespace topband
