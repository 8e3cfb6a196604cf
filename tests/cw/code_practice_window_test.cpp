/*
 * Drives the code practice window as an operator would, with QTest key and mouse events.
 * InstantKeying stands in for the CW keying and records what is keyed and what waits, and
 * FakeServices supplies the clipboard and counts beeps. Each test opens a fresh window and waits
 * until it is active, because key clicks go to the focus widget. Text1 holds the text to send,
 * Text2 shows what was sent, Text3 and Text4 hold the group count and length, and Text5 keys each
 * key typed into it. Sending, stopping, editing, pasting and speed changes are checked through
 * what the keying received and what each box shows.
 */
#include "cw/code_practice_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <set>
#include <string>

#include "tests/cw/instant_keying.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/case_printing.h"
#include "tests/support/modal.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::InstantKeying;
using testing::quoted;

// The same character tables the group generator draws from, 26 and 41 characters.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAllCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-";

std::string plainText(const QPlainTextEdit& box) { return stdText(box.toPlainText()); }

// Presses a button from the keyboard.
void press(QPushButton& button) {
    // Focus comes first so that the Space click lands on this button, as a keyboard user would
    // press it.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
}

class CodePracticeWindow : public ::testing::Test {
protected:
    InstantKeying keying;
    FakeServices fake;
    std::unique_ptr<frmCodePractice> window;

    // Assigning to window destroys any window an earlier open() made, so a loop can reopen it.
    frmCodePractice& open() {
        window = std::make_unique<frmCodePractice>(keying, fake.services);
        window->show();
        window->activateWindow();
        // Key events sent before activation could miss the focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Types `text` into the text to send, which the operator has emptied first.
    static void typeTextToSend(frmCodePractice& w, const char* text) {
        // Cleared first, so the typed text replaces whatever the box held.
        w.Text1.clear();
        QTest::keyClicks(&w.Text1, QString::fromLatin1(text));
    }
};

// 10 and 5 are the group count and length defaults, and Label8 shows keying.wpm as it was when the
// window opened.
TEST_F(CodePracticeWindow, OpensWithItsDefaultsAndTheCwWindowsSpeed) {
    keying.wpm = 22;
    frmCodePractice& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("On the Air Code Practice"));
    EXPECT_EQ(textOf(w.Text3), "10");
    EXPECT_EQ(textOf(w.Text4), "5");
    EXPECT_TRUE(w.Option2.isChecked()) << "All";
    EXPECT_EQ(textOf(w.Label8), "22") << "the speed the CW window keys at, not a fixed figure";
    EXPECT_EQ(textOf(w.Label7), "WPM");
    EXPECT_TRUE(w.Text1.toPlainText().isEmpty());
    EXPECT_TRUE(w.Text2.toPlainText().isEmpty());
    EXPECT_TRUE(w.Text1.hasFocus());
}

// Alt plus the letter goes to whatever widget has focus, and each mnemonic must click its own
// button.
TEST_F(CodePracticeWindow, EveryButtonAnswersItsMnemonic) {
    frmCodePractice& w = open();
    const std::pair<Qt::Key, QPushButton*> mnemonics[] = {
        {Qt::Key_G, &w.Command2}, {Qt::Key_P, &w.Command1}, {Qt::Key_S, &w.Command3}, {Qt::Key_T, &w.Command4},
        {Qt::Key_C, &w.Command6}, {Qt::Key_E, &w.Command5}, {Qt::Key_F, &w.Command7}, {Qt::Key_L, &w.Command8}};
    for (const auto& [key, button] : mnemonics) {
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The spy counts clicks; qWaitFor allows for the delay before a mnemonic clicks.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        // A mnemonic shows the button pressed a moment before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked.count() == 1; })) << stdText(button->text());
    }
}

TEST_F(CodePracticeWindow, TabFollowsTheLayout) {
    frmCodePractice& w = open();
    // Starting from Text1, which has focus on opening, thirteen Tab presses visit these widgets in
    // order and end back at Text1.
    const QWidget* expected[] = {&w.Text3,    &w.Text4,    &w.Option1,  &w.Command2, &w.Command1,
                                 &w.Command3, &w.Command4, &w.Command6, &w.Command8, &w.Command7,
                                 &w.Command5, &w.Text5,    &w.Text1};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << stdText(next->objectName());
    }
}

