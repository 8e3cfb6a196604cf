/*
 * A dialog that edits one logged contact. It fills its fields from the record and filters their
 * keys and text by the same rules as the entry fields. On Done it checks time, date, frequency,
 * missing fields, the call, the section and duplicates, in that order, before building the edited
 * Contact in edited_ and accepting. The duplicate marks follow the call as it changes, and Delete
 * Dupe runs the supplied callback and rejects. The section mark follows edits only after Done has
 * checked the section once.
 */
#include "mainwin/edit_window.h"

#include <utility>

#include "core/contact_frequency.h"
#include "core/hand_typed_time.h"
#include "core/recent_contacts.h"
#include "core/sections.h"
#include "mainwin/entry_widgets.h"
#include "window/field_text_filter.h"
#include "window/dialog_keys.h"
#include "window/key_codes.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
frmEditCon::frmEditCon(const AppState& state, Services& services, int recordNumber, std::function<void()> deleteContact,
                       QWidget* parent)
    : QDialog(parent),
      state_(state),
      services_(services),
      recordNumber_(recordNumber),
      deleteContact_(std::move(deleteContact)),
      form_(*this, 6000, 4990),
      keys_(new KeyPressFilter(this)) {
    setWindowTitle(QStringLiteral("Edit Contact Entry"));
    layOut();
    // Both marks start hidden; showDuplicates and showSectionCheck show them when needed.
    for (QLabel* mark : {&Label1, &Label2}) mark->hide();
    cmdDeleteDupe.hide();
    // Enter belongs to the fields' own handlers.
    for (QPushButton* button : {&cmdDone, &cmdDeleteDupe}) button->setAutoDefault(false);
    attachKeys();
    connect(&cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(&cmdDeleteDupe, &QPushButton::clicked, this, [this] { cmdDeleteDupe_Click(); });
    Label1.setStyleSheet(QStringLiteral("color: #FF0000; font-weight: bold;"));
    // "Dupe!" and "Delete Dupe" follow the call as it is changed.
    connect(&txtEditCall, &QLineEdit::textChanged, this, [this] { showDuplicates(); });
    // Until refusal sets sectionChecked_, Label2 stays hidden while the operator types;
    // afterwards, a change to the section, country or call rechecks it at once.
    for (QLineEdit* field : {&txtEditSec, &txtEditPre, &txtEditCall})
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (sectionChecked_) showSectionCheck();
        });
    makeMessageLine(lblEditMessage);
    // Form_Load runs after the textChanged connections, so setting the call fires showDuplicates
    // and the duplicate marks are right from the start.
    Form_Load();
    txtEditCall.setFocus();
}

void frmEditCon::layOut() {
    // A title row, then labels in a left column, fields beside them and the marks to their right.
    constexpr double labelLeft = 240, labelWidth = 1200, fieldLeft = 1560, markLeft = 3540;
    // Positions are in form units that form_ scales. Row i sits at 720 + 390·i, so the frequency
    // row (index 7) is at 3450 and the message line at 720 + 3120 + 60 = 3900.
    constexpr double firstRow = 720, rowPitch = 390, fieldHeight = 300, labelOffset = 45, labelHeight = 240;
    QFont bold = lblEditTitle.font();
    bold.setBold(true);
    lblEditTitle.setFont(bold);
    form_.place(lblEditTitle, labelLeft, 180, 3000, 390, 12);
    const auto row = [&](QLabel& label, QLineEdit& field, int index, double fieldWidth) {
        const double top = firstRow + index * rowPitch;
        form_.place(label, labelLeft, top + labelOffset, labelWidth, labelHeight);
        form_.place(field, fieldLeft, top, fieldWidth, fieldHeight);
    };
    row(lblcall, txtEditCall, 0, 1800);
    row(lblNum, txtEditNum, 1, 900);
    row(lblChck, txtEditCk, 2, 900);
    row(lblSec, txtEditSec, 3, 900);
    row(lblPre, txtEditPre, 4, 1800);
    row(lblDate, txtEditDate, 5, 1500);
    row(lblTime, txtEditTime, 6, 1500);
    row(lblFreq, txtEditFreq, 7, 1500);
    // Label1 and Delete Dupe stand on the call row, and Label2 on the section row, index 3.
    form_.place(Label1, markLeft, firstRow + labelOffset, 900, labelHeight);
    form_.place(cmdDeleteDupe, markLeft + 960, firstRow - 30, 1320, 360);
    form_.place(Label2, markLeft, firstRow + 3 * rowPitch + labelOffset, 900, labelHeight);
    form_.place(lblEditMessage, labelLeft, firstRow + 8 * rowPitch + 60, 5520, labelHeight);
    form_.place(cmdDone, 2400, firstRow + 9 * rowPitch + 60, 1200, 420);
}

