// The CW window through its widgets: its controls, its fields' rules, its settings, and the
// keying it does on recording ports in virtual time.
#include <QApplication>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

#include "cw/code_practice_window.h"
#include "cw/cw_messages.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "tests/cw/keying_probe.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/case_printing.h"
#include "tests/support/modal.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::KeyPortEvent;
using Kind = KeyPortEvent::Kind;

class CwWindowTest : public ::testing::Test {
protected:
    // The macro call and report are what $ and * fill, so keyed messages contain K1ABC.
    CwWindowTest() {
        state.folders.WorkingFolder = work.path();
        state.entry.MacroCall = "K1ABC";
        state.entry.MacroRST = "599";
        fx.screen.setPixels(1920, 1080);
    }

    // Made on first use, so that a test can fill the settings store first.
    CWFrm& window() {
        if (!window_) {
            // Three callbacks: a commit (counted), text for the main window with its alarm flag
            // (recorded), and showing the message list (counted).
            MainWindowLink link{[this] { ++commits; },
                                [this](const std::string& text, bool alarm) {
                                    shown.push_back({text, alarm});
                                },
                                [this] { ++listsShown; }};
            // ports wraps recorded, so everything this window keys through the shared keying lands
            // in recorded's log.
            window_ = std::make_unique<CWFrm>(state, fx.services, KeyingDevices{ports, clock, fx.winKeyer}, keying,
                                              link, nullptr);
        }
        return *window_;
    }
    // Shown and active, so that focus moves from field to field as on a desktop.
    CWFrm& shownWindow() {
        CWFrm& w = window();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    // Focus goes into the field and then to another message field so the field's leave rule runs.
    // Text2 is used when the field is Text1 itself, since focusing it again would not leave it.
    void leave(QLineEdit& field) {
        field.setFocus();
        (&field == &window().Text1 ? window().Text2 : window().Text1).setFocus();
    }
    // Serial keying on port 1 (the recording ports take any device).
    void keyOnRts(const char* port = "1") {
        window().Option1.click();
        window().Text10.setText(QString::fromLatin1(port));
    }
    // Lets the keying session finish what it was given, and handles what it told.
    void settle() {
        // Waits on the session for up to 5000 short polls while pumping events, so callbacks
        // posted by the session reach the window. The last processEvents delivers what was posted
        // as it went idle.
        for (int wait = 0; wait < 5000 && !keying.session.waitUntilIdle(1); ++wait) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::string keyed(Kind line = Kind::Rts) {
        settle();
        // Decodes the recorded changes on one line back to text at the window's current speed.
        return testing::keyedText(recorded.events(), line, wpm());
    }
    // 13 is the speed field's design value, used before any window exists.
    double wpm() const { return window_ ? std::stod(window_->speedText()) : 13; }
    int countOf(Kind kind) const { return static_cast<int>(recorded.eventsOf(kind).size()); }

    testing::TempFolder work;
    testing::FakeServices fx;
    testing::VirtualElementClock clock;
    // Declared after clock and before ports and keying, because members are built in declaration
    // order and each takes the earlier one.
    testing::RecordingKeyPorts recorded{clock};
    testing::PausingKeyPorts ports{recorded};
    WindowKeying keying{ports, clock};
    AppState state;
    int commits = 0;
    int listsShown = 0;
    std::vector<std::pair<std::string, bool>> shown;

private:
    // Declared last, so it is destroyed first, before the keying, ports and clock it was given.
    std::unique_ptr<CWFrm> window_;
};

// Reads the visible caption of the widget kinds used here: label and button text, a line edit's
// contents, or a group box title; other widgets give an empty string.
QString captionOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* field = qobject_cast<const QLineEdit*>(w)) return field->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(w)) return frame->title();
    return {};
}

