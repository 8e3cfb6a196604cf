// The CW window's controls, their layout, and its settings in and out.
#include "cw/cw_window.h"

#include "core/number_text.h"
#include "cw/cw_fields.h"
#include "cw/winkey_window.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Every position and size passed to form_.place below uses the same units as this design size.
constexpr double kDesignWidth = 7200;
constexpr double kDesignHeight = 6700;
constexpr double kFieldHeight = 280;
constexpr double kLabelHeight = 240;
constexpr double kButtonHeight = 340;
// The messages on the left, the keying settings on the right, the help under both.
constexpr double kLeftWidth = 3780;
// The right column starts 240 units past the left column's end at 3780. It runs to 4020 + 3060 =
// 7080, which leaves the same 120-unit margin as on the left.
constexpr double kRightColumn = 4020;
constexpr double kRightWidth = 3060;
constexpr double kButtonRow = 5000;
constexpr double kHelpTop = 5440;

// Each pair is a character typed in a message and the prosign name shown beside it. lblProsignKey
// and lblProsignName are indexed by its rows, so each needs at least five entries.
constexpr const char* kProsigns[][2] = {{"[", "AR"}, {"]", "SK"}, {"\\", "CL"}, {";", "KN"}, {"=", "BT"}};

constexpr const char* kUseHelp =
    "Each text box corresponds to a function key.  Enter the characters you would like to associate with the "
    "function key. From the main logging page, press the appropriate function key each time you wish to send the "
    "string.  A ! in the string enters the contact.";
constexpr const char* kPortHelp =
    "Choose RTS or DTR of the serial port numbered here (0 for none), or Printer for the parallel port at the "
    "address given.";
constexpr const char* kTestHelp = "Test sends the F9 message.";
constexpr const char* kSpeedHelp = "Other running programs can disturb the timing.";

}  // namespace

