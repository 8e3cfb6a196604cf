// The WinKeyer window: its controls, opening and closing the keyer, the settings sent to it, and
// the feed that hands it what waits in the keying session.
#include "cw/winkey_window.h"

#include "core/file_names.h"
#include "core/port_mapping.h"
#include "cw/winkey_alphabet.h"
#include "cw/winkey_fields.h"
#include "window/field_text_filter.h"
#include "window/key_codes.h"
#include "window/enter_on_button.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// The dialog's design size, in the same units as every form_.place call below.
constexpr double kDesignWidth = 9600;
constexpr double kDesignHeight = 7200;
constexpr double kFieldHeight = 285;
constexpr double kLabelHeight = 240;
constexpr double kButtonHeight = 375;
// Between two characters, and between two looks at a full keyer.
constexpr int kFeedIntervalMs = 10;
// Between two looks at a keyer still sending after the feed.
constexpr int kWatchIntervalMs = 100;

constexpr int kLastAsciiCode = 127;
constexpr const char* kTestText = "VVV TEST DE ";

// Maps a wk_open result code to the status label's text. An unknown code gives an empty string,
// which leaves the label as it was.
QString openResultText(int code) {
    switch (code) {
        case kWkSuccess: return QStringLiteral("WK Success!");
        case kWkNoEchoResponse: return QStringLiteral("No Echo Response");
        case kWkEchoMismatch: return QStringLiteral("Echo Mismatch");
        case kWkNoOpenResponse: return QStringLiteral("No Open Response");
        case kWkComOpenFailed: return QStringLiteral("Com Open Failed");
        case kWkGetComStFailed: return QStringLiteral("Get Com ST Failed");
        case kWkSetComStFailed: return QStringLiteral("Set Com ST Failed");
        case kWkAlreadyOpen: return QStringLiteral("WK Already Open");
        case kWkNotOpen: return QStringLiteral("WK Not Open");
        default: return {};
    }
}

}  // namespace

frmWinKey::frmWinKey(AppState& state, Services& services, WinKeyer& keyer, KeyingSession& session, WinKeyLink link,
                     QWidget* parent)
    : QDialog(parent),
      state_(state),
      services_(services),
      keyer_(keyer),
      session_(session),
      link_(std::move(link)),
      form_(*this, kDesignWidth, kDesignHeight),
      keys_(new KeyPressFilter(this)) {
    setWindowTitle(QStringLiteral(" WinKey Setup"));
    txtWeight.setToolTip(QStringLiteral("Proportional amount added or subtracted (50 is standard)."));
    txtLeadIn.setToolTip(QStringLiteral("Lead in time for transmitter (10 ms increments)."));
    txtTail.setToolTip(QStringLiteral("Tail time after keying has stopped (10 ms increments)."));
    txtRatio.setToolTip(QStringLiteral("Ratio of dits to dahs (Range: 33 - 66)."));
    // These defaults are checked before connectControls, so no toggled handler runs for them.
    optIambicB.setChecked(true);
    optTone.setChecked(true);
    feed_.setInterval(kFeedIntervalMs);
    watch_.setInterval(kWatchIntervalMs);
    // Layout comes first and Form_Load last, so the loaded settings check their options only after
    // the toggled handlers are connected.
    layOut();
    setUpFields();
    connectControls();
    Form_Load();
}

frmWinKey::~frmWinKey() {
    // The feed stops so no later tick runs feedOneCharacter. fieldEvents_ is reset so no focus
    // event reaches a leave handler while the keyer closes and the widgets are torn down.
    feed_.stop();
    fieldEvents_.reset();
    keyer_.wk_close();
}