// Compares every caption, the prosign legend and the tooltips with their design text, then the
// initial states. No interface and Timer are chosen, text display is on, the sending label and
// WinKey button are hidden, and the loop-delay controls are disabled.
TEST_F(CwWindowTest, ShowsEveryControlAsDesigned) {
    CWFrm& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CW String Selections"));
    const std::pair<const QWidget*, const char*> captions[] = {
        {&w.Frame1, "Keying Options"},
        {&w.Option4, "None"},
        {&w.Option1, "RTS"},
        {&w.Option2, "DTR"},
        {&w.Option3, "Printer"},
        {&w.Option5, "WinKey"},
        {&w.cmdConfWinkey, "Configure Winkey"},
        {&w.Label20, "Serial"},
        {&w.Text10, "0"},
        {&w.Label21, "Parallel"},
        {&w.Text14, "&H378"},
        {&w.Text11, "13"},
        {&w.Label27, "WPM"},
        {&w.Command2, "Faster"},
        {&w.Command3, "Slower"},
        {&w.txtSpace, "0"},
        {&w.Label28, "Word Space"},
        {&w.Command5, "Less"},
        {&w.Command6, "More"},
        {&w.Label24, "Timing Options: "},
        {&w.optTimer, "Timer"},
        {&w.optLoop, "Loop"},
        {&w.OptSleep, "Sleep"},
        {&w.lblLoop, "Loop Delay"},
        {&w.txtLoop, "0"},
        {&w.cmdLoopFaster, "F"},
        {&w.cmdLoopSlower, "S"},
        {&w.Label26, "You must be in CW mode."},
        {&w.Label25, "Up / Down arrows on main form change speed."},
        {&w.lblProsigns, "Prosigns"},
        {w.lblFunctionKey[0], "F1"},
        {w.lblFunctionKey[11], "F12"},
        {&w.lblKeyboard, "Keyboard"},
        {&w.Label39, "Loop (Sec)"},
        {&w.txtCWLoop, "0"},
        {&w.Check1, "Display CW text on main form (NA for WinKey)."},
        {&w.Command4, "&Test"},
        {&w.Label23, "Sending!"},
        {&w.Command1, "Done"},
        {&w.Command7, "Send Code Practice"},
        {&w.Label29, "Wildcards are $ for Call, * for RST  and # for Number (where applicable)."},
        {&w.Label8, "To Use:"},
        {&w.Label3, "Setup:"},
        {&w.lblPortDevice, "none"},
    };
    for (const auto& [control, caption] : captions) EXPECT_EQ(captionOf(control), QString::fromUtf8(caption));
    // Key and name of each of the five prosign labels, in the order the window holds them.
    const char* const prosigns[][2] = {{"[", "AR"}, {"]", "SK"}, {"\\", "CL"}, {";", "KN"}, {"=", "BT"}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(w.lblProsignKey[i]->text(), QString::fromLatin1(prosigns[i][0]));
        EXPECT_EQ(w.lblProsignName[i]->text(), QString::fromLatin1(prosigns[i][1]));
    }
    const std::pair<const QWidget*, const char*> tips[] = {
        {&w.Frame2, "Timer is the preferred option on most systems. "},
        {&w.optTimer, "Times by Windows System time."},
        {&w.optLoop, "Times by a For Next loop."},
        {&w.OptSleep, "Times by Windows System time."},
        {&w.txtLoop, "Loops per 60 ms"},
        {&w.cmdLoopFaster, "Speed up CW"},
        {&w.cmdLoopSlower, "Slow Down CW"},
    };
    for (const auto& [control, tip] : tips) EXPECT_EQ(control->toolTip(), QString::fromUtf8(tip));
    EXPECT_TRUE(w.Option4.isChecked());
    EXPECT_TRUE(w.optTimer.isChecked());
    EXPECT_TRUE(w.Check1.isChecked());
    EXPECT_TRUE(w.Label23.isHidden());
    EXPECT_TRUE(w.cmdConfWinkey.isHidden());
    for (const QWidget* loop :
         std::initializer_list<const QWidget*>{&w.txtLoop, &w.lblLoop, &w.cmdLoopFaster, &w.cmdLoopSlower})
        EXPECT_FALSE(loop->isEnabled());
    EXPECT_FALSE(w.sending());
    for (const QLineEdit* message : {&w.Text1, &w.Text9, &w.Text12, &w.Text13}) EXPECT_TRUE(message->text().isEmpty());
}

struct Typing {
    // Member pointer, so one table can address any line edit of the window.
    QLineEdit CWFrm::*field;
    std::string typed;
    std::string kept;
    friend void PrintTo(const Typing& c, std::ostream* os) {
        *os << testing::quoted(c.typed) << " → " << testing::quoted(c.kept);
    }
};

class CwFieldTyping : public CwWindowTest, public ::testing::WithParamInterface<Typing> {};

// Each case goes in as key clicks and again through insert, as a paste would, and both must leave
// the same text.
TEST_P(CwFieldTyping, KeepsOnlyWhatTheFieldTakesTypedOrPasted) {
    const Typing& c = GetParam();
    QLineEdit& field = window().*c.field;
    field.clear();
    QTest::keyClicks(&field, qtText(c.typed));
    EXPECT_EQ(textOf(field), c.kept) << "typed";
    field.clear();
    field.insert(qtText(c.typed));
    EXPECT_EQ(textOf(field), c.kept) << "pasted";
}

