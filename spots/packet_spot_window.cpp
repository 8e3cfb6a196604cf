// The spotting window's controls, their layout, its settings in and out, and the choices that
// enable them.
#include "spots/packet_spot_window.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

#include "core/number_text.h"
#include "spots/spotting_texts.h"
#include "window/field_text_filter.h"
#include "window/key_codes.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// The layout is given in design units. The right column starts at 3540 and is 5940 wide, so it
// ends at 9480 and leaves the same 120 margin as the left edge.
constexpr double kDesignWidth = 9600;
constexpr double kDesignHeight = 6900;
constexpr double kLabelHeight = 260;
constexpr double kFieldHeight = 300;
constexpr double kButtonHeight = 340;
constexpr double kFrameHeight = 580;
constexpr double kOptionTop = 250;
constexpr double kOptionHeight = 260;
constexpr double kLeftWidth = 3300;
constexpr double kRightLeft = 3540;
constexpr double kRightWidth = 5940;
// The window takes at most this share of the work area's width and height.
constexpr double kShareOfWorkArea = 0.6;

// The typed text goes to a cluster, a TNC or a packet station: plain printable ASCII.
constexpr int kSendMaxLength = 250;
// The telnet host box accepts at most 255 characters.
constexpr int kHostMaxLength = 255;

// Each filter returns 0 to drop a typed character, or the character to keep. This one keeps space
// through '~'.
char16_t printableAscii(char16_t c) { return c >= 0x20 && c < 0x7F ? c : 0; }
char16_t hostCharacter(char16_t c) {
    // Host names keep only ASCII letters, digits and '.', '-', ':' and '_'.
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return letterOrDigit || c == '.' || c == '-' || c == ':' || c == '_' ? c : 0;
}
char16_t digit(char16_t c) { return c >= '0' && c <= '9' ? c : 0; }
// Lower-case a to f is turned into upper case, so "0d" becomes "0D". Any other non-hex character
// is dropped.
char16_t hexDigit(char16_t c) {
    if (c >= 'a' && c <= 'f') return static_cast<char16_t>(c - 'a' + 'A');
    return digit(c) != 0 || (c >= 'A' && c <= 'F') ? c : 0;
}

}  // namespace

PacketSpotfrm::PacketSpotfrm(AppState& state, Services& services, SpotSession& session, SpottingLink link)
    : QDialog(nullptr),
      state_(state),
      services_(services),
      session_(session),
      link_(std::move(link)),
      form_(*this, kDesignWidth, kDesignHeight),
      keys_(new KeyPressFilter(this)) {
    // A dialog, even without a parent, is kept above the program's other windows on X11.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    // The caption starts from whatever the session is connected to now; an empty call gives the
    // plain title.
    setCaption(session_.connectedCall());
    // Ten comm-port buttons are labelled 1 to 10. Button i stands for port i+1, which is how
    // ReadSerialOptions and showSettings index them.
    for (std::size_t i = 0; i < optComm.size(); ++i) {
        optComm[i] = new QRadioButton(QString::number(i + 1), &fraPort);
        optComm[i]->setAccessibleName(QStringLiteral("Comm port %1").arg(i + 1));
    }
    // One 100 ms shot per refresh caps the display at about ten redraws a second.
    trafficRefresh_.setSingleShot(true);
    trafficRefresh_.setInterval(100);
    // The order matters. Form_Load is last because it fills List1, and the row change it causes
    // goes through the handlers that connectControls attaches.
    layOut();
    setUpFields();
    connectControls();
    Form_Load();
}