struct GenerateCase {
    const char* count;  // typed into the emptied fields
    const char* length;
    bool lettersOnly;
    const char* countShown;  // the fields afterwards
    const char* lengthShown;
};
void PrintTo(const GenerateCase& c, std::ostream* os) {
    *os << quoted(c.count) << " groups of " << quoted(c.length) << (c.lettersOnly ? " letters" : " of all");
}

class CodePracticeGenerate : public CodePracticeWindow, public ::testing::WithParamInterface<GenerateCase> {};

TEST_P(CodePracticeGenerate, FillsTheTextWithGroupsOfTheChosenCharacters) {
    const GenerateCase& c = GetParam();
    frmCodePractice& w = open();
    typeTextToSend(w, "old text");
    // Each field is emptied and then typed into, so only digits stay: "1x2" shows as "12" and "4-"
    // as "4".
    for (auto [field, typed] : {std::pair{&w.Text3, c.count}, std::pair{&w.Text4, c.length}}) {
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
    }
    (c.lettersOnly ? w.Option1 : w.Option2).setChecked(true);
    QTest::mouseClick(&w.Command2, Qt::LeftButton);

    // After Generate each field shows the value used: a default for an empty field, 1 for 0, and
    // the maximum for anything above it.
    EXPECT_EQ(textOf(w.Text3), c.countShown);
    EXPECT_EQ(textOf(w.Text4), c.lengthShown);
    const auto groups = std::stoul(c.countShown), length = std::stoul(c.lengthShown);
    const std::string text = plainText(w.Text1);
    // groups × (length + 1), since each group ends with a blank: 10 × 6 = 60.
    ASSERT_EQ(text.size(), groups * (length + 1));
    const std::string_view allowed = c.lettersOnly ? kLetters : kAllCharacters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The last index of each block of length + 1 characters, the only place a blank may stand.
        const bool groupEnd = i % (length + 1) == length;
        ASSERT_EQ(text[i] == ' ', groupEnd) << "at " << i;
        if (!groupEnd) {
            ASSERT_NE(allowed.find(text[i]), std::string_view::npos) << "at " << i;
        }
    }
}

// "" keeps the count default 10; "1x2" and "4-" arrive as 12 and 4; "0" becomes 1; 99999999 and 99
// are lowered to 1000 and 20.
INSTANTIATE_TEST_SUITE_P(Table, CodePracticeGenerate,
                         ::testing::Values(GenerateCase{"10", "5", true, "10", "5"},
                                           GenerateCase{"", "5", false, "10", "5"},      // not a number: the default
                                           GenerateCase{"3", "", true, "3", "5"},        // the same for the length
                                           GenerateCase{"1x2", "4-", false, "12", "4"},  // only digits are typed
                                           GenerateCase{"0", "0", true, "1", "1"},
                                           GenerateCase{"99999999", "99", false, "1000", "20"}));

// Enter in the length field generates with the default count 10 and length 3: 10 × (3 + 1) = 40
// characters.
TEST_F(CodePracticeWindow, EnterInAGroupFieldGenerates) {
    frmCodePractice& w = open();
    w.Text4.clear();
    QTest::keyClicks(&w.Text4, QStringLiteral("3"));
    QTest::keyClick(&w.Text4, Qt::Key_Return);
    EXPECT_EQ(w.Text1.toPlainText().size(), 40);
}

// The lowercase text is sent in capitals, and afterwards focus is back in Text1 with the caret at
// 10, the end of the text.
TEST_F(CodePracticeWindow, SendWithoutAKeyingInterfaceRunsThroughTheWholeText) {
    frmCodePractice& w = open();
    typeTextToSend(w, "cq de w1aw");
    press(w.Command3);
    EXPECT_EQ(keying.keyed, "CQ DE W1AW");
    EXPECT_EQ(plainText(w.Text2), "CQ DE W1AW");
    EXPECT_TRUE(w.Text1.hasFocus());
    EXPECT_EQ(w.Text1.textCursor().position(), 10);
    EXPECT_TRUE(keying.waiting.empty());
    EXPECT_FALSE(keying.sending());
}