// Message fields upper-case and drop quotes. The port keeps digits and colons and stops at three
// characters. Speed keeps digits only, so 2.5 becomes 25. Word space keeps its leading minus. The
// parallel address upper-cases &h and drops the quote.
INSTANTIATE_TEST_SUITE_P(
    Fields, CwFieldTyping,
    ::testing::Values(Typing{&CWFrm::Text1, "cq test \"w1xyz\"", "CQ TEST W1XYZ"},
                      Typing{&CWFrm::Text13, "tu $ * # ! =", "TU $ * # ! ="},
                      Typing{&CWFrm::Text12, "agn? qrl?", "AGN? QRL?"}, Typing{&CWFrm::Text10, "1a:-2", "1:2"},
                      Typing{&CWFrm::Text10, "12345", "123"}, Typing{&CWFrm::Text11, "2.5x", "25"},
                      Typing{&CWFrm::txtSpace, "-a3", "-3"}, Typing{&CWFrm::txtCWLoop, "4.5s-", "4.5"},
                      Typing{&CWFrm::Text14, "&h3\"78", "&H378"}));

TEST_F(CwWindowTest, MessagesKeepTheirLengthAndNoLineBreak) {
    CWFrm& w = window();
    // 300 characters are cut to kCwFieldMaxLength.
    w.Text2.insert(QString(300, u'E'));
    EXPECT_EQ(w.Text2.text().size(), static_cast<int>(kCwFieldMaxLength));
    w.Text3.insert(QStringLiteral("TU\nAGN\r"));
    EXPECT_EQ(textOf(w.Text3), "TUAGN");
    // Letters become R and P, and the character between them is dropped, as messageCharacter
    // refuses it.
    w.Text4.insert(qtText("r\xC3\xA9p"));
    EXPECT_EQ(textOf(w.Text4), "RP");
}

// Each field is typed into and left, so its leave rule decides what stays. 0 or empty speed
// becomes 5, an unreadable port 0, a lone minus in word space 0, and a 75-second repeat pause 0
// because it is not below a minute.
TEST_F(CwWindowTest, LeavingAFieldLeavesANumberInIt) {
    const struct {
        QLineEdit CWFrm::*field;
        const char* typed;
        const char* left;
    } cases[] = {
        {&CWFrm::Text11, "0", "5"},   {&CWFrm::Text11, "", "5"},      {&CWFrm::Text11, "25", "25"},
        {&CWFrm::Text10, "", "0"},    {&CWFrm::Text10, "1:", "0"},    {&CWFrm::txtSpace, "-", "0"},
        {&CWFrm::txtSpace, "2", "2"}, {&CWFrm::txtCWLoop, "75", "0"}, {&CWFrm::txtCWLoop, "", "0"},
    };
    CWFrm& w = shownWindow();
    for (const auto& c : cases) {
        QLineEdit& field = w.*c.field;
        field.setFocus();
        field.clear();
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        leave(field);
        EXPECT_EQ(textOf(field), c.left) << c.typed;
    }
    // Below -8 the word space is -8 at once, before the field is left.
    w.txtSpace.clear();
    QTest::keyClicks(&w.txtSpace, QStringLiteral("-9"));
    EXPECT_EQ(textOf(w.txtSpace), "-8");
    // The pause sets the repeat in whole milliseconds.
    w.txtCWLoop.clear();
    QTest::keyClicks(&w.txtCWLoop, QStringLiteral("4.5"));
    leave(w.txtCWLoop);
    EXPECT_EQ(textOf(w.txtCWLoop), "4.5");
}

// Each button is clicked with its field preset. Speed steps stay within 5..99, word space stops at
// -8, loop delay scales and rounds, and an empty loop delay stays empty.
TEST_F(CwWindowTest, ButtonsStepTheirFields) {
    CWFrm& w = shownWindow();
    const struct {
        QPushButton CWFrm::*button;
        QLineEdit CWFrm::*field;
        const char* before;
        const char* after;
    } steps[] = {
        {&CWFrm::Command2, &CWFrm::Text11, "13", "14"},     {&CWFrm::Command3, &CWFrm::Text11, "13", "12"},
        {&CWFrm::Command3, &CWFrm::Text11, "5", "5"},       {&CWFrm::Command2, &CWFrm::Text11, "99", "99"},
        {&CWFrm::Command5, &CWFrm::txtSpace, "0", "-1"},    {&CWFrm::Command5, &CWFrm::txtSpace, "-8", "-8"},
        {&CWFrm::Command6, &CWFrm::txtSpace, "-", "0"},     {&CWFrm::Command6, &CWFrm::txtSpace, "4", "5"},
        {&CWFrm::cmdLoopFaster, &CWFrm::txtLoop, "5", "4"}, {&CWFrm::cmdLoopSlower, &CWFrm::txtLoop, "900", "1000"},
        {&CWFrm::cmdLoopFaster, &CWFrm::txtLoop, "", ""},
    };
    // Loop timing enables the loop-delay buttons, which are disabled otherwise.
    w.optLoop.setChecked(true);
    for (const auto& s : steps) {
        (w.*s.field).setText(QString::fromLatin1(s.before));
        (w.*s.button).click();
        EXPECT_EQ(textOf(w.*s.field), s.after) << s.before;
    }
    EXPECT_TRUE(w.Command1.hasFocus());  // where the loop-delay steps leave it
    // Setting the text alone updates LoopOffset, without leaving the field.
    w.txtLoop.setText(QStringLiteral("2500"));
    EXPECT_EQ(w.LoopOffset, 2500);
}

