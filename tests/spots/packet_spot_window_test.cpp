// The spotting window on the real main window: its settings file, the choices that enable its
// controls, a TNC on a pty, the packet engine (faked) and the keys of the send box.
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "spots/packet_spot_window.h"
#include "tests/fakes/fake_packet_engine.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/mainwin/operator_entry.h"
#include "tests/spots/cluster_server.h"
#include "tests/spots/fake_tnc.h"

namespace topband::testing {
namespace {

using namespace std::chrono_literals;

// A PackSpot.txt that chooses the TNC, with one value per CR LF line. The tests below find its
// 4800 baud and Option2 selected when the window opens, and its hex field 1B is the byte that Esc
// sends to the TNC.
const std::string kTncSettings =
    "\"4800\"\r\n\"E\"\r\n\"7\"\r\n\"2\"\r\n3\r\n\"N\"\r\n\"TNC\"\r\n0\r\n2\r\n0\r\n#TRUE#"
    "\r\n\"1B\"\r\n\"\"\r\n\"\"\r\n";
// A PackSpot.txt that chooses the AGW Packet Engine. When OptList is checked, Done writes it back
// unchanged except that #FALSE# becomes #TRUE#.
const std::string kEngineSettings =
    "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"AGW Packet Engine\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n"
    "\"\"\r\n\"\"\r\n";

class SpottingWindowTest : public MainWindowTest {
protected:
    SpottingWindowTest() {
        // The three factories come in the order serial port, TCP socket, packet engine. The serial
        // port and socket are real, while the engine factory copies the shared pointer, so every
        // fake engine it builds reads and writes the same EngineScript that the test reaches
        // through `engine`.
        form.setSpotDevices(
            {[] { return makeTermiosSerialPort(); }, [] { return makeQtTcpSocket(); },
             [script = script](const SettingsStore&) { return std::make_unique<FakePacketEngine>(script); }});
    }

    PacketSpotfrm& openSpotting(const std::string& settings = {}) {
        // The file has to exist before the window opens, because the window reads its choices on
        // opening. An empty argument writes no file, which is the state the first test checks.
        if (!settings.empty()) work.write("PackSpot.txt", settings);
        openOn("");
        form.mnuDXSpotting_Click();
        return *form.spottingWindow();
    }
    // Runs the poll timer's work now, as its tick would.
    void poll(PacketSpotfrm&) {
        // The test calls the session's poll directly instead of waiting for the timer.
        // processEvents then lets the queued UI updates land before the test asserts.
        form.spotSession().poll();
        QApplication::processEvents();
    }
    // The engine reports a station connected, with the frame its link-up brings.
    void connectStation(PacketSpotfrm& window, const std::string& call) {
        AgwFrame link;
        link.kind = 'c';
        link.callFrom = call;
        link.data = "*** CONNECTED With Station " + call + "\r";
        // The frame only queues in the script. The poll that follows delivers it, the same way a
        // real engine's frame arrives on a timer tick.
        engine.arriving.push_back(link);
        poll(window);
    }
    void typeInSendBox(PacketSpotfrm& window, const char* text) {
        // Key events go through the send box's own key handling, which setText would bypass.
        QTest::keyClicks(&window.txtSent, QString::fromLatin1(text));
    }

    // `script` is declared before `engine`, so the reference binds to an object that already
    // exists. Swapping the two declarations would leave `engine` dangling.
    std::shared_ptr<EngineScript> script = std::make_shared<EngineScript>();
    EngineScript& engine = *script;
};

TEST_F(SpottingWindowTest, WithoutASettingsFileNothingIsSelectedAndEveryChoiceIsDisabled) {
    PacketSpotfrm& window = openSpotting();
    EXPECT_EQ(window.List1.currentRow(), -1);
    // Each control's accessible name is printed so a failure names the control that stayed
    // enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{&window.txtTelnetHost, &window.txtSent, &window.fraBaud,
                                                            &window.Command1, &window.Frame2})
        EXPECT_FALSE(control->isEnabled()) << stdText(control->accessibleName());
    EXPECT_TRUE(window.cmdDone.isEnabled());
    EXPECT_FALSE(window.listening());
    EXPECT_TRUE(window.txtUnProcessed.toPlainText().isEmpty());
}

