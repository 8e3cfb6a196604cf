// The WinKeyer window through its widgets, with the CW window that makes it: opening the keyer
// and the settings it is sent, the feed with the keyer's flow control, the fields, WK.txt, and a
// keyer that goes away mid-message. The keyer is a recording one whose buffer the test drains.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "cw/cw_messages.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/case_printing.h"
#include "tests/support/modal.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_text.h"
#include "window/key_codes.h"

namespace topband {
namespace {

using Calls = std::vector<std::string>;

// Fixture for the WinKeyer window tests: the temporary folder serves as both the working and the
// data folder, so WK.txt written with work.write is the one the window loads and the one Done
// saves; the own call W1XYZ is what the Test button sends after VVV TEST DE.
class WinKeyWindowTest : public ::testing::Test {
protected:
    WinKeyWindowTest() {
        state.folders.WorkingFolder = work.path();
        state.folders.DataFolder = work.path();
        state.prefs.OwnCall = "W1XYZ";
        fx.screen.setPixels(1920, 1080);
        // Port 3 is mapped to this device, so a WK.txt naming port 3 opens "/dev/ttyUSB7"; without
        // WK.txt the port is 0, and the recording keyer is sent an open with an empty device
        // ("open ").
        fx.settings.setValue("ComPort3", "/dev/ttyUSB7");
    }

    // The CW window with "WinKey" chosen at `speed`, which makes the WinKeyer window.
    CWFrm& cw(const char* speed = "20") {
        // Built on first use, so a test can write WK.txt or set up the recording keyer beforehand;
        // the WinKeyer window reads WK.txt when this CW window creates it.
        if (!cw_) {
            // Only the middle callback does anything here: it records each message the CW side
            // would put on the main window, with its alarm flag, for the lost-keyer test to check.
            MainWindowLink link{[] {},
                                [this](const std::string& text, bool alarm) {
                                    shown.push_back({text, alarm});
                                },
                                [] {}};
            cw_ = std::make_unique<CWFrm>(state, fx.services, fx.keying, windowKeying, link, nullptr);
            cw_->Text11.setText(QString::fromLatin1(speed));
            cw_->Text1.setText(QStringLiteral("CQ TEST"));
            cw_->Option5.setChecked(true);
        }
        return *cw_;
    }
    frmWinKey& wk() { return cw().winKey(); }
    // Text waiting in the keying session for the keyer's feed.
    void waitingForTheKeyer(const std::string& text) {
        cw();
        windowKeying.session.append(text);
    }
    std::string waiting() const { return windowKeying.session.waitingText(); }
    // Runs the feed until it ends, the keyer keying `perTick` characters at each look.
    void feedToTheEnd(std::size_t perTick = 1000) {
        // At most 10000 ticks of 2 ms each; a perTick of 0 keys nothing, so everything fed stays
        // in keyer.held, and the feed must end without the keyer making room.
        for (int tick = 0; tick < 10000 && wk().feeding(); ++tick) {
            QTest::qWait(2);
            keyer.key(perTick);
        }
        ASSERT_FALSE(wk().feeding());
    }
    // Builds the expected feed in the same "text X," form that fedChars produces, one entry per
    // character.
    static std::string charsOf(const std::string& text) {
        std::string calls;
        for (const char c : text) calls += "text " + std::string(1, c) + ",";
        return calls;
    }
    // Keeps only the calls that start with "text " (rfind at position 0 is a prefix test), so
    // opening and settings commands don't count as fed characters.
    std::string fedChars() const {
        std::string calls;
        for (const std::string& call : keyer.calls)
            if (call.rfind("text ", 0) == 0) calls += call + ",";
        return calls;
    }

    testing::TempFolder work;
    testing::FakeServices fx;
    // The fake's recording keyer: tests set fullAt, openResult and lose() on it, drain it with
    // key(), and read calls, held and keyed.
    testing::RecordingWinKeyer& keyer = fx.winKeyer;
    AppState state;
    std::vector<std::pair<std::string, bool>> shown;
    WindowKeying windowKeying{fx.keyPorts, fx.elementClock};

private:
    // Declared last, so it is destroyed first, before windowKeying, the fakes and the folder it
    // was built on.
    std::unique_ptr<CWFrm> cw_;
};

// Port 3, speed 24, weight 55, lead-in 2, tail 4, ratio 60, pin config 5 (PTT) and mode 32
// (Ultimatic), each on its own CRLF line with the text fields quoted.
const std::string kWkFile = "3\r\n\"24\"\r\n\"55\"\r\n\"2\"\r\n\"4\"\r\n\"60\"\r\n5\r\n32\r\n";

TEST_F(WinKeyWindowTest, LoadsWkTxtWithTheCwWindowsSpeedAndOpensNothing) {
    work.write("WK.txt", kWkFile);
    frmWinKey& w = wk();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" WinKey Setup"));
    EXPECT_EQ(textOf(w.txtWKComPort), "3");
    EXPECT_EQ(textOf(w.txtWKWPM), "20");  // the CW window's, not the stored 24
    EXPECT_EQ(textOf(w.txtWeight), "55");
    EXPECT_EQ(textOf(w.txtLeadIn), "2");
    EXPECT_EQ(textOf(w.txtTail), "4");
    EXPECT_EQ(textOf(w.txtRatio), "60");
    EXPECT_TRUE(w.optPTT.isChecked());
    EXPECT_TRUE(w.optUltimatic.isChecked());
    EXPECT_EQ(textOf(w.lblOpenStatus), "Closed");
    EXPECT_TRUE(keyer.calls.empty());
}

