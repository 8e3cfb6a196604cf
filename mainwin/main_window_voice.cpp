// Voice navigation: the entry fields and a duplicate announced from sound files.
#include <QFocusEvent>
#include <QLineEdit>

#include "mainwin/main_window.h"
#include "window/qt_text.h"
#include "voice/blind_window.h"

namespace topband {
namespace {

// The focus left for, or came back from, a menu or another window.
bool otherWindowReason(const QEvent& event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

constexpr EntryField kAnnouncedFields[] = {EntryField::Call, EntryField::ReportReceived, EntryField::Section,
                                           EntryField::ReportSent, EntryField::Country};

}  // namespace

void Form1::mnuBlind_Click() {
    BlindFrm& window = blindFrm();
    window.showNormal();
    window.raise();
    window.activateWindow();
}

BlindFrm& Form1::blindFrm() {
    if (!blindFrm_) {
        BlindFrm::Link link{
            [this] { savepref(); },
            [this] {
                activateWindow();
                txtCall->setFocus();
            },
        };
        blindFrm_ = std::make_unique<BlindFrm>(state_, services_, std::move(link), this);
    }
    return *blindFrm_;
}

// These are the got-focus announcements of the five fields: a field is announced whenever the
// focus moves to it, by Tab, a click or the program (a key passed on, a commit, a duplicate, a
// spotted call), and also when the window comes back with the focus in another field than the
// one it left from. Coming back to the same field after a menu or another window is silent.
void Form1::connectVoiceNavigation() {
    EventHook& hook = addHook([this](QObject* watched, QEvent* event) {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
        for (const EntryField field : kAnnouncedFields) {
            if (watched != &entryField(field)) continue;
            if (type == QEvent::FocusOut) {
                focusAnnouncements_.fieldLeft(field, otherWindowReason(*event));
                if (field == EntryField::Call && !otherWindowReason(*event)) speakCallResult();
            } else if (focusAnnouncements_.announces(field, otherWindowReason(*event)))
                announceField(field);
        }
        return false;
    });
    for (const EntryField field : kAnnouncedFields) hook.watch(entryField(field));
}

void Form1::speakCallResult() {
    if (txtCall->text().trimmed().isEmpty() || state_.entry.DupeFlag || txtCntry->text().trimmed().isEmpty()) return;
    std::string said = textOf(*txtCntry);
    if (const QString bearing = Label22->text().trimmed(); !bearing.isEmpty())
        said += ", bearing " + stdText(bearing) + " degrees";
    if (!Label3->isHidden()) said += ", new multiplier";
    speakIfOn(services_.settings, services_.speaker, said);
}

void Form1::announceField(EntryField field) {
    const std::string_view name = fieldAnnouncement(field, state_.prefs.VoiceNavLevel);
    if (!name.empty()) blindFrm().BlindKeyPhone(name);
}

}  // namespace topband