// On a 1366 x 768 screen the window takes at most 60% of the work area, and it is a window of its
// own that never stays above the main window; Esc, the TNC's command key, never closes it.
TEST_F(SpottingWindowTest, OpensAtANormalSizeAsAWindowOfItsOwn) {
    // Takes 30 pixels off the height, and the checks below treat 768 - 30 as the work area's
    // height.
    fx.screen.setPixels(1366, 768, 30);
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    EXPECT_LE(window.width(), 1366 * 6 / 10);
    // (768 - 30) * 6 / 10 is 442 in integer arithmetic, and the +1 allows for rounding up to 443.
    EXPECT_LE(window.height(), (768 - 30) * 6 / 10 + 1);  // rounded to whole pixels
    EXPECT_GE(window.width(), 500) << "too small to read";
    // The centre may be up to 20 pixels from 683, the middle of a 1366-pixel screen.
    EXPECT_NEAR(window.x() + window.width() / 2, 1366 / 2, 20) << "centred";
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window.txtSent, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
}

// Esc in any field stays the TNC's key; Alt+D (Done) closes the window from every field, and says
// so to a screen reader.
TEST_F(SpottingWindowTest, AltDClosesTheWindowFromEveryFieldWhereEscDoesNot) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    EXPECT_TRUE(window.cmdDone.accessibleDescription().contains(QStringLiteral("Alt+D")));
    EXPECT_TRUE(window.accessibleDescription().contains(QStringLiteral("Alt+D")));
    std::vector<QWidget*> fields;
    // Collects each enabled field that Tab can reach and that is visible within the window. At
    // least four are required so the loop below proves something.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (widget->focusPolicy() & Qt::TabFocus && widget->isEnabled() && widget->isVisibleTo(&window))
            fields.push_back(widget);
    ASSERT_GE(fields.size(), 4u);
    for (QWidget* field : fields) {
        // Each pass shows and activates the window again, because the previous Alt+D hid it.
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << stdText(field->accessibleName());
        QTest::keyClick(field, Qt::Key_D, Qt::AltModifier);
        // A mnemonic clicks its button after the button has shown itself pressed.
        QTRY_VERIFY2(!window.isVisible(), qPrintable(field->accessibleName()));
    }
}

TEST_F(SpottingWindowTest, ChoosingTncResetsTheSerialOptionsWhateverWasStored) {
    // The port path can never open. The queued Yes answers the one question the window may ask on
    // the way.
    fx.settings.values["ComPort3"] = "/dev/null-topband-test";  // never a real port
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    PacketSpotfrm& window = openSpotting(kTncSettings);
    window.List1.setCurrentRow(2);  // Telnet closes the TNC
    // Every serial choice is expected back at 9600, N, 8, 1 with Option3 and hex 03, even though
    // the stored file says 4800, E, 7, 2 with 1B.
    window.List1.setCurrentRow(1);
    EXPECT_TRUE(window.optBaud96.isChecked());
    EXPECT_TRUE(window.optParityNone.isChecked());
    EXPECT_TRUE(window.optData8.isChecked());
    EXPECT_TRUE(window.optStop1.isChecked());
    EXPECT_TRUE(window.Option3.isChecked());
    EXPECT_EQ(window.txtHex.text(), QStringLiteral("03"));
    EXPECT_EQ(window.Label6.text(), QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    EXPECT_TRUE(window.fraPort.isEnabled());
}

TEST_F(SpottingWindowTest, DoneWritesTheSettingsFileAndSwitchesTheSpotAreaOn) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.OptList.setChecked(true);
    window.cmdDone_Click();
    // The file written is kEngineSettings with only #FALSE# turned to #TRUE#, which follows from
    // the OptList check above.
    EXPECT_EQ(work.read("PackSpot.txt"),
              "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"AGW Packet Engine\"\r\n0\r\n3\r\n0\r\n#TRUE#\r\n"
              "\"03\"\r\n\"\"\r\n\"\"\r\n");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(form.txtDX->isVisible());
}