TEST_F(CwWindowTest, TimingComesFromTheSettingsStoreAndGoesBackOnDone) {
    // The timing method and loop delay come from these two keys when the window is made, and Done
    // writes both back.
    fx.settings.values = {{"UserCWSelection", "Loop"}, {"UserCWLoopOffset", "1234"}};
    CWFrm& w = window();
    EXPECT_TRUE(w.optLoop.isChecked());
    EXPECT_EQ(textOf(w.txtLoop), "1234");
    EXPECT_TRUE(w.txtLoop.isEnabled());
    EXPECT_TRUE(w.cmdLoopSlower.isEnabled());
    // Choosing Sleep disables the loop-delay field again while its value is kept.
    w.OptSleep.click();
    EXPECT_FALSE(w.txtLoop.isEnabled());
    w.Command1.click();
    EXPECT_EQ(fx.settings.values["UserCWSelection"], "Sleep");
    EXPECT_EQ(fx.settings.values["UserCWLoopOffset"], "1234");
}

TEST_F(CwWindowTest, ChoosingLoopCalibratesOnlyWhenThereIsNoLoopDelay) {
    clock.loopIterationNs = 10;  // 5,000,000 loops take 50 ms: 6,000,000 in 60 ms
    CWFrm& w = window();
    w.optLoop.click();
    EXPECT_EQ(textOf(w.txtLoop), "6000000");
    // Twice as slow now: a new calibration would give 3,000,000, so an unchanged 6000000 shows
    // none ran.
    clock.loopIterationNs = 20;
    w.optTimer.click();
    w.optLoop.click();
    EXPECT_EQ(textOf(w.txtLoop), "6000000");
    // A clock that does not move leaves the loop uncalibrated.
    fx.settings.values = {{"UserCWSelection", "Loop"}};
    clock.loopIterationNs = 0;
    // A second keying and window, made directly, start from settings that choose Loop with no
    // delay stored.
    WindowKeying otherKeying{ports, clock};
    CWFrm again(state, fx.services, {ports, clock, fx.winKeyer}, otherKeying, {}, nullptr);
    // With the clock standing still nothing can be counted, so the delay stays 0.
    EXPECT_EQ(textOf(again.txtLoop), "0");
    EXPECT_EQ(again.LoopOffset, 0);
}

// showSettings passes file values through the typing rules: port x becomes 0, speed 0 becomes 5,
// word space -20 becomes -8. Interface 2 checks DTR and is copied into the shared state.
TEST_F(CwWindowTest, SettingsFromTheFileGoThroughTheFieldRules) {
    CwSettings file;
    file.messages[8] = "VVV DE W1XYZ";
    file.port = "x";
    file.speed = "0";
    file.wordSpace = "-20";
    file.interface = 2;
    file.displayText = false;
    file.repeatPause = "5";
    CWFrm& w = window();
    w.showSettings(file);
    EXPECT_EQ(textOf(w.Text9), "VVV DE W1XYZ");
    EXPECT_EQ(textOf(w.Text10), "0");
    EXPECT_EQ(textOf(w.Text11), "5");
    EXPECT_EQ(textOf(w.txtSpace), "-8");
    EXPECT_TRUE(w.Option2.isChecked());
    EXPECT_EQ(state.cw.CWInterface, 2);
    EXPECT_FALSE(w.Check1.isChecked());
    EXPECT_EQ(textOf(w.txtCWLoop), "5");
    // Interface 5 selects WinKey, which shows and enables its configure button.
    file.interface = 5;
    w.showSettings(file);
    EXPECT_TRUE(w.Option5.isChecked());
    EXPECT_FALSE(w.cmdConfWinkey.isHidden());
    EXPECT_TRUE(w.cmdConfWinkey.isEnabled());
    ASSERT_NE(w.loadedWinKey(), nullptr);  // choosing the keyer makes its window, hidden
    EXPECT_FALSE(w.loadedWinKey()->isVisible());
}