TEST_F(WinKeyWindowTest, ASixLineWkTxtKeepsToneAndIambicB) {
    work.write("WK.txt", "3\r\n\"24\"\r\n\"55\"\r\n\"2\"\r\n\"4\"\r\n\"60\"\r\n");
    frmWinKey& w = wk();
    EXPECT_TRUE(w.optTone.isChecked());
    EXPECT_TRUE(w.optIambicB.isChecked());
    EXPECT_EQ(w.WinKeyPinConfig, kPinTone);
    EXPECT_EQ(w.WinKeyMode, kModeIambicB);
    EXPECT_EQ(textOf(w.txtWeight), "55");
}

// The expected order on opening is the open, then speed, weight, lead-in and tail together, ratio,
// pin config and mode; only after that is each character of Text1 fed.
TEST_F(WinKeyWindowTest, F1OpensTheKeyerSendsTheSettingsInOrderThenFeedsTheMessage) {
    work.write("WK.txt", kWkFile);
    cw().FKeyCW(kKeyF1);
    feedToTheEnd();
    const Calls opening{"open /dev/ttyUSB7", "wpm 20", "weight 55", "leadtail 2 4", "ratio 60", "pincfg 5", "mode 32"};
    const Calls commands = keyer.commands();
    ASSERT_GE(commands.size(), opening.size());
    // Only the first seven commands are compared; what follows them is checked through fedChars.
    EXPECT_EQ(Calls(commands.begin(), commands.begin() + 7), opening);
    EXPECT_EQ(fedChars(), charsOf("CQ TEST"));
    EXPECT_EQ(keyer.keyed, "CQ TEST");
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Success!");
    // 31 is the version the recording keyer answers on open; WinKeyOpen holds the same number.
    EXPECT_EQ(textOf(wk().lblVersion), "Version # 31");
    EXPECT_TRUE(fx.ui.messages.empty());
    EXPECT_TRUE(waiting().empty());
    EXPECT_FALSE(cw().sending());
}

TEST_F(WinKeyWindowTest, AlreadyOpenSaysSoAndSendsNothingAgain) {
    wk().cmdOpenWinkey_Click();
    keyer.calls.clear();
    wk().cmdOpenWinkey.click();
    // The second press still makes one open call, which reports the keyer already open; none of
    // the settings is sent again.
    EXPECT_EQ(keyer.calls, Calls{"open "});
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Already Open");
    EXPECT_EQ(wk().WinKeyOpen, 31);
    EXPECT_TRUE(fx.ui.messages.empty());
}

// An open that fails: its status text, the message box, and nothing fed.
struct FailedOpen {
    int code;
    const char* status;
    friend void PrintTo(const FailedOpen& c, std::ostream* os) { *os << c.code << " " << c.status; }
};

// Reuses the fixture and takes one failure code per instance from the list below.
class WinKeyFailedOpen : public WinKeyWindowTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(WinKeyFailedOpen, SaysWhyEmptiesTheBufferAndFeedsNothing) {
    work.write("WK.txt", kWkFile);
    // The recording keyer answers the open with this code; each code has its own status text,
    // while the message box and the emptied buffer are the same for all of them.
    keyer.openResult = GetParam().code;
    cw().FKeyCW(kKeyF1);
    EXPECT_EQ(textOf(wk().lblOpenStatus), GetParam().status);
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].title, "Unable to establish connection with Winkey.");
    EXPECT_EQ(fx.ui.messages[0].text,
              "Unable to establish connection with WinKey on com port 3.  Please check to make sure that you have "
              "specified the correct port and that the Winkey device is properly connected.");
    EXPECT_EQ(fedChars(), "");
    EXPECT_TRUE(waiting().empty());
    EXPECT_FALSE(wk().feeding());
    EXPECT_EQ(wk().WinKeyOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, WinKeyFailedOpen,
                         ::testing::Values(FailedOpen{kWkNoEchoResponse, "No Echo Response"},
                                           FailedOpen{kWkEchoMismatch, "Echo Mismatch"},
                                           FailedOpen{kWkNoOpenResponse, "No Open Response"},
                                           FailedOpen{kWkComOpenFailed, "Com Open Failed"}));

