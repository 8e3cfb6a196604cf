// The CW window's fields and buttons: what each field takes, what it becomes when the operator
// leaves it, and the steps of the speed, word space and loop delay.
#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "core/number_text.h"
#include "cw/cw_fields.h"
#include "cw/cw_messages.h"
#include "cw/cw_window.h"
#include "core/port_mapping.h"
#include "cw/winkey_window.h"
#include "window/enter_on_button.h"
#include "window/field_text_filter.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// The most characters each numeric field takes, applied as its max length in setUpFields.
constexpr int kPortOrSpeedLength = 3;
constexpr int kWordSpaceLength = 3;
constexpr int kRepeatPauseLength = 6;
constexpr int kLoopOffsetLength = 10;
constexpr int kParallelAddressLength = 10;

}  // namespace

// Screen-reader names come first. Each message field is then capped at kCwFieldMaxLength, filtered
// to message characters and given a key hook. Each numeric field gets its length, and one
// character function serves both its text filter and its key hook. The lambdas capture copies of
// what they need because the table they are built from is local.
void CWFrm::setUpFields() {
    nameFieldsForScreenReaders();
    for (QLineEdit* field : messageFields_) {
        field->setMaxLength(static_cast<int>(kCwFieldMaxLength));
        filterFieldText(*field, messageCharacter);
        keys_->attach(*field, [](int& key) { UpperCaseKey(key); });
    }
    const struct {
        QLineEdit& field;
        int length;
        char16_t (*character)(char16_t);
    } numbers[] = {
        {Text10, kPortOrSpeedLength, portOrSpeedCharacter}, {Text11, kPortOrSpeedLength, portOrSpeedCharacter},
        {txtSpace, kWordSpaceLength, wordSpaceCharacter},   {txtCWLoop, kRepeatPauseLength, decimalCharacter},
        {txtLoop, kLoopOffsetLength, decimalCharacter},
    };
    for (const auto& number : numbers) {
        number.field.setMaxLength(number.length);
        filterFieldText(number.field, number.character);
        // The character function is captured by value: `number` is an element of the local table,
        // which is gone before any key arrives.
        keys_->attach(number.field, [character = number.character](int& key) { key = fieldKeyOf(character, key); });
    }
    // The address is a quoted field of CW.txt.
    Text14.setMaxLength(kParallelAddressLength);
    // The address gets a length and a filter but no key hook. It is also not among the watched
    // fields, so nothing rewrites it when the operator leaves it.
    filterFieldText(Text14, messageCharacter);
    // Enter in a field must not press a button, Done least of all.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    fieldEvents_ =
        std::make_unique<EventHook>([this](QObject* watched, QEvent* event) { return fieldEvent(watched, *event); });
    // Only these four fields are normalised on leaving; txtLoop acts on each change instead,
    // through its textChanged connection.
    for (QLineEdit* field : {&Text10, &Text11, &txtSpace, &txtCWLoop}) fieldEvents_->watch(*field);
}