TEST_F(SpottingWindowTest, AStoredTncIsOpenedAtOnceAndItsLinesBecomeSpots) {
    // The pty exists before the window opens, so the stored port named in ComPort3 can be opened
    // at once.
    FakeTnc tnc;
    fx.settings.values["ComPort3"] = tnc.device();
    PacketSpotfrm& window = openSpotting(kTncSettings);
    ASSERT_TRUE(window.listening());
    EXPECT_TRUE(window.optBaud48.isChecked());
    EXPECT_TRUE(window.Option2.isChecked());
    // A line split across two polls, then the same line again within the display's last 800
    // characters, then one with LF only.
    const std::string spot = "DX de K1TTT:      1825.0  N1NEW        CW                             2201Z\r\n";
    // After 30 bytes the first poll holds only part of a line and must not make a spot from it.
    tnc.send(spot.substr(0, 30));
    poll(window);
    tnc.send(spot.substr(30));
    poll(window);
    tnc.send(spot + "DX de W3LPL:      1831.5  VE3XYZ       CW                             2202Z\n");
    poll(window);
    // Two rows, not three: the repeated N1NEW line is dropped, and the newest spot sits in row 0.
    ASSERT_EQ(form.txtDX->spotModel().rowCount(), 2);
    EXPECT_EQ(form.txtDX->spotModel().index(0, 0).data().toString(), QStringLiteral("VE3XYZ"));
    EXPECT_EQ(form.txtDX->spotModel().index(1, 0).data().toString(), QStringLiteral("N1NEW"));
    // The spot model shows MHz, so 1825.0 kHz becomes 1.825.
    EXPECT_EQ(form.txtDX->spotModel().index(1, 1).data().toString(), QStringLiteral("1.825"));
    // find and rfind agree only when N1NEW occurs once or not at all, so the repeated line never
    // reaches the traffic display twice.
    EXPECT_EQ(window.trafficText().find("N1NEW"), window.trafficText().rfind("N1NEW"));
}

TEST_F(SpottingWindowTest, EscSendsTheTncCommandCharacterAndEnterSendsTheLineWithCr) {
    FakeTnc tnc;
    fx.settings.values["ComPort3"] = tnc.device();
    PacketSpotfrm& window = openSpotting(kTncSettings);
    window.show();
    // chkDX is checked first so the test can see that Esc clears it.
    window.chkDX.setChecked(true);
    QTest::keyClick(&window.txtSent, Qt::Key_Escape);
    // Esc sends the single byte 1B from the hex field of kTncSettings.
    EXPECT_EQ(tnc.received(), "\x1B");
    EXPECT_FALSE(window.chkDX.isChecked());
    typeInSendBox(window, "CONNECT W1AW");
    QTest::keyClick(&window.txtSent, Qt::Key_Return);
    // Enter sends the typed text with a CR appended, then empties the box.
    EXPECT_EQ(tnc.received(), "CONNECT W1AW\r");
    EXPECT_TRUE(window.txtSent.text().isEmpty());
}

TEST_F(SpottingWindowTest, ChangingASerialOptionClosesTheOpenTnc) {
    FakeTnc tnc;
    fx.settings.values["ComPort3"] = tnc.device();
    PacketSpotfrm& window = openSpotting(kTncSettings);
    ASSERT_TRUE(window.listening());
    // A real mouse click is used so the option's click handling runs, which a plain setChecked
    // would skip.
    QTest::mouseClick(&window.optBaud192, Qt::LeftButton);
    EXPECT_FALSE(window.listening());
    EXPECT_NE(window.trafficText().find("** Port Closed **"), std::string::npos);
}

TEST_F(SpottingWindowTest, AMissingTncPortIsReportedAndClosed) {
    // The path lies in the work directory but is never created, so opening it fails.
    fx.settings.values["ComPort3"] = work.file("no-such-tty");
    PacketSpotfrm& window = openSpotting(kTncSettings);
    EXPECT_FALSE(window.listening());
    ASSERT_FALSE(fx.ui.messages.empty());
    EXPECT_EQ(fx.ui.messages.back().title, "Invalid Comm Settings.");
    EXPECT_NE(window.trafficText().find("** Unable to open TNC Serial Port **"), std::string::npos);
}

// The TNC vanishes with half a line received and the call half typed. Whichever notices first,
// the poll or a write to the TNC, the loss is said in the traffic after that half line and on the
// main window, the port closes, and the contact being typed is logged.
struct VanishCase {
    const char* noticedBy;
    std::function<void(PacketSpotfrm&)> act;
    // When true, `act` finds the loss itself. When false, only the session's next timer poll finds
    // it.
    bool atOnce;  // noticed by `act` itself, before the next poll
};
// Names each parameter in test output by how the loss is noticed.
void PrintTo(const VanishCase& c, std::ostream* out) { *out << c.noticedBy; }

class VanishedTncTest : public SpottingWindowTest, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(VanishedTncTest, IsReportedOnBothWindowsAndTheEntryGoesOn) {
    FakeTnc tnc;
    fx.settings.values["ComPort3"] = tnc.device();
    PacketSpotfrm& window = openSpotting(kTncSettings);
    window.show();
    ASSERT_TRUE(window.listening());
    // No line end, so this stays a half line in the traffic.
    const std::string half = "DX de K1TTT:      1822.0  W1";
    tnc.send(half);
    // Waits until the half line is on display, so the loss is reported after it rather than before
    // it.
    ASSERT_TRUE(waitUntil([&] { return window.trafficText().ends_with(half); }));
    ASSERT_TRUE(backToCallField(form));
    // Three letters of the call are in the call field before the TNC goes away.
    typeKeys("K1A");

