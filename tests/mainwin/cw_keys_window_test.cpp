// The main window's keying keys, typed into the real main window with the CW window behind it,
// keying recording ports in virtual time: the function keys, Esc, the arrows, keyboard CW,
// closing, and the message list.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "core/letter_case.h"
#include "cw/cw_settings_file.h"
#include "cw/cw_strings_window.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "spots/packet_spot_window.h"
#include "spots/band_map_window.h"
#include "tests/cw/keying_probe.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/held_key.h"

namespace topband {
namespace {

using testing::holdAsX;
using testing::KeyPortEvent;
using Kind = KeyPortEvent::Kind;

// The messages of these tests, keyed with RTS on port 1 at 20 WPM.
CwSettings keyingSettings() {
    CwSettings s;
    s.messages = {"CQ TEST", "TU $ 5NN", "TU !", "UR *", "TEST", "", "", "", "VVV", "QRL?", "AGN"};
    s.port = "1";
    s.speed = "20";
    s.interface = 1;
    return s;
}

class CwKeysTest : public ::testing::Test {
protected:
    CwKeysTest() {
        fx.screen.setPixels(1920, 1080);
        form.endProgram = [](int) {};
    }

    // Starts on the installed prefix table and an empty log with `cw` as CW.txt, the window
    // shown and active, the focus in the call field.
    void openWith(const CwSettings& cw = keyingSettings()) {
        work.write("arrlpre2.txt", testing::installedDataFile("arrlpre2.txt"));
        work.write("160pref.txt", testing::kPrefs);
        work.write("Log.txt", "");
        work.write("CW.txt", *formatCwSettings(cw));
        fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
        testing::whenModalOpens([](QWidget& modal) { modal.close(); });  // the station window
        ASSERT_TRUE(form.Form_Load());
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.txtCall->setFocus();
    }
    // Types into whichever control has the focus, as a keyboard does.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    }
    // Lets the keying session finish what it was given, handling its events.
    void settle() const {
        for (int wait = 0; wait < 5000 && cw().sending(); ++wait) QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    // Waits up to five seconds for `condition`, handling events.
    static bool waitFor(const std::function<bool()>& condition) {
        for (int wait = 0; wait < 5000 && !condition(); ++wait) QTest::qWait(1);
        return condition();
    }
    std::string keyedSoFar() const { return testing::keyedText(recorded.events(), Kind::Rts, 20); }
    std::string keyed() const {
        settle();
        return keyedSoFar();
    }
    CWFrm& cw() const { return *form.cwWindow(); }
    int logLines() const {
        const std::string log = work.read("Log.txt");
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

    testing::TempFolder work;
    testing::FakeServices fx;
    testing::VirtualElementClock clock;
    testing::RecordingKeyPorts recorded{clock};
    testing::PausingKeyPorts ports{recorded};
    AppState state = testing::stateIn(work);
    Form1 form{state, fx.services, {ports, clock, fx.winKeyer}};
};

TEST_F(CwKeysTest, StartUpFillsTheHiddenCwWindowFromCwTxt) {
    CwSettings file = keyingSettings();
    file.messages[8] = "";  // an empty F9 message is the test message
    file.repeatPause = "5";
    openWith(file);
    ASSERT_NE(form.cwWindow(), nullptr);
    EXPECT_FALSE(cw().isVisible());
    EXPECT_EQ(textOf(cw().Text2), "TU $ 5NN");
    EXPECT_EQ(textOf(cw().Text9), "VVV DE ");
    EXPECT_EQ(textOf(cw().Text12), "QRL?");
    EXPECT_EQ(textOf(cw().Text11), "20");
    EXPECT_TRUE(cw().Option1.isChecked());
    EXPECT_EQ(state.cw.CWInterface, 1);
    EXPECT_EQ(textOf(cw().txtCWLoop), "5");
    EXPECT_TRUE(form.mnuCW->isEnabled());
}

TEST_F(CwKeysTest, ADamagedCwTxtKeepsTheRestAtTheWindowsOwnValues) {
    openWith();
    // Cut inside the F11 message: the interface after it was never read.
    const std::string whole = *formatCwSettings(keyingSettings());
    work.write("CW.txt", whole.substr(0, whole.find("\"AGN")) + "\"AG");
    form.LoadCWSettings();
    EXPECT_EQ(textOf(cw().Text2), "TU $ 5NN");
    EXPECT_EQ(textOf(cw().Text11), "20");
    EXPECT_EQ(textOf(cw().Text13), "");
    EXPECT_EQ(state.cw.CWInterface, 0);
    EXPECT_TRUE(cw().Option4.isChecked());
    // The new window hears the keying: its "!" logs the contact.
    cw().Option1.click();
    cw().Text10.setText(QStringLiteral("1"));
    type("k1abc599ct599");
    form.txtCall->setFocus();
    press(Qt::Key_F3);
    EXPECT_EQ(keyed(), "TU");
    EXPECT_EQ(logLines(), 1);
}

TEST_F(CwKeysTest, AFunctionKeySendsItsMessageWithTheCallAndReport) {
    const struct {
        Qt::Key key;
        const char* call;  // typed into the call field
        const char* report;
        const char* sent;
    } cases[] = {
        {Qt::Key_F2, "k1abc", "", "TU K1ABC 5NN"},
        {Qt::Key_F4, "k1abc", "599", "UR 5NN"},
        {Qt::Key_F4, "w1aw", "579", "UR 579"},
        {Qt::Key_F10, "", "", "QRL?"},
        {Qt::Key_F11, "", "", "AGN"},
    };
    openWith();
    for (const auto& c : cases) {
        form.cmdClear_Click();
        type(c.call);
        form.txtRSTS->setText(QString::fromLatin1(c.report));
        form.txtCall->setFocus();
        const std::size_t before = recorded.events().size();
        press(c.key);
        settle();
        const std::vector<KeyPortEvent> all = recorded.events();
        EXPECT_EQ(testing::keyedText({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, Kind::Rts, 20),
                  c.sent);
        EXPECT_EQ(textOf(*form.txtCall), upperCased(c.call));  // the entry is left as it was
    }
    // F10 never opens the menu.
    EXPECT_EQ(form.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(CwKeysTest, ACallHoldingAWildcardIsSentAsItStands) {
    openWith();
    state.entry.MacroCall = "K1$B";  // the call field itself takes no "$"
    press(Qt::Key_F2);
    EXPECT_EQ(keyed(), "TU K1B 5NN");  // "$" keys nothing; nothing was put in twice
}

TEST_F(CwKeysTest, TheF1MessageRepeatsAfterItsPauseUntilAKey) {
    CwSettings file = keyingSettings();
    file.repeatPause = "5";
    openWith(file);
    clock.holdWaitsLongerThanNs = 1'000'000'000;  // the pause waits for the test, the elements do not
    press(Qt::Key_F1);
    ASSERT_TRUE(waitFor([&] { return clock.holding(); }));
    EXPECT_EQ(keyedSoFar(), "CQ TEST");
    for (const char* sent : {"CQ TEST CQ TEST", "CQ TEST CQ TEST CQ TEST"}) {
        clock.advance(5'000'000'000);  // the pause
        ASSERT_TRUE(waitFor([&] { return clock.holding() && keyedSoFar() == sent; })) << keyedSoFar();
    }
    EXPECT_TRUE(cw().sending()) << "the pause is part of the loop";
    type("k");  // any key ends the calling loop, and goes on into the field
    settle();
    EXPECT_FALSE(cw().sending());
    EXPECT_EQ(textOf(*form.txtCall), "K");

    // With no pause F1 is sent once.
    clock.advance(1'000'000'000);
    cw().txtCWLoop.setText(QStringLiteral("0"));
    press(Qt::Key_F1);
    EXPECT_EQ(keyed(), "CQ TEST CQ TEST CQ TEST CQ TEST");
    EXPECT_FALSE(cw().sending());
}

TEST_F(CwKeysTest, HoldingAFunctionKeySendsItsMessageOnce) {
    openWith();
    QWidget* field = QApplication::focusWidget();
    for (int i = 0; i < 5; ++i) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(field, &held);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(field, &release);
    EXPECT_EQ(keyed(), "TEST");
}

TEST_F(CwKeysTest, AFunctionKeyHeldAsXRepeatsItSendsItsMessageOnceAndAgainWhenPressedAgain) {
    openWith();
    type("k1abc");
    holdAsX(Qt::Key_F2, 10'000, 34);  // two seconds
    EXPECT_EQ(keyed(), "TU K1ABC 5NN");
    const std::size_t before = recorded.events().size();
    holdAsX(Qt::Key_F2, 13'000, 0);
    settle();
    const std::vector<KeyPortEvent> all = recorded.events();
    EXPECT_EQ(testing::keyedText({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, Kind::Rts, 20),
              "TU K1ABC 5NN");
}

TEST_F(CwKeysTest, AnArrowHeldAsXRepeatsItStepsTheSpeedAtMostTenTimesASecond) {
    openWith();
    // The press and 25 repeats over one second after the delay: the press and every third
    // repeat step.
    holdAsX(Qt::Key_Up, 10'000, 25);
    EXPECT_EQ(textOf(cw().Text11), "30");
    EXPECT_EQ(textOf(*form.lblDialog), "30 WPM");
    holdAsX(Qt::Key_Down, 12'000, 2);
    EXPECT_EQ(textOf(cw().Text11), "28");
    EXPECT_TRUE(recorded.events().empty());  // nothing was keyed
}

TEST_F(CwKeysTest, AFunctionKeyHeldInTheMessageListSendsItsMessageOnce) {
    openWith();
    press(Qt::Key_W, Qt::ControlModifier);
    frmCWStrings& list = *form.messageList();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.Command1.setFocus();
    holdAsX(Qt::Key_F5, 10'000, 10);
    EXPECT_EQ(keyed(), "TEST");
}

TEST_F(CwKeysTest, EscWhileSendingStopsAfterTheCharacterAndKeepsTheEntry) {
    openWith();
    type("k1abc");
    ports.pauseAtKeyDown(2, [] { press(Qt::Key_Escape); });  // in the U of "TU K1ABC 5NN"
    press(Qt::Key_F2);
    EXPECT_EQ(keyed(), "TU");
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    EXPECT_FALSE(cw().sending());
    // Idle, Esc clears the entry, from any field.
    form.txtSec->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(textOf(*form.txtCall), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
}

TEST_F(CwKeysTest, AnExclamationMarkLogsTheContactWhenItIsReached) {
    openWith();
    type("k1abc599ct599");
    int loggedDuringTu = -1;
    ports.pauseAtKeyDown(2, [&] { loggedDuringTu = logLines(); });
    form.txtCall->setFocus();
    press(Qt::Key_F3);
    EXPECT_EQ(keyed(), "TU");
    EXPECT_EQ(loggedDuringTu, 0);
    EXPECT_EQ(logLines(), 1);
    EXPECT_NE(work.read("Log.txt").find("\"K1ABC\""), std::string::npos);
    EXPECT_EQ(textOf(*form.txtCall), "");
}

TEST_F(CwKeysTest, ClosingWhileSendingEndsTheMessageAtOnceWithTheLineUp) {
    openWith();
    bool closedWhileSending = false;
    std::size_t writesAtClose = 0;
    ports.pauseAtKeyDown(5, [&] {  // the first dash of the Q is going down
        closedWhileSending = form.close();
        writesAtClose = recorded.eventsOf(Kind::Rts).size();
    });
    press(Qt::Key_F1);
    settle();
    EXPECT_TRUE(closedWhileSending);
    const std::vector<KeyPortEvent> rts = recorded.eventsOf(Kind::Rts);
    ASSERT_EQ(rts.size(), writesAtClose + 2) << "that key-down, then at once the key-up, and nothing more";
    EXPECT_EQ(rts.back().value, 0);
    EXPECT_EQ(rts.back().atNs, rts[rts.size() - 2].atNs);
}

TEST_F(CwKeysTest, KeyboardCwKeysWhatIsTypedAndBackspaceTakesBackWhatWaits) {
    openWith();
    press(Qt::Key_F12);
    EXPECT_TRUE(state.cw.KeyboardCW);
    EXPECT_EQ(textOf(*form.lblDialog), "Keyboard CW mode is ON!  Press F12 to exit keyboard CW mode.");
    EXPECT_TRUE(form.lblDialog->styleSheet().contains(QStringLiteral("#FFFFC0")));
    // While the T is keyed, "ex" is typed and the x taken back.
    ports.pauseAtKeyDown(1, [] {
        type("ex");
        press(Qt::Key_Backspace);
    });
    type("t");
    settle();
    type("s");
    EXPECT_EQ(keyed(), "TES");
    EXPECT_EQ(textOf(*form.txtCall), "");
    press(Qt::Key_F12);
    EXPECT_FALSE(state.cw.KeyboardCW);
    EXPECT_EQ(textOf(*form.lblDialog), "");
    EXPECT_TRUE(form.lblDialog->styleSheet().contains(QStringLiteral("#00C0C0")));
    type("w1aw");
    EXPECT_EQ(textOf(*form.txtCall), "W1AW");
}

TEST_F(CwKeysTest, OpeningThePortKeepsBothLinesLowUntilTheFirstElement) {
    openWith();
    press(Qt::Key_F9);
    settle();
    const std::vector<KeyPortEvent> events = recorded.events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Opened);
    EXPECT_EQ(events[0].device, "/dev/ttyS0");
    const std::vector<std::pair<Kind, int>> opening = {{events[1].kind, events[1].value},
                                                       {events[2].kind, events[2].value}};
    EXPECT_EQ(opening, (std::vector<std::pair<Kind, int>>{{Kind::Dtr, 0}, {Kind::Rts, 0}}));
    // Nothing high before the first element of V, DTR never, and RTS up at the end.
    std::size_t firstHigh = 0;
    while (firstHigh < events.size() && events[firstHigh].value == 0) ++firstHigh;
    ASSERT_LT(firstHigh, events.size());
    EXPECT_EQ(events[firstHigh].kind, Kind::Rts);
    for (const KeyPortEvent& e : recorded.eventsOf(Kind::Dtr)) EXPECT_EQ(e.value, 0);
    EXPECT_EQ(recorded.eventsOf(Kind::Rts).back().value, 0);
    EXPECT_EQ(keyed(), "VVV");
}

TEST_F(CwKeysTest, APortThatFailsMidMessageStopsBeepsOnceAndSaysSo) {
    CwSettings file = keyingSettings();
    file.repeatPause = "5";
    openWith(file);
    recorded.writesBeforeFailure = 4;  // C down and up, its second dash down and up
    recorded.writeError = "/dev/ttyS0: Input/output error";
    press(Qt::Key_F1);
    settle();
    EXPECT_EQ(fx.ui.beeps, 1);
    EXPECT_TRUE(textOf(*form.lblDialog).find("/dev/ttyS0: Input/output error") != std::string::npos)
        << textOf(*form.lblDialog);
    EXPECT_FALSE(cw().sending()) << "the loop ends too";
    EXPECT_EQ(recorded.eventsOf(Kind::Closed).size(), 1u);
    // The next message opens the port again.
    recorded.writesBeforeFailure = -1;
    press(Qt::Key_F5);
    settle();
    EXPECT_EQ(recorded.eventsOf(Kind::Opened).size(), 2u);
}

TEST_F(CwKeysTest, TheArrowsChangeTheSpeedAndSayIt) {
    openWith();
    press(Qt::Key_Up);
    EXPECT_EQ(textOf(cw().Text11), "21");
    EXPECT_EQ(textOf(*form.lblDialog), "21 WPM");
    cw().Text11.setText(QStringLiteral("6"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(textOf(cw().Text11), "5");
    EXPECT_EQ(textOf(*form.lblDialog), "5 WPM");
    cw().Text11.setText(QStringLiteral("99"));
    press(Qt::Key_Up);
    EXPECT_EQ(textOf(cw().Text11), "99");
}

// With "WinKey" chosen the keys go to the keyer: a recording one, which keys nothing unless told.
CwSettings winKeySettings() {
    CwSettings s = keyingSettings();
    s.interface = static_cast<std::uint8_t>(CwInterfaceKind::WinKey);
    return s;
}

TEST_F(CwKeysTest, WithTheWinKeyF2FeedsTheKeyerAndEscClearsItWhileItSends) {
    openWith(winKeySettings());
    testing::RecordingWinKeyer& keyer = fx.winKeyer;
    type("k1abc");
    press(Qt::Key_F2);
    settle();
    EXPECT_EQ(keyer.held, "TU K1ABC 5NN");
    keyer.calls.clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(keyer.commands(), std::vector<std::string>{"clearbuf"});
    EXPECT_EQ(keyer.held, "");
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");  // the entry stays
    // The keyer idle, Esc clears the entry.
    press(Qt::Key_Escape);
    EXPECT_EQ(textOf(*form.txtCall), "");
}

TEST_F(CwKeysTest, WithTheWinKeyTheArrowsSetItsSpeedOnlyFrom5To99) {
    openWith(winKeySettings());
    press(Qt::Key_F1);  // opens the keyer
    settle();
    testing::RecordingWinKeyer& keyer = fx.winKeyer;
    keyer.calls.clear();
    cw().Text11.setText(QStringLiteral("6"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    cw().Text11.setText(QStringLiteral("98"));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(keyer.commands(), (std::vector<std::string>{"wpm 6", "wpm 5", "wpm 98", "wpm 99"}));
    EXPECT_EQ(textOf(*form.lblDialog), "99 WPM");
}

TEST_F(CwKeysTest, WithNoInterfaceTheKeysDoNothingAndTypingGoesOn) {
    CwSettings none = keyingSettings();
    none.interface = 0;
    openWith(none);
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) press(static_cast<Qt::Key>(key));
    press(Qt::Key_Up);
    type("k1abc");
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    EXPECT_FALSE(state.cw.KeyboardCW);
    EXPECT_TRUE(recorded.events().empty());
    EXPECT_EQ(textOf(cw().Text11), "20");
}

TEST_F(CwKeysTest, CtrlKeysShowTheCwWindowAndTheMessageList) {
    openWith();
    type("k1abc");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(cw().isVisible());
    cw().hide();
    QApplication::setActiveWindow(&form);
    form.txtCall->setFocus();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(cw().isVisible());
    cw().hide();
    QApplication::setActiveWindow(&form);
    form.txtCall->setFocus();
    press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_NE(form.messageList(), nullptr);
    frmCWStrings& list = *form.messageList();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("CW Strings"));
    EXPECT_EQ(textOf(*list.lblCWString[1]), "TU $ 5NN");
    EXPECT_EQ(textOf(*list.lblCWString[9]), "QRL?");
    EXPECT_EQ(textOf(*list.lblCWString[11]), "Keyboard");
    EXPECT_EQ(textOf(*list.Label1[11]), "F12");
    // Ctrl+B shows the band-map window and Ctrl+D the spotting window; the Ctrl keys of
    // windows to come do nothing, and none reaches the field.
    QApplication::setActiveWindow(&form);
    form.txtCall->setFocus();
    bool bandMapShown = false;
    testing::whenModalOpens([&](QWidget& modal) {
        bandMapShown = dynamic_cast<SpectrumMap*>(&modal) != nullptr;
        modal.close();
    });
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bandMapShown);
    QApplication::setActiveWindow(&form);
    form.txtCall->setFocus();
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(form.spottingWindow(), nullptr);
    EXPECT_TRUE(form.spottingWindow()->isVisible());
    form.spottingWindow()->hide();
    QApplication::setActiveWindow(&form);
    form.txtCall->setFocus();
    QString chartTitle;
    testing::whenModalOpens([&](QWidget& modal) {
        chartTitle = modal.windowTitle();
        modal.close();
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(chartTitle, QStringLiteral("Frequency Privileges"));
    QApplication::setActiveWindow(&form);
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
}

TEST_F(CwKeysTest, TheMessageListSendsOnAClickAndPassesKeysToTheMainWindow) {
    openWith();
    type("k1abc");
    press(Qt::Key_W, Qt::ControlModifier);
    frmCWStrings& list = *form.messageList();
    QTest::mouseClick(list.lblCWString[1], Qt::LeftButton);
    EXPECT_EQ(keyed(), "TU K1ABC 5NN");
    QTest::mouseClick(list.Label1[11], Qt::LeftButton);  // the keyboard row sends nothing
    EXPECT_FALSE(state.cw.KeyboardCW);
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.Command1.setFocus();
    const std::size_t before = recorded.events().size();
    press(Qt::Key_F10);
    settle();
    const std::vector<KeyPortEvent> all = recorded.events();
    EXPECT_EQ(testing::keyedText({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, Kind::Rts, 20),
              "QRL?");
    press(Qt::Key_Escape);
    EXPECT_EQ(textOf(*form.txtCall), "");
    list.Command1.click();
    EXPECT_TRUE(list.isMinimized());
}

TEST_F(CwKeysTest, TheMenuItemShowsTheCwWindowModallyAndDoneSavesIt) {
    openWith();
    testing::whenModalOpens([this](QWidget& modal) {
        EXPECT_EQ(&modal, &cw());
        cw().Text5.setText(QStringLiteral("QRZ?"));
        cw().Command1.click();
    });
    form.mnuCW->trigger();
    EXPECT_FALSE(cw().isVisible());
    CwSettings saved = keyingSettings();
    saved.messages[4] = "QRZ?";
    EXPECT_EQ(work.read("CW.txt"), formatCwSettings(saved));
    // Done with an interface chosen puts the message list in the taskbar.
    ASSERT_NE(form.messageList(), nullptr);
    EXPECT_TRUE(form.messageList()->isMinimized());
}

}  // namespace
}  // namespace topband