void frmWinKey::layOut() {
    form_.place(Frame2, 240, 120, 4200, 1500);
    QRadioButton* const modes[] = {&optIambicB, &optIambicA, &optUltimatic, &optBug};
    QRadioButton* const pins[] = {&optTone, &optPTT, &optKey5Off3Out, &optKey5Out3Off};
    // modes[i] and pins[i] get the same coordinates, two columns 2000 apart and two rows 480
    // apart. For example, i = 3 gives left 2200 and top 840.
    for (std::size_t i = 0; i < 4; ++i) {
        const double left = 200 + static_cast<double>(i % 2) * 2000, top = 360 + static_cast<double>(i / 2) * 480;
        form_.place(*modes[i], left, top, 1900, kLabelHeight);
        form_.place(*pins[i], left, top, 1900, kLabelHeight);
    }
    form_.place(Frame1, 4800, 120, 4560, 1500);

    const struct {
        QLabel& label;
        QLineEdit& field;
    } fields[] = {{lblComPort, txtWKComPort}, {lblWPM, txtWKWPM}, {lblWeight, txtWeight},
                  {lblLeadIn, txtLeadIn},     {lblTail, txtTail}, {lblRatio, txtRatio}};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // The fields sit in two rows of three, each box 1400 right of its label. For example, i =
        // 4 (txtTail) gives left 240 + 3100 = 3340, top 2380, and its box at 4740.
        const double left = 240 + static_cast<double>(i % 3) * 3100, top = 1900 + static_cast<double>(i / 3) * 480;
        form_.place(fields[i].label, left, top + 20, 1300, kLabelHeight);
        form_.place(fields[i].field, left + 1400, top, 800, kFieldHeight);
    }

    form_.place(lblStatusCaption, 240, 3020, 1700, kLabelHeight);
    form_.place(lblOpenStatus, 2000, 3020, 2600, kLabelHeight);
    form_.place(lblVersionCaption, 4800, 3020, 1800, kLabelHeight);
    form_.place(lblVersion, 6700, 3020, 2600, kLabelHeight);
    QPushButton* const row[] = {&cmdOpenWinkey, &cmdCloseWinkey, &cmdStop, &Command3, &Command1};
    for (std::size_t i = 0; i < std::size(row); ++i)
        form_.place(*row[i], 240 + static_cast<double>(i) * 1840, 3560, 1700, kButtonHeight);
    form_.place(Text1, 240, 4240, 9120, kFieldHeight);
    form_.place(Label13, 240, 4800, 9120, kLabelHeight);
    form_.place(cmdDone, 7660, 6440, 1700, kButtonHeight);
}

void frmWinKey::keyPressEvent(QKeyEvent* event) {
    // When pressFocusedButtonOnEnter does not take the key, the dialog's own handling runs.
    if (!pressFocusedButtonOnEnter(*this, *event)) QDialog::keyPressEvent(event);
}

void frmWinKey::setUpFields() {
    const std::pair<QLineEdit*, const char*> named[] = {
        {&txtWKComPort, "WinKeyer serial port number"},
        {&txtWKWPM, "Speed in WPM"},
        {&txtWeight, "Weight"},
        {&txtLeadIn, "Lead-in time"},
        {&txtTail, "Tail time"},
        {&txtRatio, "Dit to dah ratio"},
        {&Text1, "Text keyed as typed"},
    };
    for (const auto& [field, name] : named) field->setAccessibleName(QString::fromUtf8(name));
    // The six number fields share one rule. Each holds at most kWinKeyFieldLength characters, has
    // pasted text filtered by winKeyDigit, and has keys filtered by winKeyDigitKey.
    for (QLineEdit* field : {&txtWKComPort, &txtWKWPM, &txtWeight, &txtLeadIn, &txtTail, &txtRatio}) {
        field->setMaxLength(kWinKeyFieldLength);
        filterFieldText(*field, winKeyDigit);
        keys_->attach(*field, [](int& key) { key = winKeyDigitKey(key); });
    }
    // Text1 gets no length limit or text filter; its keys go to Text1_KeyPress, which may change
    // the key before the field sees it.
    keys_->attach(Text1, [this](int& key) { Text1_KeyPress(key); });
    // Enter in a field must not press a button.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    fieldEvents_ =
        std::make_unique<EventHook>([this](QObject* watched, QEvent* event) { return fieldEvent(watched, *event); });
    for (QLineEdit* field : {&txtWKComPort, &txtWKWPM, &txtWeight, &txtLeadIn, &txtTail, &txtRatio})
        fieldEvents_->watch(*field);
}

