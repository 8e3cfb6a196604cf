/*
 * Builds and runs the code practice dialog. The constructor lays out the widgets in design units,
 * sets up the key filters and tab order, wires the eight buttons and calls Form_Load. The dialog
 * serves as the PracticeSender's Window. Send runs the sender's loop inside its click handler, and
 * that loop pumps events, so Stop, Esc, the speed buttons and keyboard typing are all handled
 * while sending. Characters sent from the text and keys typed in the keyboard box both go through
 * the keying buffer, and both are echoed into the sent box by appendSent.
 */
#include "cw/code_practice_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <iterator>

#include "window/field_text_filter.h"
#include "window/key_codes.h"
#include "window/key_press_filter.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Only ASCII digits pass; returning 0 drops any other character that reaches a group field.
char16_t digitCharacter(char16_t c) { return c >= u'0' && c <= u'9' ? c : 0; }

// The fields show the figure the groups were made with.
int takeGroupField(QLineEdit& field, const GroupField& rule) {
    const int value = groupFieldValue(textOf(field), rule);
    // Writing the value back corrects the field on screen, so "0" shows as "1" and an empty field
    // shows its fallback.
    field.setText(QString::number(value));
    return value;
}

}  // namespace

frmCodePractice::frmCodePractice(KeyingControl& keying, Services& services, QWidget* parent)
    : QDialog(parent),
      keying_(keying),
      services_(services),
      form_(*this, 7200, 6240),
      keys_(new KeyPressFilter(this)),
      sender_(keying) {
    setWindowTitle(QStringLiteral("On the Air Code Practice"));
    layOut();
    setUpKeyboard();
    // Each button is paired with its handler so that one loop connects them all; the lambda
    // captures a copy of the member pointer.
    const std::pair<QPushButton*, void (frmCodePractice::*)()> buttons[] = {
        {&Command2, &frmCodePractice::Command2_Click}, {&Command1, &frmCodePractice::Command1_Click},
        {&Command3, &frmCodePractice::Command3_Click}, {&Command4, &frmCodePractice::Command4_Click},
        {&Command6, &frmCodePractice::Command6_Click}, {&Command5, &frmCodePractice::Command5_Click},
        {&Command7, &frmCodePractice::Command7_Click}, {&Command8, &frmCodePractice::Command8_Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    Form_Load();
    Text1.setFocus();
}

void frmCodePractice::layOut() {
    // Design units, 15 to a pixel: the text to send, how to fill it, the sending and the speed,
    // then what was sent and the keyboard box.
    constexpr double left = 240, width = 6720, labelHeight = 240, fieldHeight = 300, buttonHeight = 420;
    Label1.setWordWrap(true);
    form_.place(Label1, left, 120, width, 660);
    form_.place(Label2, left, 840, 3000, labelHeight);
    form_.place(Text1, left, 1080, width, 1320);

    form_.place(Label4, left, 2625, 780, labelHeight);
    form_.place(Text3, 1020, 2580, 540, fieldHeight);
    form_.place(Label5, 1620, 2625, 840, labelHeight);
    form_.place(Text4, 2460, 2580, 420, fieldHeight);
    form_.place(Label6, 2940, 2625, 1560, labelHeight);
    form_.place(Frame1, 4680, 2460, 2280, 960);
    // The radio buttons' figures fall inside Frame1's 2280 by 960 because Frame1, the group box,
    // is their parent.
    form_.place(Option1, 240, 300, 1800, 255);
    form_.place(Option2, 240, 600, 1800, 255);
    form_.place(Command2, left, 3000, 2400, buttonHeight);
    form_.place(Command1, 2760, 3000, 1800, buttonHeight);

    form_.place(Command3, left, 3600, 1080, buttonHeight);
    form_.place(Command4, 1440, 3600, 1080, buttonHeight);
    form_.place(Command6, 2640, 3600, 1080, buttonHeight);
    form_.place(Command8, 4200, 3600, 840, buttonHeight);
    Label8.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_.place(Label8, 5100, 3660, 480, fieldHeight, 12);
    form_.place(Label7, 5640, 3690, 480, labelHeight);
    form_.place(Command7, 6120, 3600, 840, buttonHeight);

    form_.place(Label3, left, 4260, 3000, labelHeight);
    form_.place(Command5, 5880, 4170, 1080, 360);
    form_.place(Text2, left, 4560, width, 1020);
    form_.place(Label9, left, 5745, 3600, labelHeight);
    form_.place(Text5, 3900, 5700, 3060, fieldHeight);
}

void frmCodePractice::setUpKeyboard() {
    // The captions stand apart from their fields, so each field carries its own name.
    const std::pair<QWidget*, const char*> named[] = {
        {&Text1, "Text to send"}, {&Text3, "Number of groups"},      {&Text4, "Characters per group"},
        {&Text2, "Text sent"},    {&Text5, "Keyboard text to send"},
    };
    for (const auto& [field, name] : named) field->setAccessibleName(QString::fromUtf8(name));
    keys_->attach(Text5, [this](int& key) { Text5_KeyPress(key); });
    // Whatever reaches the keyboard box other than by a key it keys nothing, and the box stays empty.
    filterFieldText(Text5, [](char16_t) -> char16_t { return 0; });
    // Four digits for the count (up to 9999, brought down to 1000 on generating) and two for the
    // length (up to 99, brought down to 20).
    Text3.setMaxLength(4);
    Text4.setMaxLength(2);
    for (QLineEdit* field : {&Text3, &Text4}) {
        keys_->attach(*field, [this](int& key) { groupField_KeyPress(key); });
        filterFieldText(*field, digitCharacter);
    }
    Text2.setReadOnly(true);
    // The record of what was sent is for reading and copying: Tab passes it by.
    Text2.setFocusPolicy(Qt::ClickFocus);
    QWidget* const order[] = {&Text1,    &Text3,    &Text4,    &Option1,  &Option2,  &Command2, &Command1,
                              &Command3, &Command4, &Command6, &Command8, &Command7, &Command5, &Text5};
    // Each step links the previous widget to the next, so Tab follows the array's order.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmCodePractice::Form_Load() {
    ResizeForm(form_, services_.screen, services_.ui);
    // Command2 takes any state other than Letters Only as All.
    Option2.setChecked(true);
    showSpeed();
}

void frmCodePractice::Command2_Click() {
    const int groups = takeGroupField(Text3, kGroupCountField);
    const int length = takeGroupField(Text4, kGroupLengthField);
    const PracticeInclude include = Option1.isChecked() ? PracticeInclude::LettersOnly : PracticeInclude::All;
    Text1.setPracticeText(randomGroups(groups, length, include, seededUniformSource(clockSeed(services_.clock))));
}

void frmCodePractice::Command1_Click() { Text1.setPracticeText(services_.ui.clipboardText()); }

void frmCodePractice::Command3_Click() {
    Text1.setFocus();
    // send returns only when the text is done or stopped. A second Send click arrives inside that
    // running loop, is refused, and beeps.
    if (!sender_.send(*this)) services_.ui.beep();
}

void frmCodePractice::Command4_Click() { sender_.stop(); }

void frmCodePractice::Command6_Click() { Text1.clear(); }

void frmCodePractice::Command5_Click() { Text2.clear(); }

void frmCodePractice::Command7_Click() {
    keying_.UpDown1_UpClick();
    showSpeed();
}

void frmCodePractice::Command8_Click() {
    keying_.UpDown1_DownClick();
    showSpeed();
}

void frmCodePractice::showSpeed() { Label8.setText(qtText(keying_.speedText())); }

// The character on the air ends by itself; the window need not wait for it.
void frmCodePractice::reject() {
    sender_.stop();
    QDialog::reject();
}

void frmCodePractice::keyPressEvent(QKeyEvent* event) {
    // Stopping needs a bare Esc while something is keyed; any other Esc falls to QDialog, which
    // rejects and so closes the window through reject().
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && sendingNow()) {
        Command4_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCodePractice::Text5_KeyPress(int& keyAscii) {
    const int key = keyAscii;
    if (key == kEscape) return;  // stops or closes, as anywhere in the window
    // Every other key is swallowed, so the box stays empty; its character is shown in the sent box
    // and queued instead.
    keyAscii = kNoKey;
    if (key == kBackspace) {
        // The last character also leaves the sent box, which keeps the box in step with the
        // buffer.
        keying_.takeBackLast();
        removeLastSent();
        return;
    }
    // With 500 characters waiting, any further key beeps and is dropped.
    if (keying_.waitingCount() >= kMaxKeyboardTypeAhead) {
        services_.ui.beep();
        return;
    }
    const char character = key == kEnter ? ' ' : static_cast<char>(capitalKey(key));
    appendSent(character);
    keying_.append(std::string_view(&character, 1));
}

void frmCodePractice::groupField_KeyPress(int& keyAscii) {
    if (keyAscii == kEnter) {
        keyAscii = kNoKey;
        Command2_Click();
    } else if (!passesFieldRule(keyAscii) && !isDigitKey(keyAscii)) {
        keyAscii = kNoKey;
    }
}

void frmCodePractice::appendSent(char character) {
    QTextDocument& sent = *Text2.document();
    QTextCursor end(&sent);
    end.movePosition(QTextCursor::End);
    end.insertText(QString(QLatin1Char(character)));
    // characterCount includes the document's final paragraph separator, hence the minus 1. For
    // example, 2001 characters give an excess of 1, and selecting from position 0 to 1 removes the
    // oldest character.
    const int excess = sent.characterCount() - 1 - static_cast<int>(kMaxSentTextLength);
    if (excess > 0) {
        QTextCursor oldest(&sent);
        oldest.setPosition(excess, QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    // Keeps the newest character in view.
    Text2.moveCursor(QTextCursor::End);
}

void frmCodePractice::removeLastSent() {
    QTextCursor end(Text2.document());
    end.movePosition(QTextCursor::End);
    end.deletePreviousChar();
}

void frmCodePractice::sendingCharacter(char character, std::size_t position) {
    appendSent(character);
    // The caret in the text to send moves to the character just handed over.
    Text1.placeCaret(position);
}

// While a character waits, the keying's event as it takes it wakes the wait.
void frmCodePractice::processEvents() {
    // With nothing waiting, only pending events run, and the send loop continues at once.
    QCoreApplication::processEvents(keying_.waitingCount() > 0 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void showCodePractice(QWidget* parent, KeyingControl& keying, Services& services) {
    {
        // The braces make sure the dialog is destroyed before the keying stops; the stop then
        // drops whatever still waits in the buffer.
        frmCodePractice window(keying, services, parent);
        window.exec();
    }
    keying.stop();
}

}  // namespace topband