void PacketSpotfrm::layOut() {
    DesignedForm& d = form_;
    d.place(Label1, 120, 120, kLeftWidth, kLabelHeight);
    d.place(List1, 120, 400, kLeftWidth, 1000);
    d.place(Frame2, 120, 1480, kLeftWidth, 900);
    d.place(OptBand, 120, kOptionTop, 1300, kOptionHeight);
    d.place(OptList, 1500, kOptionTop, 1300, kOptionHeight);
    d.place(chkDX, 120, 580, kLeftWidth - 240, kOptionHeight);
    d.place(Label7, 120, 2480, 1300, kLabelHeight);
    d.place(txtTelnetHost, 1440, 2460, kLeftWidth - 1320, kFieldHeight);
    d.place(Label3, 120, 2860, 1300, kLabelHeight);
    d.place(txtTelnetPort, 1440, 2840, 900, kFieldHeight);
    d.place(Label2, 120, 3240, 2400, kLabelHeight);
    d.place(txtHex, 2600, 3220, kLeftWidth - 2480, kFieldHeight);
    d.place(chkConvToHex, 120, 3600, kLeftWidth, kOptionHeight);
    d.place(Command1, 120, 3960, 1580, kButtonHeight);
    d.place(Command2, 1840, 3960, 1580, kButtonHeight);
    d.place(Command3, 120, 4380, 1580, kButtonHeight);
    d.place(cmdDone, 1840, 4380, 1580, kButtonHeight);

    d.place(fraBaud, kRightLeft, 120, kRightWidth, kFrameHeight);
    const std::array<QRadioButton*, 6> bauds{&optBaud12, &optBaud24, &optBaud48, &optBaud96, &optBaud144, &optBaud192};
    // Six baud buttons step 960 units apart. The last starts at 120+5*960=4920 and ends at 5820,
    // inside the 5940-wide frame.
    for (std::size_t i = 0; i < bauds.size(); ++i)
        d.place(*bauds[i], 120 + static_cast<double>(i) * 960, kOptionTop, 900, kOptionHeight);
    d.place(fraParity, kRightLeft, 760, 2500, kFrameHeight);
    d.place(optParityOdd, 120, kOptionTop, 700, kOptionHeight);
    d.place(optParityNone, 880, kOptionTop, 760, kOptionHeight);
    d.place(optParityEven, 1700, kOptionTop, 700, kOptionHeight);
    d.place(fraData, 6140, 760, 1600, kFrameHeight);
    d.place(optData7, 120, kOptionTop, 600, kOptionHeight);
    d.place(optData8, 800, kOptionTop, 600, kOptionHeight);
    // The stop-bits frame fills out to the right column's edge: 3540+5940-7840 gives 1640 units.
    d.place(fraStop, 7840, 760, kRightLeft + kRightWidth - 7840, kFrameHeight);
    d.place(optStop1, 120, kOptionTop, 600, kOptionHeight);
    d.place(optStop2, 800, kOptionTop, 600, kOptionHeight);
    d.place(fraPort, kRightLeft, 1400, kRightWidth, kFrameHeight);
    for (std::size_t i = 0; i < optComm.size(); ++i)
        d.place(*optComm[i], 120 + static_cast<double>(i) * 575, kOptionTop, 560, kOptionHeight);
    d.place(fraPower, kRightLeft, 2040, 2400, kFrameHeight);
    d.place(optPowerNone, 120, kOptionTop, 760, kOptionHeight);
    d.place(optPowerRTS, 900, kOptionTop, 700, kOptionHeight);
    d.place(optPowerDTR, 1620, kOptionTop, 700, kOptionHeight);
    d.place(Frame1, 6040, 2040, kRightLeft + kRightWidth - 6040, kFrameHeight);
    d.place(Option1, 120, kOptionTop, 700, kOptionHeight);
    d.place(Option2, 840, kOptionTop, 1000, kOptionHeight);
    d.place(Option3, 1860, kOptionTop, 640, kOptionHeight);
    d.place(Option4, 2520, kOptionTop, 900, kOptionHeight);
    d.place(Label6, kRightLeft, 2720, kRightWidth, kLabelHeight);
    d.place(txtSent, kRightLeft, 3000, kRightWidth, kFieldHeight);
    d.place(Label4, kRightLeft, 3420, 1600, kLabelHeight);
    // The traffic box takes the rest of the height: 6900-4860-120 leaves 1920 units.
    d.place(txtUnProcessed, 120, 4860, kDesignWidth - 240, kDesignHeight - 4860 - 120);
}