// Runs the matching leave handler when focus moves within this window. Lead-in and tail share one
// handler because they are sent together. It always returns false, so the field still handles the
// event.
bool frmWinKey::fieldEvent(QObject* watched, const QEvent& event) {
    if (!focusMovedWithinWindow(event)) return false;
    if (watched == &txtWKComPort) txtWKComPort_LostFocus();
    if (watched == &txtWKWPM) txtWKWPM_LostFocus();
    if (watched == &txtWeight) txtWeight_LostFocus();
    if (watched == &txtRatio) txtRatio_LostFocus();
    if (watched == &txtLeadIn || watched == &txtTail) leadTail_LostFocus(*static_cast<QLineEdit*>(watched));
    return false;
}

void frmWinKey::connectControls() {
    const std::pair<QRadioButton*, std::uint8_t> modes[] = {
        {&optIambicB, kModeIambicB}, {&optIambicA, kModeIambicA}, {&optUltimatic, kModeUltimatic}, {&optBug, kModeBug}};
    for (const auto& [option, value] : modes)
        connect(option, &QRadioButton::toggled, this, [this, value = value](bool selected) {
            if (!selected) return;
            WinKeyMode = value;
            if (WinKeyOpen != 0) ApplyWinKeySettings();
        });
    const std::pair<QRadioButton*, std::uint8_t> pins[] = {{&optTone, kPinTone},
                                                           {&optPTT, kPinPtt},
                                                           {&optKey5Off3Out, kPinKey5Off3Out},
                                                           {&optKey5Out3Off, kPinKey5Out3Off}};
    for (const auto& [option, value] : pins)
        connect(option, &QRadioButton::toggled, this, [this, value = value](bool selected) {
            if (!selected) return;
            WinKeyPinConfig = value;
            if (WinKeyOpen != 0) ApplyWinKeySettings();
        });
    const std::pair<QPushButton*, void (frmWinKey::*)()> buttons[] = {
        {&cmdOpenWinkey, &frmWinKey::cmdOpenWinkey_Click},
        {&cmdCloseWinkey, &frmWinKey::cmdCloseWinkey_Click},
        {&cmdStop, &frmWinKey::cmdStop_Click},
        {&Command3, &frmWinKey::Command3_Click},
        {&Command1, &frmWinKey::Command1_Click},
        {&cmdDone, &frmWinKey::cmdDone_Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    connect(&feed_, &QTimer::timeout, this, [this] { feedOneCharacter(); });
    // The watch polls every 100 ms and stops itself once the status reads idle.
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (readStatus() == kWkStatusIdle) watch_.stop();
    });
}

// A file that is missing or damaged leaves the window's own values for what it could not give;
// the CW window's speed, the port and the options are shown either way.
void frmWinKey::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    WinKeySettings stored;
    std::string unread;
    // The result is ignored. On failure, stored keeps its defaults for every field the read did
    // not reach.
    loadWinKeySettings(services_.files, state_.folders.DataFolder, stored, unread);
    // The CW window's speed, when a callback is given, replaces the stored one.
    stored.speed = link_.cwSpeed ? link_.cwSpeed() : stored.speed;
    showSettings(stored);
}