    // The dialog count is kept so the test can check that the loss opens no new dialog.
    const std::size_t dialogs = fx.ui.messages.size();
    tnc.vanish();
    // Typing goes on after the loss, so the call reaches K1AB.
    typeKeys("B");
    GetParam().act(window);
    // The sending cases close the port inside `act`. The poll case is still listening until the
    // timer's poll finds the loss.
    EXPECT_EQ(window.listening(), !GetParam().atOnce);
    ASSERT_TRUE(waitUntil([&] { return !window.listening(); }, 2s));
    // Only this prefix is checked. The text after the parenthesis comes from the system's error
    // message.
    const std::string report = "The TNC serial port was lost: " + tnc.device() + ": the port has gone away (";
    EXPECT_TRUE(textOf(*form.lblDialog).starts_with(report)) << textOf(*form.lblDialog);
    EXPECT_TRUE(form.lblDialog->styleSheet().contains(QStringLiteral("#FF0000")));
    // The report starts on a new line right after the half line, prefixed with **.
    EXPECT_NE(window.trafficText().find(half + "\r\n** " + report), std::string::npos) << window.trafficText();
    EXPECT_TRUE(window.trafficText().ends_with("** Port Closed **"));
    EXPECT_FALSE(form.spotSession().polling());
    EXPECT_GE(fx.ui.beeps, 1);
    EXPECT_EQ(fx.ui.messages.size(), dialogs) << "a dialog stops the operator";

    ASSERT_TRUE(backToCallField(form));
    typeKeys("C");
    // The last letter completes K1ABC, upper-cased by the call field.
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(commitContact(form, state));
    // No spot was stored, because the half line never got its line end.
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 0);
}

void sendALine(PacketSpotfrm& window) {
    // Writing a line to the vanished TNC is what notices the loss.
    QTest::keyClicks(&window.txtSent, QStringLiteral("SH/DX"));
    QTest::keyClick(&window.txtSent, Qt::Key_Return);
}
// The command-mode key also writes to the TNC, so it notices the loss as well.
void pressCommandModeKey(PacketSpotfrm& window) { QTest::keyClick(&window.txtSent, Qt::Key_Escape); }

INSTANTIATE_TEST_SUITE_P(Ways, VanishedTncTest,
                         ::testing::Values(VanishCase{"the poll", [](PacketSpotfrm&) {}, false},
                                           VanishCase{"a line sent", sendALine, true},
                                           VanishCase{"the command-mode key", pressCommandModeKey, true}));

TEST_F(SpottingWindowTest, PacketEngineCommandsBecomeFrames) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.show();
    // The engine is expected to have been started under W1XYZ.
    EXPECT_EQ(engine.startedAs, "W1XYZ");
    struct Case {
        const char* typed;
        std::vector<SentFrame> frames;
    };
    // A colon opens an engine command, and the call is upper-cased. :c gives a 'c' frame followed
    // by a 'P' frame. The other three send nothing, because no station is connected.
    const Case cases[] = {
        {":c k1abc", {{"K1ABC", "", 'c'}, {"K1ABC", "", 'P'}}},
        {":D", {}},  // nobody connected
        {":X", {}},
        {"hello", {}},  // data goes only to a connected station
    };
    for (const Case& c : cases) {
        // Cleared before each case, so every case is judged only by its own frames.
        engine.sent.clear();
        typeInSendBox(window, c.typed);
        QTest::keyClick(&window.txtSent, Qt::Key_Return);
        EXPECT_EQ(engine.sent, c.frames) << c.typed;
    }
    typeInSendBox(window, ":C");
    QTest::keyClick(&window.txtSent, Qt::Key_Return);
    // :C with no call sends nothing and opens a dialog asking for one.
    EXPECT_EQ(fx.ui.messages.back().title, "Call sign Required");
}