// Builds the controls, then lays them out, sets up the fields and connects them. Form_Load runs
// after that, and the keying handler is installed last. messageFields_ lists the fields in slot
// order, with Text12 and Text13 as F10 and F11, matching CwSettings::messages.
CWFrm::CWFrm(AppState& state, Services& services, KeyingDevices devices, WindowKeying& keying, MainWindowLink link,
             QWidget* parent)
    : QDialog(parent),
      state_(state),
      services_(services),
      clock_(devices.clock),
      link_(std::move(link)),
      form_(*this, kDesignWidth, kDesignHeight),
      keys_(new KeyPressFilter(this)),
      messageFields_{&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text12, &Text13},
      keying_(keying),
      session_(keying.session),
      winKeyer_(devices.winKeyer) {
    setWindowTitle(QStringLiteral("CW String Selections"));
    for (std::size_t i = 0; i < lblFunctionKey.size(); ++i)
        lblFunctionKey[i] = new QLabel(QStringLiteral("F%1").arg(i + 1), this);
    for (std::size_t i = 0; i < std::size(kProsigns); ++i) {
        lblProsignKey[i] = new QLabel(QString::fromLatin1(kProsigns[i][0]), this);
        lblProsignName[i] = new QLabel(QString::fromLatin1(kProsigns[i][1]), this);
    }
    Label9.setText(QString::fromLatin1(kUseHelp));
    Label5.setText(QString::fromLatin1(kPortHelp));
    Label6.setText(QString::fromLatin1(kTestHelp));
    Label7.setText(QString::fromLatin1(kSpeedHelp));
    for (QLabel* help : {&Label29, &Label9, &Label5, &Label6, &Label7}) {
        help->setWordWrap(true);
        help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Frame2.setToolTip(QStringLiteral("Timer is the preferred option on most systems. "));
    optTimer.setToolTip(QStringLiteral("Times by Windows System time."));
    optLoop.setToolTip(QStringLiteral("Times by a For Next loop."));
    OptSleep.setToolTip(QStringLiteral("Times by Windows System time."));
    txtLoop.setToolTip(QStringLiteral("Loops per 60 ms"));
    cmdLoopFaster.setToolTip(QStringLiteral("Speed up CW"));
    cmdLoopSlower.setToolTip(QStringLiteral("Slow Down CW"));
    Label23.hide();
    cmdConfWinkey.hide();
    // Option4 is interface 0, the same button selectInterface falls back to. showSettings and
    // Form_Load may replace these defaults.
    Option4.setChecked(true);
    optTimer.setChecked(true);
    Check1.setChecked(true);
    layOut();
    setUpFields();
    connectControls();
    showLoopControls(false);
    showPortDevice();
    // Runs after the default checks, so the stored wait method replaces the optTimer choice.
    Form_Load();
    // Installed last, once every control a keying event may touch exists.
    keying_.events.setHandler([this](const KeyingEvent& event) { keyingEvent(event); });
}

CWFrm::~CWFrm() {
    // Cleared first, so no keying event reaches the window while its members are being destroyed.
    keying_.events.setHandler({});
    // The keyer is released before the session lets go of its port.
    winKey_.reset();
}

void CWFrm::layOut() {
    layOutMessages();
    layOutSettings();
    // The help texts start at 840 and stop 120 short of the right edge, so they are 7200 − 840 −
    // 120 = 6240 wide. Label6 and Label7 share a line, with Label7 starting 60 units after
    // Label6's 2400.
    constexpr double headingWidth = 700, textLeft = 840, textWidth = kDesignWidth - textLeft - 120;
    form_.place(Label8, 120, kHelpTop, headingWidth, kLabelHeight);
    form_.place(Label9, textLeft, kHelpTop, textWidth, 600);
    form_.place(Label3, 120, kHelpTop + 620, headingWidth, kLabelHeight);
    form_.place(Label5, textLeft, kHelpTop + 620, textWidth, 400);
    form_.place(Label6, textLeft, kHelpTop + 1020, 2400, kLabelHeight);
    form_.place(Label7, textLeft + 2460, kHelpTop + 1020, textWidth - 2460, kLabelHeight);
}

void CWFrm::layOutMessages() {
    // Rows are 310 apart. The twelfth row starts at 100 + 11 × 310 = 3510 and ends at 3790, just
    // above Label29 at 3860.
    constexpr double top = 100, pitch = 310, fieldLeft = 540, fieldWidth = kLeftWidth - 420;
    for (std::size_t i = 0; i < lblFunctionKey.size(); ++i) {
        const double rowTop = top + static_cast<double>(i) * pitch;
        form_.place(*lblFunctionKey[i], 120, rowTop + 20, 400, kLabelHeight);
        // Rows 0 to 10 hold the message fields in F1 to F11 order. The twelfth row, F12, shows
        // lblKeyboard instead of a field.
        if (i < 11)
            form_.place(*messageFields_[i], fieldLeft, rowTop, fieldWidth, kFieldHeight);
        else
            form_.place(lblKeyboard, fieldLeft, rowTop + 20, fieldWidth, kLabelHeight);
    }
    form_.place(Label29, 120, 3860, kLeftWidth, 440);
    form_.place(Label39, 120, 4360, 900, kLabelHeight);
    form_.place(txtCWLoop, 1080, 4340, 500, kFieldHeight);
    form_.place(Check1, 120, 4700, kLeftWidth, kLabelHeight);
    form_.place(Command4, 120, kButtonRow, 800, kButtonHeight);
    form_.place(Label23, 1000, kButtonRow + 50, 700, kLabelHeight);
    form_.place(Command7, 120 + kLeftWidth - 1600, kButtonRow, 1600, kButtonHeight);
}

void CWFrm::layOutSettings() {
    constexpr double left = kRightColumn;
    form_.place(Frame1, left, 40, kRightWidth, 1760);
    form_.place(Option4, 120, 280, 800, kLabelHeight);
    form_.place(Option5, 1000, 280, 800, kLabelHeight);
    form_.place(cmdConfWinkey, 1820, 240, 1180, kButtonHeight - 20);
    form_.place(Label20, 120, 640, 700, kLabelHeight);
    form_.place(Text10, 840, 620, 420, kFieldHeight);
    form_.place(lblPortDevice, 1320, 640, 1700, kLabelHeight);
    form_.place(Option1, 840, 980, 800, kLabelHeight);
    form_.place(Option2, 1700, 980, 800, kLabelHeight);
    form_.place(Label21, 120, 1360, 700, kLabelHeight);
    form_.place(Text14, 840, 1340, 760, kFieldHeight);
    form_.place(Option3, 1700, 1360, 1000, kLabelHeight);

    // The speed row and the word-space row share one shape: field, caption, then the less and more
    // buttons. The buttons sit 20 units higher and the caption 20 units lower, so they line up
    // with the field.
    const struct {
        QLineEdit& field;
        QLabel& label;
        QPushButton& less;
        QPushButton& more;
        double top;
    } steppers[] = {{Text11, Label27, Command2, Command3, 1900}, {txtSpace, Label28, Command5, Command6, 2300}};
    for (const auto& row : steppers) {
        form_.place(row.field, left, row.top, 450, kFieldHeight);
        form_.place(row.label, left + 500, row.top + 20, 760, kLabelHeight);
        form_.place(row.less, left + 1260, row.top - 20, 860, kButtonHeight);
        form_.place(row.more, left + 2200, row.top - 20, 860, kButtonHeight);
    }

    form_.place(Frame2, left, 2700, kRightWidth, 1020);
    form_.place(Label24, 120, 80, 1500, kLabelHeight);
    form_.place(optTimer, 120, 360, 900, kLabelHeight);
    form_.place(optLoop, 1100, 360, 900, kLabelHeight);
    form_.place(OptSleep, 2080, 360, 900, kLabelHeight);
    form_.place(lblLoop, 120, 680, 900, kLabelHeight);
    form_.place(txtLoop, 1050, 660, 900, kFieldHeight);
    form_.place(cmdLoopFaster, 2040, 630, 440, kButtonHeight);
    form_.place(cmdLoopSlower, 2540, 630, 440, kButtonHeight);

    form_.place(Label26, left, 3800, kRightWidth, kLabelHeight);
    form_.place(Label25, left, 4060, kRightWidth, kLabelHeight);
    form_.place(lblProsigns, left, 4340, 800, kLabelHeight);
    for (std::size_t i = 0; i < lblProsignKey.size(); ++i) {
        // Each key-and-name pair takes 440 units. The fifth pair starts at left + 850 + 4 × 440 =
        // left + 2610, and its name ends at left + 3040, within the 3060-wide column.
        const double pairLeft = left + 850 + static_cast<double>(i) * 440;
        form_.place(*lblProsignKey[i], pairLeft, 4340, 150, kLabelHeight);
        form_.place(*lblProsignName[i], pairLeft + 150, 4340, 280, kLabelHeight);
    }
    form_.place(Command1, left + 1860, kButtonRow, 1200, kButtonHeight);
}

void CWFrm::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    // A stored offset that does not parse reads as 0, and any value is held between 0 and
    // kMaxLoopOffset, so "-5" also becomes 0.
    LoopOffset =
        std::clamp(fieldNumber(services_.settings.value("UserCWLoopOffset", "0")).value_or(0), 0.0, kMaxLoopOffset);
    txtLoop.setText(qtText(formatNumber(LoopOffset)));
    // A missing or unknown stored name selects Timer.
    switch (waitMethodNamed(services_.settings.value("UserCWSelection", "Timer")).value_or(WaitMethod::Timer)) {
        case WaitMethod::Timer: optTimer.setChecked(true); break;
        case WaitMethod::Loop: optLoop.setChecked(true); break;
        case WaitMethod::Sleep: OptSleep.setChecked(true); break;
    }
}