TEST_F(CwWindowTest, DoneWritesOneCwTxtAndHides) {
    // A lower-case cw.txt already exists; Done must replace it with CW.txt.
    work.write("cw.txt", "\"OLD\"\r\n");
    CWFrm& w = shownWindow();
    CwSettings expected;
    expected.messages[0] = "CQ TEST W1XYZ";
    expected.messages[9] = "TU";
    expected.port = "3";
    expected.speed = "25";
    expected.interface = 1;
    expected.repeatPause = "2";
    QTest::keyClicks(&w.Text1, QStringLiteral("cq test w1xyz"));
    QTest::keyClicks(&w.Text12, QStringLiteral("tu"));
    w.Text10.setText(QStringLiteral("3"));
    w.Text11.setText(QStringLiteral("25"));
    w.txtCWLoop.setText(QStringLiteral("2"));
    w.Option1.click();
    // Enter in a field presses nothing; Enter on the focused Done presses it, as Space would.
    QTest::keyClick(&w.Text12, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    w.Command1.setFocus();
    QTest::keyClick(&w.Command1, Qt::Key_Return);
    // Exactly what formatCwSettings makes of the edited fields, with defaults everywhere else.
    EXPECT_EQ(work.read("CW.txt"), formatCwSettings(expected));
    EXPECT_FALSE(work.exists("cw.txt"));
    EXPECT_FALSE(w.isVisible());
    // With an interface chosen, Done shows the message list once.
    EXPECT_EQ(listsShown, 1);

    // No interface: the message list stays away; a failed write says so and still hides.
    fx.files.failReplace = true;
    w.Option4.click();
    w.show();
    w.Command1.click();
    EXPECT_EQ(listsShown, 1);
    // The failed replace is reported under this title.
    EXPECT_TRUE(fx.ui.shownMessageTitled("Error Saving CW Settings"));
    EXPECT_FALSE(w.isVisible());
}

// Test keys Text9 on each interface with port 1. Serial lines use the first serial device, as COM
// n is /dev/ttyS(n-1). The printer option uses the parallel control lines at the default &H378,
// which is 888 in decimal.
TEST_F(CwWindowTest, KeysTheMessageOnTheChosenLine) {
    const struct {
        QRadioButton CWFrm::*option;
        Kind line;
        const char* device;
    } interfaces[] = {
        {&CWFrm::Option1, Kind::Rts, "/dev/ttyS0"},
        {&CWFrm::Option2, Kind::Dtr, "/dev/ttyS0"},
        {&CWFrm::Option3, Kind::Control, "parallel 888"},
    };
    CWFrm& w = window();
    w.Text9.setText(QStringLiteral("VVV DE $"));
    w.Text10.setText(QStringLiteral("1"));
    for (const auto& i : interfaces) {
        // recorded keeps the whole history, so only events after this point belong to the current
        // interface.
        const std::size_t before = recorded.events().size();
        (w.*i.option).click();
        w.Command4.click();
        settle();
        const std::vector<KeyPortEvent> all = recorded.events();
        const std::vector<KeyPortEvent> events(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        // $ is filled with the fixture's call, keyed at the default 13 WPM.
        EXPECT_EQ(testing::keyedText(events, i.line, 13), "VVV DE K1ABC") << i.device;
        // On the chosen line of the chosen port, up at the end.
        std::vector<KeyPortEvent> writes;
        for (const KeyPortEvent& e : events)
            if (e.kind == i.line) writes.push_back(e);
        for (const KeyPortEvent& e : writes) EXPECT_EQ(e.device, i.device);
        ASSERT_FALSE(writes.empty());
        // The last write must release the line, so the key is not left down after the message.
        EXPECT_FALSE(testing::keyDownEvent(writes.back()));
    }
    EXPECT_FALSE(w.sending());
}

// A dot lasts 1.2 s divided by WPM, so 60 ms at 20 and 100 ms at 12. The gap between the two Es is
// 11 units plus the word space: 16 at 5, 3 at -8.
TEST_F(CwWindowTest, SpeedAndWordSpaceTimeTheElements) {
    const struct {
        const char* speed;
        const char* wordSpace;
        std::int64_t dotNs;
        int wordGapUnits;
    } cases[] = {
        {"20", "0", 60'000'000, 11},
        {"20", "5", 60'000'000, 16},
        {"20", "-8", 60'000'000, 3},
        {"12", "0", 100'000'000, 11},
    };
    CWFrm& w = window();
    keyOnRts();
    w.CWSetup();  // the port open before the first message, its lines low
    settle();
    w.Text9.setText(QStringLiteral("E E"));
    for (const auto& c : cases) {
        w.Text11.setText(QString::fromLatin1(c.speed));
        w.txtSpace.setText(QString::fromLatin1(c.wordSpace));
        // Edges are counted from here, so each row sees only its own message.
        const std::size_t before = recorded.eventsOf(Kind::Rts).size();
        w.Command4.click();
        settle();
        // The level changes: down, up, down, up.
        std::vector<KeyPortEvent> e;
        bool down = false;
        const std::vector<KeyPortEvent> rts = recorded.eventsOf(Kind::Rts);
        // Only changes of level are kept, so repeated writes of the same level do not count as
        // edges.
        for (std::size_t i = before; i < rts.size(); ++i)
            if (testing::keyDownEvent(rts[i]) != down) {
                e.push_back(rts[i]);
                down = !down;
            }
        ASSERT_EQ(e.size(), 4u) << c.speed << " " << c.wordSpace;
        // Length of the first E's single dot.
        EXPECT_EQ(e[1].atNs - e[0].atNs, c.dotNs);
        // From the end of the first E to the start of the second: its own gap and the space.
        EXPECT_EQ(e[2].atNs - e[1].atNs, c.wordGapUnits * c.dotNs) << c.wordSpace;
    }
}

// With RTS on port 0, Test is refused with a message and a beep and takes no time. A message
// started by a function key from the main window still runs its timing without writing any port.
TEST_F(CwWindowTest, PortZeroKeysNothingButTakesTheTime) {
    CWFrm& w = window();
    keyOnRts("0");
    w.Text11.setText(QStringLiteral("20"));
    w.Text9.setText(QStringLiteral("EE"));
    w.Command4.click();  // refused: serial keying needs a port
    EXPECT_TRUE(fx.ui.shownMessageTitled("A com port is required."));
    EXPECT_EQ(fx.ui.beeps, 1);
    EXPECT_EQ(clock.nowNs(), 0);
    // kKeyF9 picks Text9's EE.
    w.FKeyCW(kKeyF9);  // from the main window
    settle();
    EXPECT_TRUE(recorded.events().empty());
    EXPECT_EQ(clock.nowNs(), 8 * 60'000'000);  // two E: 4 units each
}

TEST_F(CwWindowTest, TestWithoutAPortIsRefusedAndPutsTheFocusThere) {
    CWFrm& w = shownWindow();
    w.Text9.setText(QStringLiteral("VVV"));
    // Both serial lines need a port; each refused Test moves the focus into the port field.
    for (QRadioButton* serial : {&w.Option1, &w.Option2}) {
        serial->click();
        w.Command1.setFocus();
        w.Command4.click();
        EXPECT_TRUE(w.Text10.hasFocus());
    }
    // One message per refused attempt.
    ASSERT_EQ(fx.ui.messages.size(), 2u);
    EXPECT_EQ(fx.ui.messages[0].title, "A com port is required.");
    EXPECT_EQ(fx.ui.messages[0].text, "Please enter a com port for CW rig interface.");
    EXPECT_TRUE(recorded.events().empty());
    // With a port the test sends, and the focus goes to the first message.
    w.Text10.setText(QStringLiteral("2"));
    w.Command4.click();
    // DTR is keyed because Option2 was the last serial line chosen.
    EXPECT_EQ(keyed(Kind::Dtr), "VVV");
    EXPECT_TRUE(w.Text1.hasFocus());
    EXPECT_TRUE(w.Label23.isHidden());
}

// Each port is typed and left in turn. 1 opens ttyS0, and repeating 1 or typing 01 names the same
// device and opens nothing. 2 closes it and opens ttyS1, and 0 closes without opening.
TEST_F(CwWindowTest, APortIsOpenedOnceAndAgainOnlyForAnotherDevice) {
    CWFrm& w = shownWindow();
    w.Option1.click();
    for (const char* port : {"1", "1", "01", "2", "2", "0", "0"}) {
        w.Text10.setFocus();
        w.Text10.setText(QString::fromLatin1(port));
        leave(w.Text10);
        settle();
    }
    const std::vector<KeyPortEvent> events = recorded.events();
    std::vector<std::pair<Kind, std::string>> opensAndCloses;
    for (const KeyPortEvent& e : events)
        if (e.kind == Kind::Opened || e.kind == Kind::Closed) opensAndCloses.push_back({e.kind, e.device});
    const std::vector<std::pair<Kind, std::string>> expected = {{Kind::Opened, "/dev/ttyS0"},
                                                                {Kind::Closed, "/dev/ttyS0"},
                                                                {Kind::Opened, "/dev/ttyS1"},
                                                                {Kind::Closed, "/dev/ttyS1"}};
    EXPECT_EQ(opensAndCloses, expected);
    // Nothing was ever raised.
    for (const Kind line : {Kind::Dtr, Kind::Rts})
        for (const KeyPortEvent& e : recorded.eventsOf(line)) EXPECT_EQ(e.value, 0);
    // Port 0 shows none; typing 3 shows its COM name and device at once, before the field is left.
    EXPECT_EQ(textOf(w.lblPortDevice), "none");
    w.Text10.setText(QStringLiteral("3"));
    EXPECT_EQ(textOf(w.lblPortDevice), "COM3 = /dev/ttyS2");
}

TEST_F(CwWindowTest, APortThatCannotBeOpenedIsReportedOnceAndStopsTheMessage) {
    CWFrm& w = window();
    keyOnRts("4");
    // Every open fails with this text, which must end up as the port label's tooltip.
    recorded.failOpens = "No such file or directory";
    w.Text9.setText(QStringLiteral("TEST TEST"));
    bool shownModally = false;
    // Notes whether the modal that opens is the window itself, then closes it so the test can go
    // on.
    testing::whenModalOpens([&](QWidget& modal) {
        shownModally = &modal == &w;
        modal.close();
    });
    w.Command4.click();
    settle();
    EXPECT_TRUE(shownModally);  // hidden, the window comes up so that the port can be put right
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].title, "Invalid port.");
    EXPECT_EQ(fx.ui.messages[0].text,
              "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");
    // One beep and one message although the message had more to send, and no keying time passed.
    EXPECT_EQ(fx.ui.beeps, 1);
    EXPECT_FALSE(w.sending());
    EXPECT_EQ(clock.nowNs(), 0);
    EXPECT_EQ(w.lblPortDevice.toolTip(), QStringLiteral("No such file or directory"));
}