bool CWFrm::fieldEvent(QObject* watched, const QEvent& event) {
    if (event.type() == QEvent::FocusIn && (watched == &Text10 || watched == &Text11)) {
        // After the mouse press that gave the focus, which would place the cursor.
        auto* field = static_cast<QLineEdit*>(watched);
        // The single-shot is tied to the field, so Qt drops it if the field is destroyed first.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    // Events that focusMovedWithinWindow does not accept stop here, so the lost-focus handlers
    // below run only for those it accepts.
    if (!focusMovedWithinWindow(event)) return false;
    if (watched == &Text10) Text10_LostFocus();
    if (watched == &Text11) Text11_LostFocus();
    if (watched == &txtSpace) txtSpace_LostFocus();
    if (watched == &txtCWLoop) txtCWLoop_LostFocus();
    // Always false: every watched event still reaches the field itself.
    return false;
}

void CWFrm::connectControls() {
    // Each interface option with the kind it selects; the kind is stored as its byte in
    // state_.cw.CWInterface, which interfaceKind reads back.
    const std::pair<QRadioButton*, CwInterfaceKind> interfaces[] = {
        {&Option4, CwInterfaceKind::None},    {&Option1, CwInterfaceKind::Rts},    {&Option2, CwInterfaceKind::Dtr},
        {&Option3, CwInterfaceKind::Printer}, {&Option5, CwInterfaceKind::WinKey},
    };
    for (const auto& [option, kind] : interfaces)
        connect(option, &QRadioButton::toggled, this, [this, kind = kind](bool selected) {
            // Toggling off also fires; only the newly selected option acts, so a switch stores one
            // kind, not two.
            if (!selected) return;
            state_.cw.CWInterface = static_cast<std::uint8_t>(kind);
            // A port is opened when something is sent; these open none.
            if (kind == CwInterfaceKind::None || kind == CwInterfaceKind::WinKey) session_.useInterface({kind, {}, 0});
        });
    // The configure button shows only while WinKey is selected. The keyer's window is built hidden
    // the first time WinKey is chosen.
    connect(&Option5, &QRadioButton::toggled, this, [this](bool selected) {
        cmdConfWinkey.setVisible(selected);
        if (selected) winKey();
    });
    connect(&optLoop, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected) optLoop_Click();
    });
    // Timer and Sleep disable the loop-delay controls; Loop enables them through optLoop_Click.
    for (QRadioButton* option : {&optTimer, &OptSleep})
        connect(option, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected) showLoopControls(false);
        });
    // Each button with the member function its click calls, so one loop makes every connection.
    const std::pair<QPushButton*, void (CWFrm::*)()> buttons[] = {
        {&Command2, &CWFrm::UpDown1_UpClick},          {&Command3, &CWFrm::UpDown1_DownClick},
        {&Command5, &CWFrm::Command5_Click},           {&Command6, &CWFrm::Command6_Click},
        {&cmdLoopFaster, &CWFrm::cmdLoopFaster_Click}, {&cmdLoopSlower, &CWFrm::cmdLoopSlower_Click},
        {&Command4, &CWFrm::Command4_Click},           {&Command1, &CWFrm::Command1_Click},
        {&Command7, &CWFrm::Command7_Click},           {&cmdConfWinkey, &CWFrm::cmdConfWinkey_Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // txtSpace_Change may call setText, which fires textChanged again. On that second pass the
    // kept text equals the field, so the chain stops after two rounds of applyKeyingSettings.
    connect(&txtSpace, &QLineEdit::textChanged, this, [this] {
        txtSpace_Change();
        applyKeyingSettings();
    });
    // The speed and timing take effect at the next character of a message being sent.
    for (QRadioButton* option : {&optTimer, &optLoop, &OptSleep})
        connect(option, &QRadioButton::toggled, this, [this] { applyKeyingSettings(); });
    // LoopOffset is updated from the text before the settings go to the session, so the session
    // gets the new count.
    connect(&txtLoop, &QLineEdit::textChanged, this, [this] {
        txtLoop_Change();
        applyKeyingSettings();
    });
    // Typing a port number only relabels the device; the port is handed over when the operator
    // leaves the field.
    connect(&Text10, &QLineEdit::textChanged, this, [this] { showPortDevice(); });
    // The main window's arrows change an open keyer's speed too.
    connect(&Text11, &QLineEdit::textChanged, this, [this] {
        applyKeyingSettings();
        // Only a keyer window that already exists is told; a speed change never builds one.
        if (winKey_) winKey_->cwSpeedChanged(textOf(Text11));
    });
}

void CWFrm::Text10_LostFocus() {
    // The port is normalised before it is read below, so a field left empty counts as port 0.
    Text10.setText(qtText(numberOrZero(textOf(Text10))));
    const CwInterfaceKind kind = interfaceKind();
    // With RTS or DTR, any port goes to the session. With Printer or WinKey, only port 0 does,
    // which closes the port. Printer on port 3, for example, calls nothing here.
    if (kind == CwInterfaceKind::Rts || kind == CwInterfaceKind::Dtr || portNumber(textOf(Text10)) == 0) CWSetup();
}

void CWFrm::showPortDevice(const std::string& problem) {
    // With no `problem`, the tooltip is cleared, so each call without one drops an earlier
    // invalid-port note.
    lblPortDevice.setText(qtText(describeSerialPort(portNumber(textOf(Text10)), services_.settings)));
    lblPortDevice.setToolTip(qtText(problem));
}

void CWFrm::Text11_LostFocus() { Text11.setText(qtText(speedAfterEditing(textOf(Text11)))); }

void CWFrm::txtSpace_Change() {
    const std::string kept = wordSpaceWhileTyping(textOf(txtSpace));
    // setText only when the text differs: setting it unconditionally would fire textChanged
    // without end.
    if (kept != textOf(txtSpace)) txtSpace.setText(qtText(kept));
}

void CWFrm::txtSpace_LostFocus() { txtSpace.setText(qtText(numberOrZero(textOf(txtSpace)))); }

void CWFrm::Command5_Click() { txtSpace.setText(qtText(steppedWordSpace(textOf(txtSpace), -1))); }

void CWFrm::Command6_Click() { txtSpace.setText(qtText(steppedWordSpace(textOf(txtSpace), 1))); }

// Only the text is kept here; FKeyCW reads the same function's intervalMs for the F1 repeat.
void CWFrm::txtCWLoop_LostFocus() { txtCWLoop.setText(qtText(repeatPauseAfterEditing(textOf(txtCWLoop)).text)); }

void CWFrm::UpDown1_UpClick() { stepSpeed(1); }

void CWFrm::UpDown1_DownClick() { stepSpeed(-1); }

void CWFrm::stepSpeed(int step) {
    // When steppedSpeed gives nothing, the field is left as it is. A new value goes through
    // textChanged to the session and to an open keyer.
    if (const auto speed = steppedSpeed(textOf(Text11), step)) Text11.setText(qtText(*speed));
}

std::string CWFrm::speedText() const { return textOf(Text11); }

void CWFrm::txtLoop_Change() {
    // Text that is not a number leaves LoopOffset as it was. A number is clamped to
    // 0..kMaxLoopOffset, but the field keeps what was typed.
    if (const auto loops = fieldNumber(textOf(txtLoop))) LoopOffset = std::clamp(*loops, 0.0, kMaxLoopOffset);
}

void CWFrm::cmdLoopFaster_Click() { stepLoopOffset(kLoopFasterFactor); }

void CWFrm::cmdLoopSlower_Click() { stepLoopOffset(kLoopSlowerFactor); }

void CWFrm::stepLoopOffset(double factor) {
    if (const auto loops = steppedLoopOffset(textOf(txtLoop), factor)) txtLoop.setText(qtText(*loops));
    // Focus goes to Done after each step.
    Command1.setFocus();
}

void CWFrm::showLoopControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{&txtLoop, &lblLoop, &cmdLoopFaster, &cmdLoopSlower})
        control->setEnabled(enabled);
}