void frmWinKey::showSettings(const WinKeySettings& s) {
    WinKeyPort = s.port;
    txtWKComPort.setText(QString::number(s.port));
    txtWKWPM.setText(qtText(s.speed));
    txtWeight.setText(qtText(s.weight));
    txtLeadIn.setText(qtText(s.leadIn));
    txtTail.setText(qtText(s.tail));
    txtRatio.setText(qtText(s.ratio));
    // Another value keeps the option shown before, and the value the keyer is sent.
    WinKeyPinConfig = s.pinConfig;
    WinKeyMode = s.mode;
    const std::pair<std::uint8_t, QRadioButton*> pins[] = {{kPinPtt, &optPTT},
                                                           {kPinTone, &optTone},
                                                           {kPinKey5Off3Out, &optKey5Off3Out},
                                                           {kPinKey5Out3Off, &optKey5Out3Off}};
    // Checking an option fires its toggled handler, which stores the same value again and, if the
    // keyer is open, sends all settings.
    for (const auto& [value, option] : pins)
        if (value == s.pinConfig) option->setChecked(true);
    const std::pair<std::uint8_t, QRadioButton*> modes[] = {
        {kModeIambicA, &optIambicA}, {kModeIambicB, &optIambicB}, {kModeUltimatic, &optUltimatic}, {kModeBug, &optBug}};
    for (const auto& [value, option] : modes)
        if (value == s.mode) option->setChecked(true);
}

WinKeySettings frmWinKey::settings() const {
    // Gathers the file record from the texts as the fields show them now. Port, pin configuration
    // and mode come from the members the handlers keep.
    return {WinKeyPort,      textOf(txtWKWPM), textOf(txtWeight), textOf(txtLeadIn),
            textOf(txtTail), textOf(txtRatio), WinKeyPinConfig,   WinKeyMode};
}

// --- Fields ---

void frmWinKey::txtWKComPort_LostFocus() {
    // Unlike the other fields, the port is only stored, never sent; the next open uses it.
    const LeftWinKeyPort left = leaveWinKeyPort(textOf(txtWKComPort));
    txtWKComPort.setText(qtText(left.text));
    WinKeyPort = left.port;
}

std::optional<int> frmWinKey::leaveField(QLineEdit& field, const WinKeyFieldRule& rule) {
    // Rewrites the field with what leaving makes of its text and returns the value to send. With
    // the speed rule, "150" stays shown and nothing is sent.
    LeftWinKeyField left = leaveWinKeyField(textOf(field), rule);
    field.setText(qtText(left.text));
    return left.sent;
}

void frmWinKey::txtWKWPM_LostFocus() {
    if (const auto wpm = leaveField(txtWKWPM, kWinKeySpeedRule)) keyer_.wk_wpm(*wpm);
}

void frmWinKey::txtWeight_LostFocus() {
    if (const auto weight = leaveField(txtWeight, kWinKeyWeightRule)) keyer_.wk_weight(*weight);
}

void frmWinKey::txtRatio_LostFocus() {
    if (const auto ratio = leaveField(txtRatio, kWinKeyRatioRule)) keyer_.wk_ditdah_ratio(*ratio);
}

void frmWinKey::leadTail_LostFocus(QLineEdit& left) {
    // Whichever field was left is normalised first; both are then read again and sent together
    // only when both lie in 0 to 999. Lead-in "12" with tail left as "x" makes the tail "0" and
    // sends 12 and 0.
    leaveField(left, kWinKeyLeadTailRule);
    const auto leadIn = winKeyFieldValue(textOf(txtLeadIn), kWinKeyLeadTailRule);
    const auto tail = winKeyFieldValue(textOf(txtTail), kWinKeyLeadTailRule);
    if (leadIn && tail) keyer_.wk_ptt_leadtail(*leadIn, *tail);
}

// The character stays in the field as typed, upper-cased; printable ones go to the keyer.
void frmWinKey::Text1_KeyPress(int& keyAscii) {
    // capitalKey's result is written back through the reference, so the field receives the
    // capital.
    keyAscii = capitalKey(keyAscii);
    // Codes below kBlank, and 127 and above, reach the field but are not keyed.
    if (keyAscii >= kBlank && keyAscii < kLastAsciiCode) appendAndFeed(std::string(1, static_cast<char>(keyAscii)));
}

// --- Opening, closing and the settings ---