TEST_F(CwWindowTest, APortThatFailsMidMessageStopsItAndOpensAgainForTheNext) {
    CWFrm& w = window();
    keyOnRts();
    w.Text9.setText(QStringLiteral("TEST"));
    // After the two writes allowed, every write fails with this error.
    recorded.writesBeforeFailure = 2;  // T down and up: then the adapter is gone
    recorded.writeError = "/dev/ttyS0: Input/output error";
    w.Command4.click();
    EXPECT_EQ(keyed(), "T");
    // Keying stops after T with a single beep, the error goes to the main window in the alarm
    // colour, and the port is closed once.
    EXPECT_EQ(fx.ui.beeps, 1);
    EXPECT_FALSE(w.sending());
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().second);  // on the alarm colour
    EXPECT_NE(shown.back().first.find("/dev/ttyS0: Input/output error"), std::string::npos) << shown.back().first;
    EXPECT_EQ(countOf(Kind::Closed), 1);

    // -1 lifts the limit; the next Test must open the port a second time and key without a beep.
    recorded.writesBeforeFailure = -1;
    w.Command4.click();
    settle();
    EXPECT_EQ(countOf(Kind::Opened), 2);
    EXPECT_EQ(fx.ui.beeps, 1);
}

TEST_F(CwWindowTest, AFunctionKeyWhileSendingReplacesTheRestAtTheNextCharacter) {
    CWFrm& w = window();
    keyOnRts();
    w.Text9.setText(QStringLiteral("TEST"));
    w.Text3.setText(QStringLiteral("OK"));
    bool sendingThen = false;
    std::string waitingAfter;
    // At the first element of E.
    ports.pauseAtKeyDown(2, [&] {
        sendingThen = w.sending();
        w.FKeyCW(114);
        // What the session holds to send after the character under way.
        waitingAfter = keying.session.waitingText();
        w.Command4.click();  // Test meanwhile: the F9 message replaces the rest once more
        w.FKeyCW(114);
    });
    w.Command4.click();
    EXPECT_EQ(keyed(), "TEOK");
    EXPECT_TRUE(sendingThen);
    EXPECT_EQ(waitingAfter, "OK");
    EXPECT_FALSE(w.sending());
}