void PacketSpotfrm::setUpFields() {
    QFont bold = Label4.font();
    bold.setBold(true);
    Label4.setFont(bold);
    Label4.setStyleSheet(QStringLiteral("color: #006000;"));
    txtUnProcessed.setReadOnly(true);
    txtUnProcessed.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtUnProcessed.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtUnProcessed.setAccessibleName(QStringLiteral("Spot source traffic"));
    txtSent.setAccessibleName(QStringLiteral("Text to send to the spot source"));
    // Esc is the TNC's command-mode key here, so Done's Alt+D is the way out by keyboard.
    const QString doneKey =
        QStringLiteral("Alt+D saves the settings and closes the window; Esc is the TNC's command-mode key here.");
    cmdDone.setAccessibleDescription(doneKey);
    setAccessibleDescription(doneKey);
    List1.setAccessibleName(QStringLiteral("Spot source"));
    txtTelnetHost.setAccessibleName(QStringLiteral("Telnet host"));
    txtTelnetPort.setAccessibleName(QStringLiteral("Telnet port"));
    txtHex.setAccessibleName(QStringLiteral("TNC command mode character in hexadecimal"));
    txtSent.setMaxLength(kSendMaxLength);
    txtTelnetHost.setMaxLength(kHostMaxLength);
    // Five digits hold a port number; two hex digits hold the single command-mode byte.
    txtTelnetPort.setMaxLength(5);
    txtHex.setMaxLength(2);
    filterFieldText(txtSent, printableAscii);
    filterFieldText(txtTelnetHost, hostCharacter);
    filterFieldText(txtTelnetPort, digit);
    filterFieldText(txtHex, hexDigit);
    // Convert to Hex is disabled here and in DisableAllOptions, and none of the enable methods
    // turns it back on.
    chkConvToHex.setEnabled(false);
    OptBand.setChecked(true);
    Label4.hide();
    // The keys go from the source to its fields and the send box; the serial settings come last.
    QWidget* order[] = {&List1, &txtTelnetHost, &txtTelnetPort, &txtHex, &txtSent, &OptBand, &OptList, &chkDX};
    // Each pair is chained in turn, so the eight widgets are tabbed through in array order.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    for (const char* source : kSpotSources) List1.addItem(QString::fromLatin1(source));
    // The buttons take the focus from the mouse only, so that the keys stay in the send box.
    for (QPushButton* button : {&Command1, &Command2, &Command3, &cmdDone}) button->setFocusPolicy(Qt::ClickFocus);
    // No button is a default, so Enter in the send box reaches txtSent_KeyPress and is not taken
    // as a button press.
    cmdDone.setDefault(false);
    cmdDone.setAutoDefault(false);
    for (QPushButton* button : {&Command1, &Command2, &Command3}) button->setAutoDefault(false);
}

