/*
 * A modal dialog that collects the Cabrillo summary-sheet answers and writes the Cabrillo log. The
 * constructor places the widgets, sets accessible names, length limits and tab order, and wires
 * the buttons and checkboxes; Form_Load then fills in the remembered texts and may tick Assisted.
 * Write Cabrillo Summary reads the answers through sheet(), builds the file, asks for a path and
 * writes it, and only after that remembers the answers. A refused log, a cancelled dialog or a
 * failed write stops before that point. The spot-source note and its once-only flag belong to the
 * window, so each showSummarySheet starts them afresh.
 */
#include "reports/summary_window.h"

#include <QTextCursor>
#include <algorithm>
#include <variant>

#include "core/spot_source_mark.h"
#include "reports/export_file.h"
#include "reports/report_messages.h"
#include "window/field_text_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

constexpr const char* kThanksTitle = "  Thanks!";
constexpr const char* kAssistedTitle = "Assisted Category";
constexpr const char* kThanksText =
    "Thank you for taking part in the ARRL 160-Meter Contest and for sending in your log.";

// The box's plain text as a std::string for the sheet.
std::string textOf(const QPlainTextEdit& box) { return stdText(box.toPlainText()); }

}  // namespace

Form2::Form2(AppState& state, Services& services, QWidget* parent)
    : QDialog(parent), state_(state), services_(services), form_(*this, 7800, 6480) {
    setWindowTitle(QStringLiteral("Summary Sheet Information"));
    layOut();
    setUpKeyboard();
    // These connections are made before Form_Load, so its setChecked calls already reach the
    // Assisted checkbox and chkAssisted_Click.
    connect(&Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(&Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Assisted can be changed only while Cabrillo 3.0 is ticked.
    connect(&chkCabrillo3, &QCheckBox::toggled, &chkAssisted, &QWidget::setEnabled);
    connect(&chkAssisted, &QCheckBox::toggled, this, [this](bool assisted) { chkAssisted_Click(assisted); });
    connect(&Text11, &QPlainTextEdit::textChanged, this, [this] { Text11_Change(); });
    Form_Load();
    Text2.setFocus();
}

void Form2::layOut() {
    // Labels in a left column, fields in a right one; design units, 15 to a pixel.
    constexpr double left = 240, labelWidth = 3840, fieldLeft = 4200, fieldWidth = 3360, rowPitch = 420;
    constexpr double fieldHeight = 300, labelOffset = 45, labelHeight = 240, optionHeight = 255;
    // A caption sits 45 units below its field's top, placing the 240-high label within the
    // 300-high field's row.
    const auto row = [&](QLabel& label, QLineEdit& field, double top) {
        form_.place(label, left, top + labelOffset, labelWidth, labelHeight);
        form_.place(field, fieldLeft, top, fieldWidth, fieldHeight);
    };
    row(Label2, Text2, 240);

    form_.place(Frame3, left, 720, 2400, 1080);
    // The option buttons are children of Frame3 and Frame6, and their coordinates fall inside
    // those frames' 2400 × 1080.
    form_.place(Option6, 240, 330, 1920, optionHeight);
    form_.place(Option7, 240, 630, 1920, optionHeight);
    form_.place(Frame6, 2880, 720, 2400, 1080);
    form_.place(Option18, 240, 270, 1920, optionHeight);
    form_.place(Option19, 240, 525, 1920, optionHeight);
    form_.place(Option20, 240, 780, 1920, optionHeight);
    form_.place(chkCabrillo3, 5520, 900, 2040, optionHeight);
    form_.place(chkAssisted, 5520, 1260, 2040, optionHeight);

    const std::pair<QLabel*, QLineEdit*> texts[] = {
        {&Label11, &Text10}, {&Label6, &Text5}, {&Label9, &Text6}, {&Label8, &Text7}, {&Label7, &Text8}};
    // The five text rows start at 1980 and step by 420 (1980, 2400, 2820, 3240, 3660), which
    // leaves the soapbox caption at 4140.
    double top = 1980;
    for (const auto& [label, field] : texts) {
        row(*label, *field, top);
        top += rowPitch;
    }
    form_.place(Label12, left, 4140, 7320, labelHeight);
    form_.place(Text11, left, 4440, 7320, 1140);
    form_.place(Command4, 1500, 5820, 2700, 420);
    form_.place(Command3, 4620, 5820, 1500, 420);
}

void Form2::setUpKeyboard() {
    // Each field is named by its caption, which stands apart from it on the sheet.
    const std::pair<const QLabel*, QWidget*> captioned[] = {{&Label2, &Text2},  {&Label11, &Text10}, {&Label6, &Text5},
                                                            {&Label9, &Text6},  {&Label8, &Text7},   {&Label7, &Text8},
                                                            {&Label12, &Text11}};
    for (const auto& [caption, field] : captioned) {
        QString name = caption->text();
        // Example: "Club Name (if club participation):" is cut at the bracket, so the description
        // becomes "if club participation" and the name "Club Name". "Your Name:" has no bracket
        // and becomes "Your Name". A caption that starts with a bracket (cut 0) is not split.
        const qsizetype cut = name.indexOf(QLatin1Char('('));
        if (cut > 0) {
            field->setAccessibleDescription(
                name.mid(cut).remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(':')));
            name.truncate(cut);
        }
        name.remove(QLatin1Char(':'));
        field->setAccessibleName(name.trimmed());
    }
    // Enter in a one-line field or on an option writes the file; Enter on Done closes.
    Command4.setDefault(true);
    // The soapbox takes Enter as a new line and leaves Tab to move on.
    Text11.setTabChangesFocus(true);
    // The soapbox gets neither a maximum nor a character filter here; Text11_Change keeps its
    // length.
    Text2.setMaxLength(kMaxOperatorsLength);
    for (QLineEdit* field : {&Text10, &Text5, &Text6, &Text7, &Text8}) field->setMaxLength(kMaxSheetTextLength);
    for (QLineEdit* field : {&Text2, &Text10, &Text5, &Text6, &Text7, &Text8}) filterFieldText(*field, sheetCharacter);
    QWidget* const order[] = {&Text2,  &Option6, &Option7, &Option18, &Option19, &Option20, &chkCabrillo3, &chkAssisted,
                              &Text10, &Text5,   &Text6,   &Text7,    &Text8,    &Text11,   &Command4,     &Command3};
    // Each widget is chained to the one before it, so Tab follows the array's order.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Form2::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    const SummarySheet remembered = rememberedSummarySheet(services_.settings);
    Text5.setText(qtText(remembered.name));
    Text6.setText(qtText(remembered.addressLine1));
    Text7.setText(qtText(remembered.addressLine2));
    Text8.setText(qtText(remembered.email));
    Text10.setText(qtText(remembered.club));
    // Single and Low are set on every opening rather than remembered.
    Option6.setChecked(true);
    Option19.setChecked(true);
    chkCabrillo3.setChecked(remembered.version == CabrilloVersion::V3);
    // toggled fires only on a change, so without this a box left unticked from a V2 memory would
    // leave Assisted enabled.
    chkAssisted.setEnabled(chkCabrillo3.isChecked());
    // A spot source opened during the contest makes the entry an assisted one.
    if (const auto opened = spotSourceOpenedForLog(services_.files, state_.folders.WorkingFolder, state_.logbook.log,
                                                   services_.clock.utcNow())) {
        // The note is stored before the tick, and chkAssisted_Click returns at once for a tick, so
        // no message appears while loading.
        spotSourceNote_ = spotSourceOpenedNote(*opened);
        chkAssisted.setChecked(true);
    }
}

void Form2::chkAssisted_Click(bool assisted) {
    // The note appears only when Assisted is being unticked, a spot source was found, and the note
    // has not yet been shown in this window.
    if (assisted || spotSourceNote_.empty() || spotSourceNoteShown_) return;
    spotSourceNoteShown_ = true;
    services_.ui.messageBox(kAssistedTitle, spotSourceNote_ + "  Leave Assisted unticked only if that is not so.",
                            MessageButtons::Ok, MessageIcon::Warning);
}

SummarySheet Form2::sheet() const {
    SummarySheet answers;
    answers.version = chkCabrillo3.isChecked() ? CabrilloVersion::V3 : CabrilloVersion::V2;
    answers.multiOperator = Option7.isChecked();
    // With neither High nor QRP checked, the category is Low.
    answers.power = Option18.isChecked()   ? PowerCategory::High
                    : Option20.isChecked() ? PowerCategory::Qrp
                                           : PowerCategory::Low;
    answers.assisted = chkAssisted.isChecked();
    answers.operators = textOf(Text2);
    answers.club = textOf(Text10);
    answers.name = textOf(Text5);
    answers.addressLine1 = textOf(Text6);
    answers.addressLine2 = textOf(Text7);
    answers.email = textOf(Text8);
    answers.soapbox = textOf(Text11);
    return answers;
}

void Form2::Text11_Change() {
    // excess counts the characters over the limit, and they are taken as the ones just before the
    // cursor. Example: if pasting 5 characters leaves the text 5 over and the cursor at 30,
    // positions 25 to 30 are removed. If the cursor stands before excess, the first excess
    // characters go. The removal fires textChanged again, which then returns at the first test.
    const auto excess = Text11.toPlainText().size() - kMaxSoapboxLength;
    if (excess <= 0) return;
    QTextCursor cursor = Text11.textCursor();
    const int arrivedEnd = std::max(cursor.position(), static_cast<int>(excess));
    cursor.setPosition(arrivedEnd - static_cast<int>(excess));
    cursor.setPosition(arrivedEnd, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void Form2::Command4_Click() {
    const SummarySheet answers = sheet();
    const OwnStation station{state_.prefs.OwnCall, state_.prefs.OwnSection};
    const CabrilloFile file = cabrilloFile(answers, station, state_.logbook);
    Ui& ui = services_.ui;
    // A refused log beeps and shows the reason without asking for a path.
    if (const auto* refused = std::get_if<CabrilloError>(&file)) {
        ui.beep();
        ui.messageBox(kUnableToWriteTitle, refused->message);
        return;
    }
    const auto path = ui.saveFileDialog(
        "Save the Cabrillo Log", proposedCabrilloPath(state_.folders.DataFolder, station.call), kCabrilloFileFilter);
    // A cancelled save dialog ends quietly.
    if (!path) return;
    const CabrilloLog& log = std::get<CabrilloLog>(file);
    if (const IoResult saved = writeExportFile(services_.files, state_.folders.WorkingFolder, *path, log.content);
        !saved) {
        ui.beep();
        ui.messageBox(kUnableToWriteTitle, saved.error);
        return;
    }
    // The answers are remembered only after a successful write, and a failure to remember them
    // does not undo the written file.
    reportWritten(*path, log.periodNote);
    if (const IoResult shared = rememberSummarySheet(answers, services_.settings, state_.shared, services_.files);
        !shared) {
        const std::string& sharedPath = state_.shared.SharedPrefsPath;
        // When the shared path is known, it is appended after two spaces.
        ui.messageBox("Shared Preferences Error", sharedPath.empty() ? shared.error : shared.error + "  " + sharedPath);
    }
}

void Form2::reportWritten(const std::string& path, const std::string& periodNote) {
    Ui& ui = services_.ui;
    ui.beep();
    ui.messageBox(kFileWrittenTitle, cabrilloWrittenText(path, periodNote));
    ui.beep();
    ui.messageBox(kThanksTitle, kThanksText);
    // Moving focus to Done makes the next Enter press Done rather than write the file again.
    Command3.setFocus();
}

// Hiding the dialog ends the exec loop in showSummarySheet.
void Form2::Command3_Click() { hide(); }

void showSummarySheet(QWidget* parent, AppState& state, Services& services) {
    // The window lives on the stack for one exec, so each opening starts with freshly loaded
    // answers and an unset note flag.
    Form2 window(state, services, parent);
    window.exec();
}

}  // namespace topband