void CWFrm::optLoop_Click() {
    showLoopControls(true);
    // A calibration busy-waits on this thread, so without the repaint the controls would still
    // look disabled while the window is held.
    Frame2.repaint();  // the controls show as enabled before a calibration holds the window
    // Only an uncalibrated loop (0) is measured; a value read from the settings store or set
    // earlier is kept.
    if (LoopOffset == 0) CalibrateLoop();
    // The setText runs txtLoop_Change, so LoopOffset is read back from its own formatted text and
    // the session gets it.
    txtLoop.setText(qtText(formatNumber(LoopOffset)));
}

// A clock that did not move leaves the loop uncalibrated (0): the keying then times the Loop
// method by the clock rather than by a made-up count.
void CWFrm::CalibrateLoop() { LoopOffset = std::clamp(calibrateLoop(clock_), 0.0, kMaxLoopOffset); }

WaitMethod CWFrm::waitMethod() const {
    if (optLoop.isChecked()) return WaitMethod::Loop;
    if (OptSleep.isChecked()) return WaitMethod::Sleep;
    // Timer is also the result when no timing option is checked.
    return WaitMethod::Timer;
}

// Each field says what it holds: the window's captions stand apart from the fields, so a
// screen reader would call every one of them "text".
void CWFrm::nameFieldsForScreenReaders() {
    for (std::size_t i = 0; i < messageFields_.size(); ++i) {
        // Fields are named by position, F1 upward, so the names follow the order of
        // messageFields_.
        messageFields_[i]->setAccessibleName(QStringLiteral("F%1 message").arg(i + 1));
        messageFields_[i]->setAccessibleDescription(QStringLiteral("The message the F%1 key sends.").arg(i + 1));
    }
    const struct {
        QWidget& field;
        const char* name;
        const char* description;
    } named[] = {
        {Text10, "Serial port number", ""},
        {Text14, "Parallel port address", ""},
        {Text11, "Speed in WPM", "The arrows of the main window change it too."},
        {txtSpace, "Word space", ""},
        {txtLoop, "Loop delay", "Loops per 60 ms"},
        {txtCWLoop, "Loop seconds", "The pause in seconds before the F1 message is sent again."},
    };
    for (const auto& field : named) {
        field.field.setAccessibleName(QString::fromUtf8(field.name));
        // An empty description leaves the field's accessible description as it was.
        if (*field.description != '\0') field.field.setAccessibleDescription(QString::fromUtf8(field.description));
    }
}

// The kind comes from state, kept by the option handlers, rather than from the radio buttons
// themselves.
CwInterfaceKind CWFrm::interfaceKind() const { return static_cast<CwInterfaceKind>(state_.cw.CWInterface); }

void CWFrm::keyPressEvent(QKeyEvent* event) {
    // Only keys that pressFocusedButtonOnEnter leaves alone reach the dialog's own handling.
    if (!pressFocusedButtonOnEnter(*this, *event)) QDialog::keyPressEvent(event);
}

}  // namespace topband
