// The section a station sent before, from the call history, offered in the section field when
// the call field is left. The offer stands out until the operator types over it or confirms it
// by moving on from the field; a commit never stores it unconfirmed.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/file_names.h"
#include "mainwin/check_list_state.h"
#include "mainwin/main_window.h"
#include "window/qt_text.h"

namespace topband {
namespace {

const QString kOfferStyle = QStringLiteral("font-style: italic; color: #7A4B00; background-color: #FFF0B0;");
const QString kOfferDescription = QStringLiteral("section from the call history, not confirmed");

}  // namespace

void Form1::loadCallHistory() {
    check_->history = CallHistory();
    const std::string path = workingFile(kCallHistoryFileName);
    if (!services_.files.exists(path)) return;
    std::string error;
    const auto text = services_.files.readAll(path, error, kMaxCallHistoryBytes);
    if (!text) {
        showMessage(qtText("Call history " + path + ": " + error));
        return;
    }
    check_->history = CallHistory::parse(*text);
}

void Form1::connectCallHistory() {
    // Any change the offer did not make itself (a key, a key passed on, a clear) ends it.
    connect(txtSec, &QLineEdit::textChanged, this, [this] {
        if (check_->offering && !check_->settingOffer) endHistoryOffer();
    });
    addHook([this](QObject* watched, QEvent* event) {
        if (watched == txtCall && focusMovedWithinWindow(*event)) offerHistorySection();
        if (watched == txtSec && check_->offering) {
            // Arriving, the whole offer is selected so that the first key typed replaces it;
            // leaving for another field confirms it.
            // A key passed on from the report field may have replaced it by then.
            if (event->type() == QEvent::FocusIn)
                QTimer::singleShot(0, txtSec, [this] {
                    if (check_->offering) txtSec->selectAll();
                });
            if (focusMovedWithinWindow(*event)) endHistoryOffer();
        }
        return false;
    })
        .watch(*txtCall)
        .watch(*txtSec);
}

void Form1::offerHistorySection() {
    if (!check_->historyOn || !txtSec->text().isEmpty()) return;
    const auto section = check_->history.sectionFor(textOf(*txtCall));
    if (!section) return;
    check_->settingOffer = true;
    txtSec->setText(qtText(*section));
    check_->settingOffer = false;
    check_->offering = true;
    txtSec->setStyleSheet(kOfferStyle);
    txtSec->setAccessibleDescription(kOfferDescription);
}

void Form1::endHistoryOffer() {
    check_->offering = false;
    txtSec->setStyleSheet(QString());
    txtSec->setAccessibleDescription(QString());
}

bool Form1::historySectionSettled() {
    if (!check_->offering) return true;
    // Enter in the section field itself confirms what the operator is looking at.
    if (txtSec->hasFocus()) {
        endHistoryOffer();
        return true;
    }
    showMessage(QStringLiteral("Section ") + txtSec->text() +
                QStringLiteral(" is from the call history: confirm it by ear, then Enter"));
    services_.ui.beep();
    txtSec->setFocus();
    return false;
}

}  // namespace topband
