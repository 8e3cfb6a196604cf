// The main window's controls, placed in design units (9600 × 7200 for the whole window).
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "mainwin/main_window.h"
#include "mainwin/recent_contacts_columns.h"
#include "window/list_columns.h"

namespace topband {
namespace {

// Point sizes handed to the design layout; kTextFont is also the form's base size in the
// DesignedForm constructor, and kEntryFont is used for the entry fields and the top reminder and
// clock line.
constexpr double kTextFont = 8.25;
constexpr double kHeadingFont = 9.75;
constexpr double kEntryFont = 12;

// The caption is parented to the panel, so Qt deletes it with the window; callers that need
// another alignment set it again after this call.
QLabel* label(QWidget* parent, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// QLineEdit enforces the limit on typing, pasting and setText alike, so each entry field's text
// never exceeds its fieldLength.
QLineEdit* field(QWidget* parent, int maxLength) {
    auto* f = new QLineEdit(parent);
    f->setMaxLength(maxLength);
    return f;
}

// Copies the widget's current font and changes only its weight, so any family or size set earlier
// is kept.
void bold(QWidget* w) {
    QFont font = w->font();
    font.setBold(true);
    w->setFont(font);
}

}  // namespace

// Every control pointer used elsewhere in Form1 is first assigned here, and layout_ must exist
// before any place call. nameControlsForScreenReaders runs last because it reads all of those
// pointers. createListColumns also needs layout_, so it can only run after this method.
void Form1::createControls() {
    auto* panel = new QWidget(this);
    setCentralWidget(panel);
    // Moving the mouse over the background empties the partial-duplicate box.
    panel->setMouseTracking(true);
    // Returning false lets the mouse move still reach the panel after Form_MouseMove has run.
    addHook([this](QObject*, QEvent* event) {
        if (event->type() == QEvent::MouseMove) Form_MouseMove();
        return false;
    }).watch(*panel);
    layout_ = std::make_unique<DesignedForm>(*this, 9600, 7200, kTextFont);
    DesignedForm& d = *layout_;

    // Exchange reminder and clocks.
    Label2 = label(panel, "CALL");
    Label1 = label(panel, "RST");
    Label4 = label(panel, "SEC");
    for (QLabel* l : {Label2, Label1, Label4}) bold(l);
    d.place(*Label2, 120, 60, 1500, 380, kEntryFont);
    d.place(*Label1, 1680, 60, 600, 380, kEntryFont);
    d.place(*Label4, 2340, 60, 800, 380, kEntryFont);
    lblCurTime = label(panel, "Reg Time");
    Label16 = label(panel, "am");
    lblutctime = label(panel, "UTC TIME");
    Label11 = label(panel, "UTC");
    lblCurTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblutctime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d.place(*lblCurTime, 5700, 60, 1150, 380, kEntryFont);
    d.place(*Label16, 6900, 60, 500, 380, kEntryFont);
    d.place(*lblutctime, 7500, 60, 1250, 380, kEntryFont);
    d.place(*Label11, 8800, 60, 600, 380, kEntryFont);

    // Entry row: headings over the fields, in tab order.
    const char* headings[] = {"RST Sn", "Country", "Call", "RST Rc", "Sec", "DX"};
    // The headings array fixes each index: 0 "RST Sn", 1 "Country", 2 "Call", 3 "RST Rc", 4 "Sec",
    // 5 "DX". This is why entryRow picks the call's heading as lblStation[2], and why index 5 is
    // placed later over the country list.
    for (int i = 0; i < 6; ++i) lblStation[static_cast<std::size_t>(i)] = label(panel, headings[i]);
    txtCall = field(panel, fieldLength(EntryField::Call));
    txtRSTR = field(panel, fieldLength(EntryField::ReportReceived));
    txtSec = field(panel, fieldLength(EntryField::Section));
    txtRSTS = field(panel, fieldLength(EntryField::ReportSent));
    txtCntry = field(panel, fieldLength(EntryField::Country));
    struct Column {
        QLabel* heading;
        QLineEdit* entry;
        double left, width;
    };
    // Columns run left to right with gaps of 80 units. For example, Call spans 120 to 2020 and the
    // received report starts at 2100. Country ends at 6840, just short of the "New" label at 6920.
    const Column entryRow[] = {
        {lblStation[2], txtCall, 120, 1900}, {lblStation[3], txtRSTR, 2100, 700},   {lblStation[4], txtSec, 2880, 800},
        {lblStation[0], txtRSTS, 3760, 700}, {lblStation[1], txtCntry, 4540, 2300},
    };
    for (const Column& c : entryRow) {
        // Each heading spans 520 to 780 and its field starts at 790, so the two never overlap.
        d.place(*c.heading, c.left, 520, c.width, 260, kTextFont);
        d.place(*c.entry, c.left, 790, c.width, 420, kEntryFont);
    }
    // The tab chain follows the left-to-right order of entryRow, not the order in which the fields
    // were created.
    setTabOrder(txtCall, txtRSTR);
    setTabOrder(txtRSTR, txtSec);
    setTabOrder(txtSec, txtRSTS);
    setTabOrder(txtRSTS, txtCntry);

    // txtCntry_Change shows or hides this label from the worked-country check whenever the country
    // text changes.
    Label3 = label(panel, "New");
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("color: white; background-color: #C00000;"));
    bold(Label3);
    d.place(*Label3, 6920, 830, 560, 340, kTextFont);
    lblPostConTime = label(panel, "Time");
    lblPostConDate = label(panel, "Date");
    txtPostConTime = field(panel, fieldLength(EntryField::PostContestTime));
    txtPostConDate = field(panel, fieldLength(EntryField::PostContestDate));
    d.place(*lblPostConTime, 7560, 520, 800, 260, kTextFont);
    d.place(*txtPostConTime, 7560, 790, 800, 420, kEntryFont);
    d.place(*lblPostConDate, 8440, 520, 1040, 260, kTextFont);
    d.place(*txtPostConDate, 8440, 790, 1040, 420, kEntryFont);
    // The post-contest time and date start hidden. They are still linked into the tab chain below,
    // and Qt skips hidden widgets when moving focus.
    for (QWidget* w : std::initializer_list<QWidget*>{lblPostConTime, lblPostConDate, txtPostConTime, txtPostConDate})
        w->hide();
    setTabOrder(txtCntry, txtPostConTime);
    setTabOrder(txtPostConTime, txtPostConDate);