TEST_F(WinKeyWindowTest, ALongMessageWaitsWhileTheKeyerIsFullAndArrivesInOrder) {
    std::string message;
    for (int i = 0; message.size() < 200; ++i) message += "CQ TEST " + std::to_string(i) + " ";
    message.resize(200);
    // The keyer reports itself full at 12 held characters; the feed has to wait for room rather
    // than overrun it.
    keyer.fullAt = 12;
    waitingForTheKeyer(message);
    wk().WKTransmit();
    std::size_t mostHeld = 0;
    for (int tick = 0; tick < 20000 && wk().feeding(); ++tick) {
        QTest::qWait(1);
        mostHeld = std::max(mostHeld, keyer.held.size());
        // One character is keyed every third 1 ms tick, slower than the feed can send, so the
        // buffer reaches fullAt and the feed has to wait for room.
        if (tick % 3 == 0) keyer.key(1);  // the keyer keys slower than it is fed
    }
    ASSERT_FALSE(wk().feeding());
    // Once the feed is over, the rest of the buffer is keyed; the result must be the whole
    // 200-character message in order, and mostHeld shows the 12 was never passed.
    keyer.key(1000);
    EXPECT_EQ(keyer.keyed, message);
    EXPECT_LE(mostHeld, keyer.fullAt);
}

TEST_F(WinKeyWindowTest, AFunctionKeyClearsWhatTheKeyerStillHoldsBeforeItsMessage) {
    wk().cmdOpenWinkey_Click();
    keyer.fullAt = 1000;
    cw().Text2.setText(QStringLiteral("TU"));
    cw().FKeyCW(kKeyF1);
    // With nothing keyed, "CQ TEST" is still held when F2 is pressed, so F2's message must start
    // with a clearbuf command.
    feedToTheEnd(0);  // the keyer is still sending
    keyer.calls.clear();
    cw().FKeyCW(kKeyF1 + 1);
    feedToTheEnd(0);
    EXPECT_EQ(keyer.commands(), (Calls{"clearbuf", "text T", "text U"}));
    EXPECT_EQ(keyer.held, "TU");
}

TEST_F(WinKeyWindowTest, TheRepeatAddsItsCallAfterTheLastAndAKeyEndsBoth) {
    wk().cmdOpenWinkey_Click();
    cw().txtCWLoop.setText(QStringLiteral("5"));
    // The pause between repeats blocks until the test moves the clock by more than one second.
    fx.elementClock.holdWaitsLongerThanNs = 1'000'000'000;  // the pause waits for the test
    cw().FKeyCW(kKeyF1);
    feedToTheEnd(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.elementClock.holding(); }));
    keyer.calls.clear();
    fx.elementClock.advance(5'000'000'000);  // the pause counts from the hand-over to the keyer
    // "CQ TEST" has 7 characters, so more than 7 held means the second copy has started to arrive,
    // even if the feed has already finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wk().feeding() || keyer.held.size() > 7; }));
    feedToTheEnd(0);
    // The first copy was never keyed, so the second is appended behind it; the calls were cleared
    // before it, so fedChars shows only one copy.
    EXPECT_EQ(keyer.held, "CQ TESTCQ TEST");
    EXPECT_EQ(fedChars(), charsOf("CQ TEST"));
    keyer.calls.clear();
    cw().stopRepeat();
    EXPECT_EQ(keyer.commands(), Calls{"clearbuf"});
    EXPECT_FALSE(windowKeying.session.looping());
}

TEST_F(WinKeyWindowTest, AKeyerLostMidMessageEndsTheFeedClosesAndSaysSo) {
    wk().cmdOpenWinkey_Click();
    // Room for only 3 characters, so the feed is still waiting for room when the keyer is lost.
    keyer.fullAt = 3;
    waitingForTheKeyer("CQ CQ CQ DE W1XYZ");
    wk().WKTransmit();
    QTest::qWait(50);
    keyer.lose("it stopped answering");
    QTest::qWait(50);
    EXPECT_FALSE(wk().feeding());
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(wk().WinKeyOpen, 0);
    EXPECT_EQ(textOf(wk().lblOpenStatus), "WK Lost");
    ASSERT_EQ(shown.size(), 1u);
    // The lost keyer's reason is quoted inside the report, and the second element of the pair
    // marks it as an alarm.
    EXPECT_EQ(shown[0].first,
              "CW stopped, the WinKey was lost: it stopped answering.  It is opened again for the next message.");
    EXPECT_TRUE(shown[0].second);
    // The next message opens it again.
    keyer.calls.clear();
    cw().FKeyCW(kKeyF1);
    ASSERT_FALSE(keyer.calls.empty());
    EXPECT_EQ(keyer.calls[0], "open ");
}