void PacketSpotfrm::connectControls() {
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(&Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(&Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(&cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(&List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    // DX-only and the command-mode character go straight to the session as they change, not only
    // when Done saves.
    connect(&chkDX, &QCheckBox::toggled, this, [this](bool on) { session_.setListDxOnly(on); });
    connect(&txtHex, &QLineEdit::textChanged, this, [this] { session_.setCommandModeHex(textOf(txtHex)); });
    connect(&trafficRefresh_, &QTimer::timeout, this, [this] { refreshTraffic(); });
    connect(&txtSent, &QLineEdit::textChanged, this, [this] { txtSent_Change(); });
    keys_->attach(txtSent, [this](int& keyAscii) { txtSent_KeyPress(keyAscii); });
    // Every port, handshake and text-valued serial button is gathered so that a click on any of
    // them goes to optionClicked.
    std::vector<QRadioButton*> serialOptions(optComm.begin(), optComm.end());
    serialOptions.insert(serialOptions.end(), handshakeOptions.begin(), handshakeOptions.end());
    for (const OptionGroup& group : textOptionGroups())
        for (const auto& [option, stands] : group.options) serialOptions.push_back(option);
    for (QRadioButton* option : serialOptions)
        connect(option, &QRadioButton::clicked, this, [this] { optionClicked(); });
    // Esc, and Ctrl+C with no other modifier, are caught wherever the focus is and given to
    // Form_KeyDown as the old key code with shift 2 for Ctrl. The hook returns true to stop the
    // key only when Form_KeyDown swallowed it.
    windowKeys_ = std::make_unique<EventHook>([this](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool ctrlC = key.key() == Qt::Key_C &&
                           (key.modifiers() & Qt::KeyboardModifierMask) == Qt::ControlModifier;
        if (key.key() != Qt::Key_Escape && !ctrlC) return false;
        return Form_KeyDown(key.key() == Qt::Key_Escape ? kEscape : 'C', ctrlC ? 2 : 0);
    });
    windowKeys_->watch(*this);
    // Only the children that exist now are watched; the comm buttons were made in the constructor,
    // so they are included.
    for (QWidget* child : findChildren<QWidget*>()) windowKeys_->watch(*child);
}

// The window is sized first, then everything is disabled. The settings load under LoadingSettings,
// so the row change made by showSettings does not close the session or overwrite SpotSource.
void PacketSpotfrm::Form_Load() {
    fitToScreen();
    DisableAllOptions();
    LoadingSettings = true;
    LoadSpotSettings();
    LoadingSettings = false;
    showListening(session_.listening());
    // The session's traffic, not the help that choosing the stored source put there.
    refreshTraffic();
}

void PacketSpotfrm::fitToScreen() {
    const LayoutRect area = services_.screen.workArea();
    // The smaller scale keeps both sides within 60%. Example: a work area of 19200×10800 units
    // gives min(1.2, 0.939), so the window is about 9014×6480.
    const double factor =
        std::min(kShareOfWorkArea * area.width / kDesignWidth, kShareOfWorkArea * area.height / kDesignHeight);
    ResizeFormTo(form_, services_.screen, services_.ui, static_cast<float>(kDesignWidth * factor),
                 static_cast<float>(kDesignHeight * factor), 0, 0, 1, 1, {});
    // At the top of the work area, centred across it.
    const int areaLeft = static_cast<int>(area.left / kLayoutUnitsPerPixel);
    const int areaWidth = static_cast<int>(area.width / kLayoutUnitsPerPixel);
    // The work area is in layout units and is converted to pixels. max(0, …) puts the window at
    // the area's left edge when it is wider than the area.
    move(areaLeft + std::max(0, (areaWidth - frameGeometry().width()) / 2),
         static_cast<int>(area.top / kLayoutUnitsPerPixel));
}

// The stored settings are shown; the source they name was opened at start-up by the main
// window and stays as the session has it.
void PacketSpotfrm::LoadSpotSettings() {
    std::string error;
    const auto settings = loadSpotSettings(services_.files, state_.folders.WorkingFolder, error);
    // The error text is not shown. If nothing loads, the window keeps its defaults and no source
    // is chosen.
    if (!settings) return;
    showSettings(*settings);
    LoadingSettings = false;
    enableSourceOptions();
}

std::vector<PacketSpotfrm::OptionGroup> PacketSpotfrm::textOptionGroups() {
    // The list is rebuilt on each call. Each value points into this window's own fields, so
    // writing through it changes BaudText and the others.
    return {
        {{{&optBaud12, "1200"},
          {&optBaud24, "2400"},
          {&optBaud48, "4800"},
          {&optBaud96, "9600"},
          {&optBaud144, "14400"},
          {&optBaud192, "19200"}},
         &BaudText},
        {{{&optParityOdd, "O"}, {&optParityNone, "N"}, {&optParityEven, "E"}}, &ParityText},
        {{{&optData7, "7"}, {&optData8, "8"}}, &DataBitsText},
        {{{&optStop1, "1"}, {&optStop2, "2"}}, &StopBitsText},
        {{{&optPowerNone, "N"}, {&optPowerRTS, "R"}, {&optPowerDTR, "D"}}, &PowerLine},
    };
}

void PacketSpotfrm::showSettings(const SpotSettings& s) {
    BaudText = s.BaudText;
    ParityText = s.ParityText;
    DataBitsText = s.DataBitsText;
    StopBitsText = s.StopBitsText;
    CommPortNumber = s.CommPortNumber;
    PowerLine = s.PowerLine;
    SpotSource = s.SpotSource;
    HandshakeMode = s.HandshakeMode;
    chkConvToHex.setChecked(s.convertToHex);
    OptList.setChecked(s.listOption);
    OptBand.setChecked(!s.listOption);
    txtHex.setText(qtText(s.hexText));
    txtTelnetPort.setText(qtText(s.telnetPort));
    txtTelnetHost.setText(qtText(s.telnetHost));
    // setCurrentRow fires currentRowChanged, which runs List1_Click. This relies on Form_Load
    // having set LoadingSettings.
    for (int row = 0; row < List1.count(); ++row)
        if (stdText(List1.item(row)->text()) == SpotSource) List1.setCurrentRow(row);
    // at() needs CommPortNumber in 1..10; any other value throws std::out_of_range.
    optComm.at(static_cast<std::size_t>(CommPortNumber - 1))->setChecked(true);
    for (const OptionGroup& group : textOptionGroups())
        for (const auto& [option, stands] : group.options) option->setChecked(*group.value == stands);
    // HandshakeMode counts from 1, so the default 3 ticks Option3 (RTS).
    for (std::size_t i = 0; i < handshakeOptions.size(); ++i) handshakeOptions[i]->setChecked(i + 1 == HandshakeMode);
}

void PacketSpotfrm::SaveSpotSettings() {
    // Only a failed write is reported, as a warning box showing the writer's error text.
    if (auto written = writeSpotSettings(services_.files, state_.folders.WorkingFolder, shownSettings()); !written)
        services_.ui.messageBox("Error Saving Spotting Settings", written.error, MessageButtons::Ok,
                                MessageIcon::Warning);
}

SpotSettings PacketSpotfrm::shownSettings() const {
    SpotSettings s;
    s.BaudText = BaudText;
    s.ParityText = ParityText;
    s.DataBitsText = DataBitsText;
    s.StopBitsText = StopBitsText;
    s.CommPortNumber = CommPortNumber;
    s.PowerLine = PowerLine;
    // An unchosen source is written as "None", which the rest of the window treats the same as
    // empty.
    s.SpotSource = SpotSource.empty() ? "None" : SpotSource;
    s.convertToHex = chkConvToHex.isChecked();
    s.HandshakeMode = HandshakeMode;
    s.listDxOnly = chkDX.isChecked();
    s.listOption = OptList.isChecked();
    s.hexText = textOf(txtHex);
    s.telnetPort = textOf(txtTelnetPort);
    s.telnetHost = textOf(txtTelnetHost);
    return s;
}

void PacketSpotfrm::ReadSerialOptions() {
    // The port is taken by position: a ticked third button gives CommPortNumber 3. If no port is
    // ticked, the old number stays.
    if (SpotSource == "None") return;
    for (std::size_t i = 0; i < optComm.size(); ++i)
        if (optComm[i]->isChecked()) CommPortNumber = static_cast<std::uint8_t>(i + 1);
    // A group with nothing ticked keeps its value.
    for (const OptionGroup& group : textOptionGroups())
        for (const auto& [option, stands] : group.options)
            if (option->isChecked()) *group.value = stands;
    for (std::size_t i = 0; i < handshakeOptions.size(); ++i)
        if (handshakeOptions[i]->isChecked()) HandshakeMode = static_cast<std::uint8_t>(i + 1);
}

void PacketSpotfrm::List1_Click() {
    // Picking a source clears DX-only.
    chkDX.setChecked(false);
    const int row = List1.currentRow();
    const std::string selected = row < 0 ? std::string() : stdText(List1.item(row)->text());
    // Outside loading, a new pick closes the open source, greys every control and records the
    // pick. A TNC also gets its default serial options.
    if (!LoadingSettings) {
        Command2_Click();
        DisableAllOptions();
        SpotSource = selected;
        if (SpotSource == "TNC") resetTncOptions();
    }
    // Loading the stored choice leaves what the session has to show (a source opened or failed).
    if (!LoadingSettings || session_.traffic().text().empty()) ShowSpottingHelp();
    if (selected == "Telnet") EnableTelnetOptions();
    if (selected == "AGW Packet Engine") EnablePacketEngineOptions();
    setSendPrompt();
}

void PacketSpotfrm::resetTncOptions() {
    // Defaults are 9600 baud, no parity, 8 data bits, 1 stop bit, RTS handshaking and command
    // character 03. These only tick buttons; the stored values change when ReadSerialOptions next
    // runs.
    LoadingSettings = true;  // the options set here close nothing
    optBaud96.setChecked(true);
    optParityNone.setChecked(true);
    optData8.setChecked(true);
    optStop1.setChecked(true);
    Option3.setChecked(true);
    txtHex.setText(QStringLiteral("03"));
    LoadingSettings = false;
    EnableTncOptions();
}

void PacketSpotfrm::setSendPrompt() {
    // A source with no match, such as "None", leaves the prompt as it was.
    if (SpotSource == "TNC") Label6.setText(QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    if (SpotSource == "AGW Packet Engine")
        Label6.setText(QStringLiteral("Send text (use : to send cmds such as :C KELVO or :D)"));
    if (SpotSource == "Telnet") Label6.setText(QStringLiteral("Type text to send and press enter:"));
}

void PacketSpotfrm::optionClicked() {
    // Changing any serial option closes the source, so the next open uses the new choice.
    if (!LoadingSettings) Command2_Click();
}

void PacketSpotfrm::DisableAllOptions() {
    // Every source-specific control is greyed. The enable methods then turn back on only those
    // that the chosen source uses.
    for (QWidget* w : std::initializer_list<QWidget*>{
             &txtTelnetHost, &txtTelnetPort, &txtHex, &txtSent, &Frame2, &fraBaud, &fraParity, &fraData, &fraStop,
             &fraPort, &fraPower, &Frame1, &Label7, &Label3, &Label2, &Label6, &Command1, &Command2, &chkConvToHex})
        w->setEnabled(false);
}

void PacketSpotfrm::EnableTncOptions() {
    // For a TNC, the serial frames, the command-character field and the Listening label are
    // enabled as well.
    for (QWidget* w :
         std::initializer_list<QWidget*>{&Frame2, &txtSent, &txtHex, &fraBaud, &fraParity, &fraData, &fraStop, &fraPort,
                                         &fraPower, &Frame1, &Label4, &Label2, &Label6, &Label1, &Command1, &Command2})
        w->setEnabled(true);
}

void PacketSpotfrm::EnableTelnetOptions() {
    for (QWidget* w : std::initializer_list<QWidget*>{&Label3, &Label7, &Label6, &txtTelnetHost, &txtTelnetPort,
                                                      &txtSent, &Command1, &Command2, &Frame2})
        w->setEnabled(true);
}

void PacketSpotfrm::EnablePacketEngineOptions() {
    for (QWidget* w : std::initializer_list<QWidget*>{&Label6, &txtSent, &Command1, &Command2, &Frame2})
        w->setEnabled(true);
}

void PacketSpotfrm::enableSourceOptions() {
    // Only the named sources enable anything, so "None" or an empty source leaves everything
    // greyed.
    if (SpotSource == "TNC") EnableTncOptions();
    if (SpotSource == "Telnet") EnableTelnetOptions();
    if (SpotSource == "AGW Packet Engine") EnablePacketEngineOptions();
}

void PacketSpotfrm::ShowSpottingHelp() {
    const int row = List1.currentRow();
    // replaceTraffic clears showTrafficStart_, so the flag is set after it, and the refresh shows
    // the help from its top.
    replaceTraffic(row < 0 ? std::string() : spottingHelp(stdText(List1.item(row)->text())));
    showTrafficStart_ = true;
    refreshTraffic();
}

void PacketSpotfrm::cmdDone_Click() {
    // Done opens a chosen source that is not yet listening, then saves the settings. Hiding the
    // window leaves the session running.
    if (SpotSource != "None" && !SpotSource.empty() && !listening()) Command1_Click();
    link_.savepref();
    SaveSpotSettings();
    // The main window's spot area is turned off for no source, otherwise it shows the list or the
    // band map as chosen.
    link_.packetResize(SpotSource.empty() || SpotSource == "None", OptList.isChecked());
    hide();
}

void PacketSpotfrm::Form_Activate() {
    // With no source chosen, activation changes nothing.
    if (SpotSource.empty() || SpotSource == "None") return;
    TrimTrafficDisplay();
    txtSent.setFocus();
}

bool PacketSpotfrm::event(QEvent* event) {
    // The base handler runs first. Form_Activate then runs on every window activation, whatever
    // the base returned.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return handled;
}

void PacketSpotfrm::keyPressEvent(QKeyEvent* event) {
    // Esc is dropped here so QDialog does not reject and hide the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void PacketSpotfrm::Command3_Click() {
    const auto& log = state_.logbook.log;
    // The log is read as counting from 1, so record(ContactCount()) is the newest contact. An
    // empty log gives an empty call.
    const std::string lastCall = log.ContactCount() > 0 ? log.record(log.ContactCount()).call : std::string();
    txtSent.setText(qtText("DX Frequency in kHz " + lastCall));
    txtSent.setFocus();
    // "DX " takes positions 0 to 2, so starting at 3 with length 16 selects "Frequency in kHz",
    // ready to be typed over.
    txtSent.setSelection(3, 16);
}

bool PacketSpotfrm::Form_KeyDown(int keyCode, int shift) {
    // shift 2 means Ctrl. Only Esc and Ctrl+C are handled; they clear DX-only and open the source
    // if it is not listening.
    if (keyCode != kEscape && !(keyCode == 'C' && shift == 2)) return false;
    chkDX.setChecked(false);
    if (!listening()) Command1_Click();
    // The key counts as swallowed only for a TNC whose session sent the command-mode character.
    // Otherwise the caller lets the key through.
    const bool swallowed = SpotSource == "TNC" && session_.sendCommandModeCharacter();
    if (swallowed || txtSent.text().isEmpty()) txtSent.setFocus();
    return swallowed;
}

// Trimming is a full refresh of the display from the session's traffic.
void PacketSpotfrm::TrimTrafficDisplay() { refreshTraffic(); }

}  // namespace topband
