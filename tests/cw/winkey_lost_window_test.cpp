// A WinKeyer that stops answering in the middle of a message, on the real main window: the keyer
// emulator on a pty behind the real serial keyer, the message sent with F1 from the call field.
// Whether the feed still waits for room in the keyer or has handed it the whole message, the loss
// is said on the main window's message line, the message ends, and the operator logs on.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "cw/cw_settings_file.h"
#include "cw/cw_window.h"
#include "cw/winkey_window.h"
#include "tests/fakes/winkeyer_emulator.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/mainwin/operator_entry.h"
#include "tests/support/event_loop_watch.h"

namespace topband::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMessage = "CQ TEST DE W1XYZ W1XYZ TEST";

struct LossCase {
    const char* when;
    std::size_t keyerBuffer;  // characters the keyer holds at most
    bool feedEnded;           // the whole message is in the keyer when it stops answering
};
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.when; }

class WinKeyLostTest : public ::testing::TestWithParam<LossCase> {
protected:
    WinKeyLostTest() : emulator({.bufferCapacity = GetParam().keyerBuffer}) {
        fx.screen.setPixels(1920, 1080);
        fx.settings.setValue("ComPort3", emulator.device());
        form.endProgram = [](int) {};
    }

    // Starts with the WinKeyer on port 3 chosen for CW, the focus in the call field.
    void open() {
        CwSettings cw;
        cw.messages[0] = kMessage;
        cw.speed = "30";
        cw.interface = static_cast<std::uint8_t>(CwInterfaceKind::WinKey);
        work.write("arrlpre2.txt", installedDataFile("arrlpre2.txt"));
        work.write("160pref.txt", kPrefs);
        work.write("Log.txt", "");
        work.write("CW.txt", *formatCwSettings(cw));
        // The keyer on port 3 at 30 WPM.
        std::ofstream(state.folders.DataFolder + "/WK.txt", std::ios::binary)
            << "3\r\n\"30\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n5\r\n0\r\n";
        fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
        whenModalOpens([](QWidget& modal) { modal.close(); });  // the station window
        ASSERT_TRUE(form.Form_Load());
        form.show();
        ASSERT_TRUE(backToCallField(form));
    }
    frmWinKey& winKey() { return form.cwWindow()->winKey(); }

    TempFolder work;
    FakeServices fx;
    WinKeyerEmulator emulator;
    std::unique_ptr<WinKeyer> keyer = makeSerialWinKeyer();
    AppState state = stateIn(work);
    Form1 form{state, fx.services, {fx.keyPorts, fx.elementClock, *keyer}};
};

TEST_P(WinKeyLostTest, IsSaidOnTheMainWindowWhileTheOperatorLogsOn) {
    open();
    QTest::keyClick(form.txtCall, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emulator.keyed().empty(); }, 5000))
        << "nothing keyed: " << textOf(winKey().lblOpenStatus);
    if (GetParam().feedEnded) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !winKey().feeding(); }, 5000));
    } else {
        ASSERT_TRUE(winKey().feeding()) << "the keyer took the whole message";
    }
    const QString report = QStringLiteral(
                               "CW stopped, the WinKey was lost: %1: the WinKeyer stopped answering.  It is "
                               "opened again for the next message.")
                               .arg(qtText(emulator.device()));
    // The message line between two keys, as the operator sees it: the report, in alarm colours.
    bool reportSeen = false;
    const auto look = [&] {
        reportSeen = reportSeen || (form.lblDialog->text() == report &&
                                    form.lblDialog->styleSheet().contains(QStringLiteral("#FF0000")));
        return reportSeen;
    };
    const EventLoopWatch loop;
    emulator.stopAnswering();
    const auto stopped = std::chrono::steady_clock::now();

    // The operator types the next call and corrects it while the keyer is silent, for longer
    // than the keyer is given to answer; each key replaces what the message line said.
    for (const char key : std::string("K1ABC")) {
        typeKeys(std::string(1, key).c_str());
        QTest::qWait(100);
        look();
    }
    while (std::chrono::steady_clock::now() - stopped < 1500ms) {
        typeKeys("D");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::qWait(25);
        look();
    }
    EXPECT_TRUE(QTest::qWaitFor(look, 3000)) << "the message line says " << textOf(*form.lblDialog);
    EXPECT_GE(fx.ui.beeps, 1);
    EXPECT_FALSE(winKey().feeding());
    EXPECT_FALSE(winKey().keyerOpen());
    EXPECT_FALSE(form.cwWindow()->sending());
    EXPECT_LT(loop.longestGap(), 2s);
    EXPECT_LT(emulator.keyed().size(), std::string(kMessage).size()) << emulator.keyed();

    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(commitContact(form, state));
    EXPECT_NE(work.read("Log.txt").find("K1ABC"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moments, WinKeyLostTest,
                         ::testing::Values(LossCase{"while the feed waits for room in the keyer", 8, false},
                                           LossCase{"after the whole message went to the keyer", 128, true}));

}  // namespace
}  // namespace topband::testing