void CWFrm::showSettings(const CwSettings& settings) {
    for (std::size_t i = 0; i < kCwMessageCount; ++i) messageFields_[i]->setText(qtText(settings.messages[i]));
    // What a file holds goes through the rules of the fields, as if it had been typed and left.
    const auto enter = [](QLineEdit& field, const std::string& text, std::string (*left)(std::string_view)) {
        field.setText(qtText(text));
        field.setText(qtText(left(textOf(field))));
    };
    enter(Text10, settings.port, numberOrZero);
    enter(Text11, settings.speed, speedAfterEditing);
    enter(txtSpace, settings.wordSpace, numberOrZero);
    // The parallel address is taken as stored. The repeat pause is set as stored, then goes
    // through the field's own leave handler.
    Text14.setText(qtText(settings.parallelAddress));
    Check1.setChecked(settings.displayText);
    txtCWLoop.setText(qtText(settings.repeatPause));
    txtCWLoop_LostFocus();
    // The shared state takes the stored value as it is; the radio buttons only follow it through
    // selectInterface.
    state_.cw.CWInterface = settings.interface;
    selectInterface(settings.interface);
}

CwSettings CWFrm::settings() const {
    // Reads the fields back through the same leave rules showSettings applies, so a field still
    // being edited is saved as it would be after leaving it. Messages and the parallel address are
    // taken as typed. The interface comes from the shared state, not from the radio buttons.
    CwSettings s;
    for (std::size_t i = 0; i < kCwMessageCount; ++i) s.messages[i] = textOf(*messageFields_[i]);
    s.port = numberOrZero(textOf(Text10));
    s.speed = speedAfterEditing(textOf(Text11));
    s.wordSpace = numberOrZero(textOf(txtSpace));
    s.interface = state_.cw.CWInterface;
    s.parallelAddress = textOf(Text14);
    s.displayText = Check1.isChecked();
    // Only the resulting text is kept; the interval is not stored.
    s.repeatPause = repeatPauseAfterEditing(textOf(txtCWLoop)).text;
    return s;
}

std::string CWFrm::message(std::size_t slot) const {
    // A slot past the last message field, such as 11 for the Keyboard row, gives an empty text.
    return slot < messageFields_.size() ? textOf(*messageFields_[slot]) : std::string();
}

void CWFrm::selectInterface(std::uint8_t interface) {
    // Indexed by interface value. 4 has no button, matching isKnownCwInterface, and 4 or any value
    // from 6 up checks Option4. CWInterface itself is not changed here.
    QRadioButton* const options[] = {&Option4, &Option1, &Option2, &Option3, nullptr, &Option5};
    QRadioButton* chosen = interface < std::size(options) ? options[interface] : nullptr;
    (chosen != nullptr ? chosen : &Option4)->setChecked(true);
}

}  // namespace topband