TEST_F(WinKeyWindowTest, TheKeyerIsSentWhatTheEngineKeysAndBackspaceTakesBackAWholeProsign) {
    wk().cmdOpenWinkey_Click();
    // k is sent as K, - and = are each the merged prosign ESC B T, and % and ! are not sent at
    // all.
    waitingForTheKeyer("k1-%!=");
    wk().WKTransmit();
    feedToTheEnd(0);  // the keyer holds it all
    EXPECT_EQ(fedChars(),
              "text K,text 1,text \x1b"
              "BT,text \x1b"
              "BT,");
    keyer.calls.clear();
    wk().keyerBackspace();
    // A prosign took three bytes (the merge command and two letters), so one backspace takes back
    // all three.
    EXPECT_EQ(keyer.commands(), (Calls{"backspace", "backspace", "backspace"}));
    keyer.calls.clear();
    wk().keyerBackspace();
    wk().keyerBackspace();
    // The second prosign takes three backspaces and the 1 takes one, four in all over the two
    // presses.
    EXPECT_EQ(keyer.commands(), (Calls{"backspace", "backspace", "backspace", "backspace"}))
        << "the other prosign, then the 1";
}

TEST_F(WinKeyWindowTest, TestWithTextWaitingAppendsWithoutASecondFeed) {
    wk().cmdOpenWinkey_Click();
    // With room for one character, "A" is fed and "B" waits; Command3 must add its text behind "B"
    // rather than start a second feed.
    keyer.fullAt = 1;
    waitingForTheKeyer("AB");
    wk().WKTransmit();  // feeds "A" and then waits for room
    wk().Command3.click();
    EXPECT_EQ(waiting(), "BVVV TEST DE W1XYZ");
    feedToTheEnd();
    EXPECT_EQ(keyer.keyed, "ABVVV TEST DE W1XYZ");
    EXPECT_EQ(fedChars(), charsOf("ABVVV TEST DE W1XYZ"));
}

// Leaving a settings field: what it shows then and what the keyer is sent (the keyer's own
// layer brings a value it cannot take to the nearest it can).
struct LeftField {
    // Pointer to the member field being tested, so a single test body can cover every settings
    // field.
    QLineEdit frmWinKey::*field;
    const char* typed;
    const char* shown;
    Calls sent;
    friend void PrintTo(const LeftField& c, std::ostream* os) {
        *os << testing::quoted(c.typed) << " → " << testing::quoted(c.shown);
    }
};

class WinKeyFieldLeft : public WinKeyWindowTest, public ::testing::WithParamInterface<LeftField> {};

TEST_P(WinKeyFieldLeft, ShowsAndSends) {
    const LeftField& c = GetParam();
    frmWinKey& w = wk();
    // The window has to be shown and active, otherwise moving the focus to Text1 would not make
    // the field lose focus and its leave handling would not run.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit& field = w.*c.field;
    field.setFocus();
    field.setText(QString::fromLatin1(c.typed));
    w.Text1.setFocus();
    EXPECT_EQ(textOf(field), c.shown);
    EXPECT_EQ(keyer.commands(), c.sent);
}

// An empty ratio becomes 50 and an empty speed 18, and both are sent; ratio 31 and speed 100 are
// shown but send nothing; the lead-in is sent together with the tail, whose empty value becomes 0;
// port 300 is kept as typed and sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, WinKeyFieldLeft,
    ::testing::Values(
        LeftField{&frmWinKey::txtRatio, "32", "32", {"ratio 32"}}, LeftField{&frmWinKey::txtRatio, "31", "31", {}},
        LeftField{&frmWinKey::txtRatio, "", "50", {"ratio 50"}},
        LeftField{&frmWinKey::txtWKWPM, "99", "99", {"wpm 99"}}, LeftField{&frmWinKey::txtWKWPM, "100", "100", {}},
        LeftField{&frmWinKey::txtWKWPM, "", "18", {"wpm 18"}}, LeftField{&frmWinKey::txtWeight, "0", "0", {"weight 0"}},
        LeftField{&frmWinKey::txtLeadIn, "15", "15", {"leadtail 15 0"}},
        LeftField{&frmWinKey::txtTail, "", "0", {"leadtail 0 0"}},
        LeftField{&frmWinKey::txtWKComPort, "300", "300", {}}));