void frmWinKey::cmdOpenWinkey_Click() {
    link_.closeCwSerialPort();
    std::uint8_t version = 0;
    const int code = keyer_.wk_open(version, serialPortDevice(WinKeyPort, services_.settings));
    // A zero version with any code but kWkAlreadyOpen is reported as a failed connection, naming
    // the port tried.
    if (code != kWkAlreadyOpen && version == 0)
        services_.ui.messageBox("Unable to establish connection with Winkey.",
                                "Unable to establish connection with WinKey on com port " + std::to_string(WinKeyPort) +
                                    ".  Please check to make sure that you have specified the correct port and that "
                                    "the Winkey device is properly connected.");
    if (const QString text = openResultText(code); !text.isEmpty()) {
        lblOpenStatus.setText(text);
        lblOpenStatus.setToolTip({});
    }
    // When the keyer is already open, the settings and version are left alone. Otherwise the
    // settings are sent even if no version came back. WinKeyOpen is set only from a nonzero
    // version.
    if (code == kWkAlreadyOpen) return;
    ApplyWinKeySettings();
    if (version != 0) {
        WinKeyOpen = version;
        lblVersion.setText(QStringLiteral("Version # %1").arg(version));
    }
    focusDoneWhenShown();
}

// Each field handler normalises its field and sends only an in-range value; pin configuration and
// mode are sent as they stand. The lead-in call also sends the tail.
void frmWinKey::ApplyWinKeySettings() {
    txtWKWPM_LostFocus();
    txtWeight_LostFocus();
    leadTail_LostFocus(txtLeadIn);
    txtRatio_LostFocus();
    keyer_.wk_pincfg(WinKeyPinConfig);
    keyer_.wk_setmode(WinKeyMode);
}

void frmWinKey::cmdCloseWinkey_Click() {
    keyer_.wk_close();
    markClosed(QStringLiteral("Closed"));
    focusDoneWhenShown();
}

// WinKeyOpen at 0 is what the feed, the option handlers and cwSpeedChanged test before sending
// anything.
void frmWinKey::markClosed(const QString& status) {
    lblOpenStatus.setText(status);
    lblVersion.setText(QStringLiteral("Version #"));
    WinKeyOpen = 0;
    WinKeyStatus = 0;
}

void frmWinKey::focusDoneWhenShown() {
    // An open started from WKTransmit while the window is hidden moves no focus.
    if (isVisible()) cmdDone.setFocus();
}

// --- The feed ---

void frmWinKey::WKTransmit() {
    // Starts the feed, opening the keyer first when WinKeyOpen is 0. A running feed is left alone
    // because it reads waitingText on every tick. The first character goes at once rather than
    // after one interval.
    if (keyerLost()) return;
    if (WinKeyOpen == 0) cmdOpenWinkey_Click();
    if (WinKeyOpen == 0) {
        // No loop either: it would only try the open again.
        session_.stop();
        return;
    }
    if (feed_.isActive()) return;
    feed_.start();
    feedOneCharacter();
}

void frmWinKey::feedOneCharacter() {
    // Each tick ends the feed when nothing waits, waits while the status reads full, and otherwise
    // takes one character, sends its bytes and remembers their count.
    if (keyerLost()) return;
    if (session_.waitingText().empty()) return endFeed();
    WinKeyStatus = keyer_.wk_getstatus();
    if (WinKeyStatus >= kWkStatusFull) return;  // the next tick looks again
    // takeForKeyer may yield nothing. A character with no keyer bytes is taken from the session
    // but neither sent nor remembered.
    if (const std::optional<char> character = session_.takeForKeyer()) {
        // A prosign is three bytes in the keyer: Backspace takes them back whole.
        if (const std::string bytes = winKeyerBytes(*character); !bytes.empty()) {
            keyer_.sendText(bytes);
            // fedLengths_ holds at most kRememberedCharacters counts, dropping the oldest. Sending
            // "A", "[", "B" leaves 1, 3, 1.
            if (fedLengths_.size() == kRememberedCharacters) fedLengths_.erase(fedLengths_.begin());
            fedLengths_.push_back(bytes.size());
        }
    }
    // Checked again so the feed ends on the tick that sent the last character, not one tick later.
    if (session_.waitingText().empty()) endFeed();
}

void frmWinKey::endFeed() {
    feed_.stop();
    // The watch starts only for an open keyer; a lost or closed one has nothing to poll.
    if (WinKeyOpen != 0) watch_.start();
}

