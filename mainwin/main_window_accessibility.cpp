// Names and descriptions for screen readers.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

#include "mainwin/main_window.h"

namespace topband {
namespace {

// How often the spoken results are brought up to date with what the window shows.
constexpr int kFollowIntervalMs = 200;

// A control that shows a result, and what it is when spoken.
struct SpokenResult {
    QWidget* control;
    const char* name;
};

QString shownText(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

// The description is the text as shown. The name says what the control is and then what it shows:
// Orca reviews a label by its name alone, so a name without the text would hide the result.
// Setting either one tells the screen reader of the change, so each is set only when it differs.
void speakResult(const SpokenResult& result) {
    QWidget& control = *result.control;
    const QString shown = shownText(control);
    const QString spoken = shown.simplified();
    const QString what = QString::fromUtf8(result.name);
    const QString name = spoken.isEmpty() ? what : what + QStringLiteral(", ") + spoken;
    if (control.accessibleName() != name) control.setAccessibleName(name);
    if (control.accessibleDescription() != shown) control.setAccessibleDescription(shown);
}

}  // namespace

void Form1::nameControlsForScreenReaders() {
    const std::pair<QWidget*, const char*> named[] = {
        {txtCall, "Call"},
        {txtRSTR, "Report received"},
        {txtSec, "Section"},
        {txtRSTS, "Report sent"},
        {txtCntry, "Country"},
        {txtPostConTime, "Contact time in UTC"},
        {txtPostConDate, "Contact date in UTC"},
        {Label3, "New country"},
        {cmdClear, "Clear"},
        {cmdEdit, "Edit contact"},
        {cmdDelete, "Delete contact"},
        {ListView1, "Recent contacts"},
        {List1, "DX countries worked"},
    };
    for (const auto& [control, name] : named) control->setAccessibleName(QString::fromUtf8(name));

    std::vector<SpokenResult> results = {
        {lblDialog, "Message"},
        {lblDupe, "Possible duplicates"},
        {Label19, "Continent"},
        {Label22, "Bearing"},
        {Label23, "Distance in miles"},
        {lblSunTimes, "Sunrise and sunset in UTC"},
        {lblGrayline, "Grayline"},
        {lblTotCon, "ARRL and RAC contacts"},
        {lblTotSec, "DX contacts"},
        {lblsectogo, "Multipliers"},
        {lblTotScore, "Score"},
        {lblAQSO20, "Hourly rate over the last 20 minutes"},
        {lblAQSO60, "Hourly rate over the last 60 minutes"},
        {lblutctime, "UTC clock"},
        {lblCurTime, "Local clock"},
        {Label16, "Local AM or PM"},
        {Label2, "Own call"},
        {Label4, "Own section"},
        {cmdDup, "Partial duplicates"},
        {cmdList, "Contacts listed"},
    };
    for (const SpokenResult& result : results) speakResult(result);
    // The window sets these texts from many places, and neither a label nor a button signals a
    // new text: a short timer keeps every result's name and description on what it shows. A
    // hidden control waits until it is shown: Orca takes a control it hears of while hidden for
    // hidden until it hears of it again.
    auto* follow = new QTimer(this);
    connect(follow, &QTimer::timeout, this, [results = std::move(results)] {
        for (const SpokenResult& result : results)
            if (result.control->isVisible()) speakResult(result);
    });
    follow->start(kFollowIntervalMs);
}

}  // namespace topband