TEST_F(CodePracticeWindow, StopEndsSendingAfterTheCharacterBeingKeyedAndTextSentKeepsIt) {
    // Two ways to stop, the Stop button and Esc in Text1; each runs while the third character is
    // keyed.
    const std::pair<const char*, std::function<void(frmCodePractice&)>> stops[] = {
        {"Stop clicked", [](frmCodePractice& w) { QTest::mouseClick(&w.Command4, Qt::LeftButton); }},
        {"Esc", [](frmCodePractice& w) { QTest::keyClick(&w.Text1, Qt::Key_Escape); }},
    };
    for (const auto& [how, stop] : stops) {
        // keying outlives the windows, so what the previous pass keyed is cleared before this one
        // runs.
        keying.keyed.clear();
        frmCodePractice& w = open();
        typeTextToSend(w, "ABCDEF");
        // The init-capture gives the lambda the loop's stop binding.
        keying.onKeying(3, [&w, &stop = stop] { stop(w); });
        press(w.Command3);
        EXPECT_EQ(keying.keyed, "ABC") << how;
        EXPECT_EQ(plainText(w.Text2), "ABC") << how;
        // Stopping leaves the text to send untouched, and the window stays open.
        EXPECT_EQ(plainText(w.Text1), "ABCDEF") << how;
        EXPECT_TRUE(keying.waiting.empty()) << how;
        EXPECT_TRUE(w.isVisible()) << how << " stops, it does not close";
    }
}

// With nothing being sent, Esc closes the window instead of stopping.
TEST_F(CodePracticeWindow, EscWithNothingBeingSentCloses) {
    frmCodePractice& w = open();
    QTest::keyClick(&w.Text1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CodePracticeWindow, ClosingWhileACharacterIsKeyedEndsTheSendingAndCloses) {
    frmCodePractice& w = open();
    typeTextToSend(w, "ABCDEF");
    bool closed = false;
    // close() runs during the second character and returns true; that character still finishes,
    // and nothing after it is keyed.
    keying.onKeying(2, [&w, &closed] { closed = w.close(); });
    press(w.Command3);
    EXPECT_TRUE(closed) << "the keying session finishes the character without the window";
    EXPECT_EQ(keying.keyed, "AB");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(keying.waiting.empty());
}

struct EditCase {
    const char* what;
    std::function<void(frmCodePractice&)> edit;  // while the second character is keyed
    std::string expected;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class CodePracticeEdits : public CodePracticeWindow, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CodePracticeEdits, MadeWhileSendingTakeEffect) {
    frmCodePractice& w = open();
    typeTextToSend(w, "ABCDEF");
    // The edit runs while B, the second character, is keyed.
    keying.onKeying(2, [&w] { GetParam().edit(w); });
    press(w.Command3);
    EXPECT_EQ(keying.keyed, GetParam().expected);
    EXPECT_EQ(plainText(w.Text2), GetParam().expected);
}

// Typing z at the caret puts it after B, so Z goes out next. Select all and "abxy" give a new text
// whose index 2 onward is XY. The clear button leaves nothing after AB.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePracticeEdits,
    ::testing::Values(EditCase{"typed at the caret, behind the character being keyed",
                               [](frmCodePractice& w) { QTest::keyClicks(&w.Text1, QStringLiteral("z")); }, "ABZCDEF"},
                      EditCase{"the rest typed over",
                               [](frmCodePractice& w) {
                                   // Ctrl+A selects the whole text, so what is typed next replaces
                                   // it.
                                   QTest::keyClick(&w.Text1, Qt::Key_A, Qt::ControlModifier);
                                   QTest::keyClicks(&w.Text1, QStringLiteral("abxy"));
                               },
                               "ABXY"},
                      EditCase{"cleared", [](frmCodePractice& w) { press(w.Command6); }, "AB"}));