bool frmWinKey::keyerLost() {
    // Acts only when the keyer was open and now is not. It stops the feed and session, closes the
    // keyer, shows the reason as a tooltip, and tells the CW window. markClosed zeroes WinKeyOpen,
    // so later calls return false and this runs once per loss.
    if (WinKeyOpen == 0 || keyer_.isOpen()) return false;
    const std::string reason = keyer_.lostReason();
    feed_.stop();
    session_.stop();
    keyer_.wk_close();
    markClosed(QStringLiteral("WK Lost"));
    lblOpenStatus.setToolTip(qtText(reason));
    services_.ui.beep();
    link_.showMessage("CW stopped, the WinKey was lost: " + (reason.empty() ? std::string("no answer") : reason) +
                          ".  It is opened again for the next message.",
                      true);
    return true;
}

int frmWinKey::readStatus() {
    // The status is read only from an open keyer that has not been found lost.
    if (!keyerLost() && WinKeyOpen != 0) WinKeyStatus = keyer_.wk_getstatus();
    // The read itself may be what finds the keyer gone.
    if (keyerLost() || WinKeyOpen == 0) WinKeyStatus = 0;
    return WinKeyStatus;
}

void frmWinKey::clearKeyerBuffer() {
    // The remembered lengths go even when the keyer is closed, so a later Backspace never takes
    // back bytes from before the clear.
    fedLengths_.clear();
    if (WinKeyOpen != 0) keyer_.wk_clearbuf();
}

void frmWinKey::keyerBackspace() {
    if (WinKeyOpen == 0) return;
    // With nothing remembered, one byte is taken back. Otherwise as many bytes are taken as the
    // last character was sent as, for example 3 for "]".
    const std::size_t bytes = fedLengths_.empty() ? 1 : fedLengths_.back();
    if (!fedLengths_.empty()) fedLengths_.pop_back();
    for (std::size_t i = 0; i < bytes; ++i) keyer_.wk_backspace();
}

void frmWinKey::cwSpeedChanged(const std::string& speedText) {
    if (WinKeyOpen == 0 || state_.cw.CWInterface != static_cast<std::uint8_t>(CwInterfaceKind::WinKey)) return;
    // For example, "3" sends nothing and "25" sends 25.
    if (const auto wpm = keyerSpeedOf(speedText)) keyer_.wk_wpm(*wpm);
}

// --- Buttons ---

void frmWinKey::appendAndFeed(const std::string& text) {
    // The text joins the session's waiting text, from which feedOneCharacter takes it one
    // character per tick.
    session_.append(text);
    WKTransmit();  // a running feed picks the text up
}

void frmWinKey::cmdStop_Click() {
    // Clears the keyer's own buffer and stops the session; the feed ends on its next tick once
    // nothing waits.
    keyer_.wk_clearbuf();
    session_.stop();
    cmdDone.setFocus();
}

void frmWinKey::Command3_Click() {
    // kTestText ends in a blank, so the call follows "DE ".
    appendAndFeed(kTestText + state_.prefs.OwnCall);
    cmdDone.setFocus();
}

void frmWinKey::Command1_Click() {
    std::string alphabet;
    // Three copies of A to Z, each followed by a blank, for 81 characters in all.
    for (char letter = 'A'; letter <= 'Z'; ++letter) alphabet += letter;
    appendAndFeed(alphabet + ' ' + alphabet + ' ' + alphabet + ' ');
}

void frmWinKey::cmdDone_Click() {
    const std::string& folder = state_.folders.DataFolder;
    if (auto written = writeWinKeySettings(services_.files, folder, settings()); !written)
        services_.ui.messageBox("Error Saving WinKey Settings",
                                written.error + "  " + joinPath(folder, kWinKeySettingsFileName) +
                                    " keeps its last settings; the window keeps these for this run.",
                                MessageButtons::Ok, MessageIcon::Warning);
    // The dialog hides whether or not the write succeeded.
    hide();
}

}  // namespace topband