    // Message line and its buttons.
    lblDialog = label(panel, "");
    lblDialog->setTextFormat(Qt::PlainText);  // port errors and typed text are never markup
    lblDialog->setAutoFillBackground(true);
    // This colour must match the normal style in showDialogAlarm, or a message cleared without an
    // alarm would change the line's colour.
    lblDialog->setStyleSheet(QStringLiteral("background-color: #00C0C0; padding-left: 4px;"));
    lblDialog->setToolTip(
        QStringLiteral("It is not necessary to press Space or Tab to tab unless the Callsign includes a \"/\"."));
    d.place(*lblDialog, 120, 1330, 6720, 380, kEntryFont);
    messageNotice = new ScreenReaderNotice(panel);
    cmdClear = new QPushButton(QStringLiteral("&Clear"), panel);
    cmdClear->setToolTip(QStringLiteral("Click to clear entry fields or press ALT C"));
    d.place(*cmdClear, 6920, 1330, 900, 380, kTextFont);
    // cmdDup_Click replaces this caption with "On" or "Off" from PartialDupesOn on every click.
    cmdDup = new QPushButton(QStringLiteral("On"), panel);
    cmdDup->setToolTip(QStringLiteral("Displaying partial dupes slows the program on older pc's."));
    d.place(*cmdDup, 7900, 1330, 700, 380, kTextFont);

    // Country facts of the call being typed.
    Label20 = label(panel, "Continent:");
    Label19 = label(panel, "");
    Label17 = label(panel, "Bearing:");
    Label22 = label(panel, "");
    Label18 = label(panel, "Miles:");
    Label23 = label(panel, "");
    // Each caption sits directly before its value: Continent ends at 1120, where Label19 starts.
    // The values stay empty until LookupCountry or HDCalc fill them, and clearCountryFacts empties
    // them again.
    d.place(*Label20, 120, 1790, 1000, 300, kHeadingFont);
    d.place(*Label19, 1120, 1790, 600, 300, kHeadingFont);
    d.place(*Label17, 1900, 1790, 850, 300, kHeadingFont);
    d.place(*Label22, 2750, 1790, 600, 300, kHeadingFont);
    d.place(*Label18, 3550, 1790, 700, 300, kHeadingFont);
    d.place(*Label23, 4250, 1790, 900, 300, kHeadingFont);
    createSunLine();

    // Possible duplicates, then the worked-country list down to its separator line.
    lblPossDup = label(panel, "               Possible Duplicates");
    // Right-aligned, so that a narrow window loses the leading blanks, never the words.
    lblPossDup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d.place(*lblPossDup, 120, 2200, 2400, 280, kHeadingFont);
    lblDupe = label(panel, "");
    lblDupe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDupe->setWordWrap(true);
    lblDupe->setFrameShape(QFrame::StyledPanel);
    d.place(*lblDupe, 120, 2500, 2400, 640, kTextFont);
    createCheckList(panel, d, kHeadingFont, kTextFont);
    // refillCountryList overwrites this "DX" heading with the worked-country count.
    bold(lblStation[5]);
    d.place(*lblStation[5], 7600, 2200, 1880, 280, kHeadingFont);
    List1 = new QListWidget(panel);
    d.place(*List1, 7600, 2500, 1880, 1950, kTextFont);
    // Line3's top is the lower limit that FitCountryList stretches List1 to. The list is placed
    // ending at 4450, and the line sits at 4480.
    Line3 = new QFrame(panel);
    Line3->setFrameShape(QFrame::HLine);
    d.placeLine(*Line3, 7600, 4480, 9480, 4480);