// The main window gets what is still to be keyed after each character, shrinking to empty.
TEST_F(CwWindowTest, TheMainWindowShowsWhatIsStillToBeKeyed) {
    CWFrm& w = window();
    keyOnRts();
    w.Text9.setText(QStringLiteral("ABC"));
    w.Command4.click();
    settle();
    std::vector<std::string> texts;
    for (const auto& [text, alarm] : shown) texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"BC", "C", "", ""}));
    shown.clear();
    // With keyboard CW on, the last text shown is the F12 notice instead.
    state.cw.KeyboardCW = true;
    w.Command4.click();
    settle();
    EXPECT_EQ(shown.back().first, "Keyboard CW Mode is on.  Press F12 to exit.");
    shown.clear();
    // With display off, nothing at all is shown.
    w.Check1.setChecked(false);
    w.Command4.click();
    settle();
    EXPECT_TRUE(shown.empty());
}

// A clock that refuses real-time priority, with its own keying and window; the notice is built
// from the executable's path.
TEST_F(CwWindowTest, RefusedRealTimePriorityIsSaidOnceWhenKeyingFirstStarts) {
    testing::VirtualElementClock refusing;
    refusing.realTimeGranted = false;
    WindowKeying refused{ports, refusing};
    MainWindowLink link{[] {}, [this](const std::string& text, bool alarm) { shown.push_back({text, alarm}); }, [] {}};
    CWFrm w(state, fx.services, {ports, refusing, fx.winKeyer}, refused, link, nullptr);
    w.Option1.click();
    w.Text10.setText(QStringLiteral("1"));
    w.Text9.setText(QStringLiteral("EE"));
    EXPECT_TRUE(shown.empty()) << "nothing is said before anything is keyed";
    for (int message = 0; message < 2; ++message) {
        w.Command4.click();
        // The same wait as settle, on the refused session.
        for (int wait = 0; wait < 5000 && !refused.session.waitUntilIdle(1); ++wait) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    const std::string notice = realTimeRefusedNotice(stdText(QCoreApplication::applicationFilePath()));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().first, notice);
    EXPECT_FALSE(shown.front().second);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::pair{notice, false}), 1) << "said once";
    // The first message keeps it on the message line instead of the text being keyed; the next
    // one shows its text again.
    std::vector<std::string> texts;
    for (const auto& [text, alarm] : shown) texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{notice, "E", "", ""})) << "the second message's E E";
}