// Each key typed in the box is keyed at once and shown in Text2, and the box itself is emptied
// each time.
TEST_F(CodePracticeWindow, KeyboardBoxKeysEachKeyAndStaysEmpty) {
    frmCodePractice& w = open();
    QTest::keyClicks(&w.Text5, QStringLiteral("cq"));
    EXPECT_EQ(keying.keyed, "CQ");
    EXPECT_EQ(plainText(w.Text2), "CQ");
    QTest::keyClick(&w.Text5, Qt::Key_Backspace);
    EXPECT_EQ(plainText(w.Text2), "C") << "gone from Text Sent though already keyed";
    QTest::keyClick(&w.Text5, Qt::Key_Return);
    EXPECT_EQ(keying.keyed, "CQ ") << "Enter is a word space";
    EXPECT_EQ(plainText(w.Text2), "C ");
    EXPECT_TRUE(w.Text5.text().isEmpty());

    // While the keying is busy, typed keys wait for it; Backspace takes back the last.
    keying.busy = true;
    keying.keyed.clear();
    QTest::keyClicks(&w.Text5, QStringLiteral("ab"));
    QTest::keyClick(&w.Text5, Qt::Key_Backspace);
    EXPECT_EQ(keying.waiting, "A");
    EXPECT_TRUE(keying.keyed.empty());
    EXPECT_EQ(plainText(w.Text2), "C A");

    // A held key cannot queue without end.
    keying.waiting = std::string(kMaxKeyboardTypeAhead, 'E');
    QTest::keyClick(&w.Text5, Qt::Key_X);
    EXPECT_EQ(keying.waiting.size(), kMaxKeyboardTypeAhead);
    EXPECT_EQ(plainText(w.Text2), "C A");
    EXPECT_EQ(fake.ui.beeps, 1);

    // Esc in the box empties the queue but does not close the window.
    QTest::keyClick(&w.Text5, Qt::Key_Escape);
    EXPECT_TRUE(keying.waiting.empty()) << "Esc in the box stops the sending";
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Text5.text().isEmpty());
}

// 11 + (kMaxSentTextLength − 11) characters fill Text2 exactly; the k makes one too many, so the
// first character, C, is dropped while the keying still got all of them.
TEST_F(CodePracticeWindow, TextSentKeepsItsLastCharacters) {
    frmCodePractice& w = open();
    QTest::keyClicks(&w.Text5, QStringLiteral("cq de w1aw "));
    QTest::keyClicks(&w.Text5, QString(static_cast<qsizetype>(kMaxSentTextLength) - 11, QLatin1Char('e')));
    QTest::keyClicks(&w.Text5, QStringLiteral("k"));
    const std::string sent = plainText(w.Text2);
    EXPECT_EQ(sent.size(), kMaxSentTextLength);
    EXPECT_EQ(sent.substr(0, 11), "Q DE W1AW E") << "the oldest went";
    EXPECT_EQ(sent.back(), 'K');
    EXPECT_EQ(keying.keyed.size(), kMaxSentTextLength + 1) << "all of it was keyed";
}

TEST_F(CodePracticeWindow, KeysTypedWhileSendingAreKeyedAfterTheCurrentCharacter) {
    frmCodePractice& w = open();
    typeTextToSend(w, "AB");
    // E typed while A is keyed goes out before B.
    keying.onKeying(1, [&w] { QTest::keyClicks(&w.Text5, QStringLiteral("e")); });
    press(w.Command3);
    EXPECT_EQ(keying.keyed, "AEB");
    EXPECT_EQ(plainText(w.Text2), "AEB");
}

// The click on Send comes while the typed K is keyed, so it is refused with one beep; pressed
// again afterwards, Send keys the whole text.
TEST_F(CodePracticeWindow, SendIsRefusedWhileTypedTextIsBeingKeyed) {
    frmCodePractice& w = open();
    typeTextToSend(w, "PRACTICE");
    keying.onKeying(1, [&w] { QTest::mouseClick(&w.Command3, Qt::LeftButton); });
    QTest::keyClicks(&w.Text5, QStringLiteral("k"));
    EXPECT_EQ(keying.keyed, "K");
    EXPECT_EQ(fake.ui.beeps, 1);
    press(w.Command3);
    EXPECT_EQ(keying.keyed, "KPRACTICE") << "once the typed text is done";
}

struct PasteCase {
    const char* what;
    std::string clipboard;
    std::string expected;
};
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.what; }