    Label15 = label(panel, "Sections worked:");
    bold(Label15);
    d.place(*Label15, 2640, 4200, 2400, 280, kHeadingFont);
    lblSectionsToGo = label(panel, "");
    d.place(*lblSectionsToGo, 5100, 4200, 2380, 280, kHeadingFont);

    // Score statistics, below the worked-country list.
    lblScorStats = label(panel, "Score Statistics");
    lblScorStats->setAlignment(Qt::AlignCenter);
    lblScorStats->setStyleSheet(QStringLiteral("color: white; background-color: #000080; font-weight: bold;"));
    d.place(*lblScorStats, 6600, 4600, 2880, 300, kHeadingFont);
    // The fields are references to the member pointers, so assigning row.caption and row.value in
    // the loop sets Label5, lblTotCon and the others themselves.
    struct ScoreRow {
        QLabel*& caption;
        const char* text;
        QLabel*& value;
    };
    const ScoreRow scoreRows[] = {
        {Label5, "ARRL / RAC Contacts ..", lblTotCon},          {Label13, "DX Contacts .................", lblTotSec},
        {Label6, "Total Multipliers ............", lblsectogo}, {Label7, "Total Score...................", lblTotScore},
        {Label8, "QSOs / Hr (last 20 min)", lblAQSO20},         {Label9, "QSOs / Hr (last 60 min)", lblAQSO60},
    };
    // Rows are 250 units apart: the first is at 4940 and the sixth at 6190, ending at 6440.
    double rowTop = 4940;
    for (const ScoreRow& row : scoreRows) {
        row.caption = label(panel, row.text);
        // Values start at "0" and are right-aligned, so numbers of different lengths line up at
        // the right edge.
        row.value = label(panel, "0");
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bold(row.value);
        d.place(*row.caption, 6600, rowTop, 2000, 250, kTextFont);
        d.place(*row.value, 8600, rowTop, 880, 250, kTextFont);
        rowTop += 250;
    }

    // Recent contacts.
    lblRecentContacts = label(panel, "Recent Contacts");
    bold(lblRecentContacts);
    d.place(*lblRecentContacts, 120, 4600, 1700, 340, kHeadingFont);
    cmdList = new QPushButton(QStringLiteral("Last 20"), panel);
    cmdList->setToolTip(QStringLiteral("List all or last 20 contacts (Listing all will slow the program)"));
    cmdEdit = new QPushButton(QStringLiteral("&Edit Contact"), panel);
    cmdDelete = new QPushButton(QStringLiteral("&Delete Contact"), panel);
    // These buttons take the focus from the mouse only: Space or Tab from a field never lands on one.
    for (QPushButton* button : {cmdClear, cmdDup, cmdList}) button->setFocusPolicy(Qt::ClickFocus);
    // Edit and Delete show only for a chosen row, and Tab reaches them from the list.
    for (QPushButton* button : {cmdEdit, cmdDelete}) button->setFocusPolicy(Qt::StrongFocus);
    d.place(*cmdList, 1900, 4600, 900, 340, kTextFont);
    d.place(*cmdEdit, 2900, 4600, 1300, 340, kTextFont);
    d.place(*cmdDelete, 4300, 4600, 1300, 340, kTextFont);
    // The tree ends at 7080 in the 7200-unit window.
    ListView1 = new QTreeWidget(panel);
    ListView1->setRootIsDecorated(false);
    ListView1->setToolTip(QStringLiteral("Click record to edit or delete (keys: Alt+L from the call field)."));
    ListView1->setAccessibleDescription(QStringLiteral(
        "Up and Down choose a contact, Enter edits it, Delete deletes it, Escape goes back to the call."));
    // Down to the foot of the window, so that "Last 20" shows as many rows as there is room for.
    d.place(*ListView1, 120, 5000, 6300, 2080, kTextFont);
    // Tab from the list reaches Edit and then Delete, which is why those two buttons take
    // StrongFocus above.
    setTabOrder(ListView1, cmdEdit);
    setTabOrder(cmdEdit, cmdDelete);
    nameControlsForScreenReaders();
}

// Column widths are placed through the same layout_ as the controls, so this call needs
// createControls to have run first.
void Form1::createListColumns() { setUpColumns(*ListView1, *layout_, kRecentContactColumns); }

// Stretches or shrinks List1 so its bottom meets the separator line's top, keeping its left, top
// and width. For example, a list top at 250 px and a line top at 448 px give a height of 198. If
// the line is not below the list's top, the list is left as it is.
void Form1::FitCountryList() {
    const QRect list = List1->geometry();
    const int bottom = Line3->geometry().top();
    if (bottom > list.top()) List1->setGeometry(list.left(), list.top(), list.width(), bottom - list.top());
}

}  // namespace topband