TEST_F(WinKeyWindowTest, TheFieldsTakeDigitsOnlyAndTypeAheadIsFed) {
    frmWinKey& w = wk();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtRatio.setFocus();
    w.txtRatio.clear();
    // Only the digits are kept: "4x5-" leaves "45".
    QTest::keyClicks(&w.txtRatio, QStringLiteral("4x5-"));
    EXPECT_EQ(textOf(w.txtRatio), "45");
    w.Text1.setFocus();
    // Characters typed in Text1 are fed without WKTransmit, and they appear in upper case.
    QTest::keyClicks(&w.Text1, QStringLiteral("cq"));
    feedToTheEnd();
    EXPECT_EQ(textOf(w.Text1), "CQ");
    EXPECT_EQ(fedChars(), charsOf("CQ"));
}

TEST_F(WinKeyWindowTest, TheOptionsResendTheSettingsOnlyToAnOpenKeyer) {
    // With the keyer closed, changing an option sends nothing.
    wk().optBug.setChecked(true);
    EXPECT_TRUE(keyer.calls.empty());
    wk().cmdOpenWinkey_Click();
    keyer.calls.clear();
    wk().optKey5Out3Off.setChecked(true);
    // Once the keyer is open, changing any option resends all six settings; pin config 8 comes
    // from the Key5 Out3 Off choice and mode 48 from the earlier Bug choice.
    EXPECT_EQ(keyer.commands(), (Calls{"wpm 20", "weight 50", "leadtail 0 0", "ratio 50", "pincfg 8", "mode 48"}));
}

TEST_F(WinKeyWindowTest, StopCloseAndDone) {
    wk().cmdOpenWinkey_Click();
    keyer.fullAt = 1;
    waitingForTheKeyer("CQ TEST");
    wk().WKTransmit();
    keyer.calls.clear();
    // Stop clears the keyer's buffer and empties the waiting text, so the feed left running ends
    // with nothing more to send.
    wk().cmdStop.click();
    EXPECT_EQ(keyer.commands(), Calls{"clearbuf"});
    EXPECT_TRUE(waiting().empty());
    feedToTheEnd();

    wk().cmdCloseWinkey.click();
    EXPECT_EQ(textOf(wk().lblOpenStatus), "Closed");
    EXPECT_EQ(textOf(wk().lblVersion), "Version #");
    EXPECT_EQ(wk().WinKeyOpen, 0);

    wk().txtWeight.setText(QStringLiteral("60"));
    wk().optPTT.setChecked(true);
    wk().cmdDone.click();
    // Saved by Done: port 0, the CW window's speed 20, the weight 60 just typed, and pin config 5
    // from PTT.
    EXPECT_EQ(work.read("WK.txt"), "0\r\n\"20\"\r\n\"60\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n5\r\n0\r\n");
}

TEST_F(WinKeyWindowTest, ConfigureWinkeyShowsTheWindowModallyAndDoneSavesIt) {
    QString title;
    // Runs once the window has opened modally: it records the title and presses Return on Done,
    // which must save and close the window.
    testing::whenModalOpens([&title](QWidget& modal) {
        title = modal.windowTitle();
        auto& window = static_cast<frmWinKey&>(modal);
        window.cmdDone.setFocus();
        QTest::keyClick(&window.cmdDone, Qt::Key_Return);  // the keyboard's way to Done
    });
    cw().cmdConfWinkey.click();
    EXPECT_EQ(title, QStringLiteral(" WinKey Setup"));
    EXPECT_FALSE(wk().isVisible());
    // With no WK.txt loaded, the pin config saved is 6, the value the window starts with.
    EXPECT_EQ(work.read("WK.txt"), "0\r\n\"20\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n6\r\n0\r\n");
}

TEST_F(WinKeyWindowTest, TheCwSpeedReachesAnOpenKeyerOnlyFrom5To99) {
    wk().cmdOpenWinkey_Click();
    keyer.calls.clear();
    // Speeds 4 and 100 are outside 5 to 99 and send nothing to the open keyer; 5, 99 and 30 are
    // each sent.
    for (const char* speed : {"4", "5", "99", "100", "30"}) cw().Text11.setText(QString::fromLatin1(speed));
    EXPECT_EQ(keyer.commands(), (Calls{"wpm 5", "wpm 99", "wpm 30"}));
}

}  // namespace
}  // namespace topband