class CodePracticePaste : public CodePracticeWindow, public ::testing::WithParamInterface<PasteCase> {};

// The cleaned clipboard replaces the old text instead of adding to it.
TEST_P(CodePracticePaste, PutsTheClipboardCleanedIntoTheTextToSend) {
    frmCodePractice& w = open();
    typeTextToSend(w, "old text");
    fake.ui.clipboard = GetParam().clipboard;
    press(w.Command1);
    const std::string text = plainText(w.Text1);
    EXPECT_EQ(text.size(), GetParam().expected.size());
    EXPECT_TRUE(text == GetParam().expected) << quoted(text.substr(0, 80));
}

// "cq cq\r\nde w1aw\tk\n": the CR LF pair, the tab and the final LF each become one blank, giving
// "CQ CQ DE W1AW K ".
INSTANTIATE_TEST_SUITE_P(Table, CodePracticePaste,
                         ::testing::Values(PasteCase{"lines and tabs", "cq cq\r\nde w1aw\tk\n", "CQ CQ DE W1AW K "},
                                           PasteCase{"accents and dashes", "caf\xc3\xa9 \xe2\x80\x94 5nn", "CAF  5NN"},
                                           PasteCase{"empty clipboard", "", ""},
                                           PasteCase{"bounded", std::string(kMaxPracticeTextLength + 10, 'r'),
                                                     std::string(kMaxPracticeTextLength, 'R')}));

// Return becomes a blank, and the é key is dropped.
TEST_F(CodePracticeWindow, TextToSendHoldsOnlyWhatCanBeSentHoweverItArrives) {
    frmCodePractice& w = open();
    QTest::keyClicks(&w.Text1, QStringLiteral("tu 5nn"));
    QTest::keyClick(&w.Text1, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, &w.Text1, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(plainText(w.Text1), "TU 5NN ");

    // Ctrl+V reads the system clipboard, which the Paste button does not; the pasted text is
    // cleaned the same way.
    QApplication::clipboard()->setText(QStringLiteral("k\r\nqrl?"));
    QTest::keyClick(&w.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plainText(w.Text1), "TU 5NN K QRL?");

    // After Paste fills Text1 to the limit, neither a typed a nor a Ctrl+V paste makes it longer.
    fake.ui.clipboard = std::string(kMaxPracticeTextLength, 'E');
    press(w.Command1);
    w.Text1.moveCursor(QTextCursor::End);
    QTest::keyClicks(&w.Text1, QStringLiteral("a"));
    QTest::keyClick(&w.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Text1.toPlainText().size(), static_cast<qsizetype>(kMaxPracticeTextLength)) << "full";
}

// Each Faster press adds 1 WPM to the CW window's speed and each Slower press takes 1 away: 20 →
// 21 → 19, and Label8 follows.
TEST_F(CodePracticeWindow, FasterAndSlowerChangeTheCwWindowsSpeedAndShowIt) {
    keying.wpm = 20;
    frmCodePractice& w = open();
    press(w.Command7);
    EXPECT_EQ(keying.wpm, 21);
    EXPECT_EQ(textOf(w.Label8), "21");
    press(w.Command8);
    press(w.Command8);
    EXPECT_EQ(textOf(w.Label8), "19");
}

// whenModalOpens runs while showCodePractice holds the window modal. The 73 typed there waits on a
// busy keyer, and after the close nothing is left waiting and nothing was keyed.
TEST(CodePracticeModal, OpensModallyAndLeavesNothingToKeyOnceClosed) {
    InstantKeying keying;
    FakeServices fake;
    QString title;
    testing::whenModalOpens([&](QWidget& modal) {
        title = modal.windowTitle();
        keying.busy = true;  // typed text still being keyed
        QTest::keyClicks(&static_cast<frmCodePractice&>(modal).Text5, QStringLiteral("73"));
        keying.busy = false;
        modal.close();
    });
    showCodePractice(nullptr, keying, fake.services);
    EXPECT_EQ(title, QStringLiteral("On the Air Code Practice"));
    EXPECT_TRUE(keying.waiting.empty());
    EXPECT_TRUE(keying.keyed.empty());
}

}  // namespace
}  // namespace topband