void frmEditCon::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    // recordNumber_ must name a record of the log; storedTime reads that record again.
    const Contact& c = state_.logbook.log.record(recordNumber_);
    txtEditNum.setText(qtText(c.reportSent));
    txtEditPre.setText(qtText(c.country));
    txtEditCall.setText(qtText(c.call));
    txtEditCk.setText(qtText(c.reportReceived));
    txtEditSec.setText(qtText(c.section));
    txtEditDate.setText(qtText(c.date));
    txtEditTime.setText(qtText(c.time));
    txtEditFreq.setText(qtText(c.frequency));
}

void frmEditCon::attachKeys() {
    // The fields follow the entry fields' rules, so an edit cannot store what the entry refuses
    // (the log file has no escape for a double quote or a line end, however the text arrives).
    // Each field is named for screen readers as the main window's field of the same rule.
    // A logged time keeps its seconds, so the time field takes them.
    constexpr int kLoggedTimeLength = 8;
    const struct {
        QLineEdit* field;
        EntryField rule;
        QString spokenName;
    } fields[] = {
        {&txtEditCall, EntryField::Call, QStringLiteral("Call")},
        {&txtEditNum, EntryField::ReportSent, QStringLiteral("Report sent")},
        {&txtEditCk, EntryField::ReportReceived, QStringLiteral("Report received")},
        {&txtEditSec, EntryField::Section, QStringLiteral("Section")},
        {&txtEditPre, EntryField::Country, QStringLiteral("Country")},
        {&txtEditDate, EntryField::PostContestDate, QStringLiteral("Date")},
        {&txtEditTime, EntryField::PostContestTime, QStringLiteral("Time")},
    };
    for (const auto& [field, rule, spokenName] : fields) {
        keys_->attach(*field, [this, rule](int& key) { txtEditField_KeyPress(rule, key); });
        filterFieldText(*field, [rule](char16_t c) { return fieldCharacter(rule, c); });
        field->setAccessibleName(spokenName);
        // The time field allows 8 characters so seconds fit; every other field takes its entry
        // field's length.
        field->setMaxLength(rule == EntryField::PostContestTime ? kLoggedTimeLength : fieldLength(rule));
    }
    events_.watch(txtEditDate).watch(txtEditTime);
    // The frequency takes digits and one decimal mark; Enter and Esc as in the other fields.
    constexpr int kFrequencyLength = 12;
    keys_->attach(txtEditFreq, [this](int& key) { doneOrClose(*this, key, [this] { cmdDone_Click(); }); });
    // A comma is let through as a decimal mark. Whether the whole text is a frequency is decided
    // by typedFrequencyText when Done is pressed.
    filterFieldText(txtEditFreq,
                    [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' ? c : char16_t{0}; });
    txtEditFreq.setMaxLength(kFrequencyLength);
    txtEditFreq.setAccessibleName(QStringLiteral("Frequency in kilohertz"));
}

// Enter is Done and Esc closes the window without storing, from every field; the country
// completes from the prefix table as it is typed.
void frmEditCon::txtEditField_KeyPress(EntryField field, int& keyAscii) {
    // Enter and Esc stop here. Other keys are mapped by the field's rule, and only the country
    // field completes.
    if (doneOrClose(*this, keyAscii, [this] { cmdDone_Click(); })) return;
    keyAscii = fieldKey(field, keyAscii);
    if (field == EntryField::Country) completeCountryIn(txtEditPre, state_.prefixes, keyAscii);
}

std::optional<std::string> frmEditCon::storedDate() const { return storedDateFromTyped(textOf(txtEditDate)); }

std::optional<std::string> frmEditCon::storedTime() const {
    // A contact keeps the precision it was logged with: seconds live, minutes after the contest.
    const bool withSeconds = state_.logbook.log.record(recordNumber_).time.size() > 5;
    return storedTimeFromTyped(textOf(txtEditTime), withSeconds);
}

std::optional<std::string> frmEditCon::storedFrequency() const {
    const std::string typed = textOf(txtEditFreq);
    // An empty field is accepted and stored as no frequency; any other text must parse, or Done
    // refuses.
    if (typed.empty()) return std::string();
    return typedFrequencyText(typed);
}

bool frmEditCon::dateAccepted() {
    if (storedDate()) return true;
    services_.ui.beep();
    services_.ui.messageBox("Invalid Date Format!", "You have entered an invalid date format!");
    txtEditDate.setFocus();
    return false;
}

bool frmEditCon::timeAccepted() {
    if (storedTime()) return true;
    services_.ui.beep();
    services_.ui.messageBox("Invalid Time Format!", "You have entered an invalid time format!");
    txtEditTime.setFocus();
    return false;
}

void frmEditCon::cmdDone_Click() {
    // Time is checked before date, so when both are wrong, the time's box shows and focus lands on
    // the time field.
    if (!timeAccepted() || !dateAccepted()) return;
    const auto frequency = storedFrequency();
    if (!frequency) {
        services_.ui.beep();
        lblEditMessage.setText(QStringLiteral("The frequency is in kHz, such as 1832.5, or empty for none."));
        txtEditFreq.setFocus();
        txtEditFreq.selectAll();
        return;
    }
    // Each duplicate beeps once, so two other records with this call give two beeps. A duplicate
    // refuses Done only when refusal finds no field fault, and the message line is cleared when
    // nothing is refused.
    const int duplicates = showDuplicates();
    for (int i = 0; i < duplicates; ++i) services_.ui.beep();
    std::optional<QString> refused = refusal();
    if (!refused && duplicates > 0) refused = QStringLiteral("Another contact in the log has this call.");
    lblEditMessage.setText(refused.value_or(QString()));
    if (refused) {
        // A refusal without duplicates still beeps once, so every refusal is heard.
        if (duplicates == 0) services_.ui.beep();
        return;
    }
    const std::string call = textOf(txtEditCall);
    // Both optionals hold values here because timeAccepted and dateAccepted passed above.
    edited_ = Contact{call,
                      textOf(txtEditCk),
                      textOf(txtEditSec),
                      textOf(txtEditNum),
                      storedCountry(call, textOf(txtEditPre)),
                      *storedDate(),
                      *storedTime(),
                      *frequency};
    accept();
}

std::optional<QString> frmEditCon::refusal() {
    const std::string call = textOf(txtEditCall);
    const EntryFields fields{call, textOf(txtEditCk), textOf(txtEditSec), textOf(txtEditNum),
                             storedCountry(call, textOf(txtEditPre))};
    QLineEdit* faulty = nullptr;
    QString reason;
    // A missing field outranks a bad call, and either one outranks a bad section. The section is
    // still checked in every case so that its mark shows.
    if (const auto missing = missingEntryField(fields, state_.prefixes)) {
        const std::pair<EntryField, QLineEdit*> fieldOf[] = {
            {EntryField::Call, &txtEditCall},   {EntryField::ReportReceived, &txtEditCk},
            {EntryField::Section, &txtEditSec}, {EntryField::ReportSent, &txtEditNum},
            {EntryField::Country, &txtEditPre},
        };
        for (const auto& [rule, field] : fieldOf)
            if (rule == missing->field) faulty = field;
        reason = QString::fromLatin1(missing->message);
    } else if (!typeableCall(call)) {
        faulty = &txtEditCall;
        reason = QStringLiteral("Invalid Call Sign! The report digits belong in their own fields.");
    }
    // Set before the check, so later edits to the call, country or section keep Label2 current.
    sectionChecked_ = true;
    if (const SectionVerdict section = showSectionCheck(); section.invalid && faulty == nullptr) {
        faulty = &txtEditSec;
        reason = qtText(section.message);
    }
    if (faulty == nullptr) return std::nullopt;
    faulty->setFocus();
    faulty->selectAll();
    return reason;
}

SectionVerdict frmEditCon::showSectionCheck() {
    // The country checked is the stored one worked out from the call and the country field, the
    // same as in refusal and Done.
    SectionVerdict verdict = state_.logbook.sections.CheckSection(
        textOf(txtEditSec), storedCountry(textOf(txtEditCall), textOf(txtEditPre)));
    Label2.setVisible(verdict.invalid);
    return verdict;
}

int frmEditCon::showDuplicates() {
    // The record being edited is passed in, so that it is not counted among the records sharing
    // its call.
    const int duplicates = otherRecordsWithCall(state_.logbook.log, recordNumber_, textOf(txtEditCall));
    Label1.setVisible(duplicates > 0);
    cmdDeleteDupe.setVisible(duplicates > 0);
    return duplicates;
}

void frmEditCon::cmdDeleteDupe_Click() {
    // The callback runs first, then the dialog closes as rejected without setting edited_.
    deleteContact_();
    reject();
}

bool frmEditCon::dateOrTimeLeft(QObject* watched, const QEvent& event) {
    // Acts only while the dialog is shown and focus moves to another widget of this window. Each
    // check shows its box and pulls focus back, and returning false lets the event go on.
    if (!isVisible() || !focusMovedWithinWindow(event)) return false;
    // Any watched object other than the date field is taken to be the time field.
    if (watched == &txtEditDate)
        dateAccepted();
    else
        timeAccepted();
    return false;
}

}  // namespace topband