TEST_F(SpottingWindowTest, EngineLinkFramesSetTheCaptionAndConnectedDataIsSent) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.show();
    connectStation(window, "K1TTT");
    // The link-up frame names the station in the caption.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DX Spotting Setup - Connected to K1TTT"));
    typeInSendBox(window, "SH/DX");
    QTest::keyClick(&window.txtSent, Qt::Key_Return);
    ASSERT_FALSE(engine.sent.empty());
    // Once connected, a typed line goes to that station as a 'D' frame with CR appended.
    EXPECT_EQ(engine.sent.back(), (SentFrame{"K1TTT", "SH/DX\r", 'D'}));
    // Esc in the send box types a colon.
    QTest::keyClick(&window.txtSent, Qt::Key_Escape);
    EXPECT_EQ(window.txtSent.text(), QStringLiteral(":"));
    window.txtSent.clear();
    // A 'd' frame from the connected station clears both the caption's station and connectedCall.
    AgwFrame down;
    down.kind = 'd';
    down.callFrom = "K1TTT";
    engine.arriving.push_back(down);
    poll(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DX Spotting Setup"));
    EXPECT_TRUE(window.connectedCall().empty());
}

TEST_F(SpottingWindowTest, ALongTypedLineGoesToTheConnectedStationAtAWordEnd) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.show();
    connectStation(window, "K1TTT");
    const std::string words(71, 'A');
    typeInSendBox(window, words.c_str());
    // 71 letters alone send nothing.
    EXPECT_TRUE(engine.sent.empty());
    QTest::keyClick(&window.txtSent, Qt::Key_Space);
    ASSERT_EQ(engine.sent.size(), 1u);
    // The space at the word end sends the 71 letters with CR and without the space, then empties
    // the box.
    EXPECT_EQ(engine.sent[0].data, words + "\r");
    EXPECT_TRUE(window.txtSent.text().isEmpty());
}

TEST_F(SpottingWindowTest, AnUnreachableEngineIsReportedWithWhereToGetOne) {
    // The fake engine refuses the connection, so the window cannot start listening.
    engine.reachable = false;
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    EXPECT_FALSE(window.listening());
    ASSERT_FALSE(fx.ui.messages.empty());
    EXPECT_EQ(fx.ui.messages.back().title, "Unable to connect to the AGW Packet Engine.");
    // The message has to carry an https link telling where to get the engine.
    EXPECT_NE(fx.ui.messages.back().text.find("https://"), std::string::npos);
    EXPECT_FALSE(form.spotSession().polling());
}

TEST_F(SpottingWindowTest, ClosePortDisconnectsTheConnectedStationAndEndsTheEngineLink) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    connectStation(window, "K1TTT");
    engine.sent.clear();
    // With a station connected, Close Port first sends a 'd' frame to K1TTT and then closes the
    // engine once.
    window.Command2_Click();
    EXPECT_EQ(engine.sent, (std::vector<SentFrame>{{"K1TTT", "", 'd'}}));
    EXPECT_EQ(engine.closes, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DX Spotting Setup"));
    // Closed, a second Close Port does nothing at all.
    const std::string traffic = window.trafficText();
    window.Command2_Click();
    EXPECT_EQ(window.trafficText(), traffic);
    EXPECT_EQ(engine.closes, 1);
}

TEST_F(SpottingWindowTest, SpotLastSelectsTheFrequencyWords) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.show();
    // Spot Last fills in a template with its placeholder selected, so the frequency typed next
    // replaces it and the trailing space stays.
    window.Command3_Click();
    EXPECT_EQ(window.txtSent.text(), QStringLiteral("DX Frequency in kHz "));
    EXPECT_EQ(window.txtSent.selectedText(), QStringLiteral("Frequency in kHz"));
    QTest::keyClicks(&window.txtSent, QStringLiteral("1825.5"));
    EXPECT_EQ(window.txtSent.text(), QStringLiteral("DX 1825.5 "));
}

TEST_F(SpottingWindowTest, TheSendBoxTakesPrintableAsciiOnlyHoweverTextArrives) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    // setText is filtered as well: the tab, the newline and the é are dropped, so "café" becomes
    // "caf".
    window.txtSent.setText(QStringLiteral("SH/DX\tcafé\n160"));
    EXPECT_EQ(window.txtSent.text(), QStringLiteral("SH/DXcaf160"));
}

TEST_F(SpottingWindowTest, AfterDoneTheKeysGoToTheCallFieldAgain) {
    PacketSpotfrm& window = openSpotting(kEngineSettings);
    window.show();
    QApplication::setActiveWindow(&window);
    window.cmdDone_Click();
    // Reactivating the main window after Done has to put focus back on the call field, which
    // upper-cases k1abc.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k1abc"));
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
}

}  // namespace
}  // namespace topband::testing