// ! keys nothing and commits through the link once when a call is set; with the call cleared the
// same message commits nothing.
TEST_F(CwWindowTest, AnExclamationMarkCommitsWhenThereIsACall) {
    CWFrm& w = window();
    keyOnRts();
    w.Text9.setText(QStringLiteral("TU !"));
    w.Command4.click();
    EXPECT_EQ(keyed(), "TU");
    EXPECT_EQ(commits, 1);
    state.entry.MacroCall.clear();
    w.Command4.click();
    settle();
    EXPECT_EQ(commits, 1);
}

// With no interface Test sends nothing.
TEST_F(CwWindowTest, NoInterfaceKeysNothingAndWinKeyKeysNoLine) {
    CWFrm& w = window();
    w.Text9.setText(QStringLiteral("TEST"));
    w.Text10.setText(QStringLiteral("1"));
    w.Command4.click();
    EXPECT_FALSE(w.sending());
    // With WinKey the text goes to the keyer, whose fake holds it; no line is written and the
    // virtual clock does not move.
    w.Option5.click();
    w.Command4.click();
    // Waits in real time, since sending through the keyer is not driven by the virtual clock.
    for (int wait = 0; wait < 1000 && w.sending(); ++wait) QTest::qWait(1);
    EXPECT_FALSE(w.sending());
    EXPECT_TRUE(recorded.events().empty());
    EXPECT_EQ(clock.nowNs(), 0);
    EXPECT_EQ(fx.winKeyer.held, "TEST");
}

TEST_F(CwWindowTest, CodePracticeOpensModallyAndLeavesNothingToKey) {
    CWFrm& w = window();
    bool practice = false;
    // Inside the modal practice window, the session is switched to WinKey and given text that
    // nothing will take.
    testing::whenModalOpens([&](QWidget& modal) {
        practice = dynamic_cast<frmCodePractice*>(&modal) != nullptr;
        keying.session.useInterface({CwInterfaceKind::WinKey, {}, 0});  // nothing takes what waits
        keying.session.append("LEFT OVER");
        modal.close();
    });
    w.Command7.click();
    EXPECT_TRUE(practice);
    // Once practice closes, nothing is left waiting in the session.
    EXPECT_TRUE(keying.session.waitingText().empty());
}

}  // namespace
}  // namespace topband
