// Rig control through the real window and Hamlib's own rigctld with its dummy radio: the
// frequency stored with each contact, none while rigctld is silent, spots that tune the radio,
// Alt+Q, the edit window's frequency and the rig control window.
#include <signal.h>

#include <QComboBox>
#include <QProcess>

#include "auxwin/rig_control_window.h"
#include "core/rig_settings.h"
#include "mainwin/edit_window.h"
#include "reports/cabrillo.h"
#include "platform/rigctld_process.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/platform/rig_events.h"

namespace topband {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// The spot area layout passed to PacketResize before spots are added in the band map test.
constexpr Form1::SpotAreaChoice kBandMap{false, false};

// What rigctl says, or does, to the radio behind rigctld at `port`.
std::string rigctl(int port, const QStringList& command) {
    // Runs the rigctl program against the rigctld at the given port and waits up to five seconds
    // for it.
    QProcess process;
    process.start(QStringLiteral("rigctl"), QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                                        QStringLiteral("127.0.0.1:%1").arg(port)} +
                                                command);
    process.waitForFinished(5000);
    // Returns the trimmed standard output, or an empty string when nothing answers, which the stop
    // test depends on.
    return process.readAllStandardOutput().trimmed().toStdString();
}

class RigWindowTest : public testing::MainWindowTest {
protected:
    // Rig control on, at a rigctld the operator runs (the test), or one Topband starts (`model`).
    void startWithRig(int model = 0) {
        // Settings are stored before openOn so that the window reads them as it starts.
        fx.settings.setValue("RigControl", "1");
        fx.settings.setValue("RigctldAddress", "127.0.0.1:" + std::to_string(address.port));
        fx.settings.setValue("RigModel", std::to_string(model));
        // With model 0 the test runs rigctld itself on the chosen address; with any other model it
        // is left to the window to start one.
        if (model == 0) {
            std::string error;
            ASSERT_TRUE(rigctld.start({1, "", 0, address}, error)) << error;
        }
        openOn({});
        // Waits until the window has read a frequency, so the rig link is live before any key is
        // typed.
        ASSERT_TRUE(waitUntil([&] { return form.rig().frequencyHz().has_value(); }));
        form.txtCall->setFocus();
    }

    void tuneByRigctl(const char* hz) {
        // Tunes the radio from outside the window, then waits until the window's own polling has
        // seen the new frequency.
        rigctl(address.port, {QStringLiteral("F"), QString::fromLatin1(hz)});
        ASSERT_TRUE(waitUntil([&] { return form.rig().frequencyHz() == std::stoll(hz); }));
    }

    // Types as a keyboard does, into whichever field has the focus.
    void typeAndEnter(const char* keys) {
        // The focus starts in the call field, and each key goes to whichever field has the focus,
        // so the window's own moves between fields are used.
        form.txtCall->setFocus();
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    std::string lastLine() const {
        const std::string log = work.read("Log.txt");
        // Searches back from before the final newline to find where the last line begins; the
        // returned line keeps its CRLF ending.
        const auto start = log.rfind('\n', log.size() - 2);
        return log.substr(start == std::string::npos ? 0 : start + 1);
    }

    // A free loopback port for each test, so rigctld instances of separate tests do not meet.
    RigAddress address{"127.0.0.1", testing::freeLoopbackPort()};
    RigctldProcess rigctld;
};

TEST_F(RigWindowTest, AContactStoresTheRadiosFrequencyAndNoneOnceRigctldFallsSilent) {
    startWithRig();
    tuneByRigctl("1832500");
    // 1832500 Hz is shown as 1832.5 kHz and stored as an eighth field of the contact.
    EXPECT_EQ(textOf(*form.lblRig), "1832.5 kHz");
    typeAndEnter("K1ABC599CT599");
    EXPECT_EQ(lastLine(), "\"K1ABC\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"18:05:09\",\"1832.5\"\r\n");
    EXPECT_EQ(textOf(*form.lblDialog), "");

    // The Cabrillo file of the log as it stands carries the frequency in whole kHz.
    const auto cabrillo = cabrilloFile({}, {"W1XYZ", "EMA"}, state.logbook);
    ASSERT_TRUE(std::holds_alternative<CabrilloLog>(cabrillo));
    // The Cabrillo line carries the frequency in whole kHz, 1832.
    EXPECT_NE(std::get<CabrilloLog>(cabrillo).content.find("QSO:  1832 CW 2026-12-05 1805 W1XYZ"), std::string::npos);

    // Out of the band: stored, and said.
    tuneByRigctl("3525000");
    typeAndEnter("K2ABC599NNY599");
    // A frequency outside 1800-2000 kHz is still stored, with a warning in the dialog label.
    EXPECT_TRUE(lastLine().ends_with(",\"3525.0\"\r\n")) << lastLine();
    EXPECT_EQ(textOf(*form.lblDialog), "Stored at 3525.0 kHz, outside 1800-2000 kHz: is the radio on 160 m?");

    // Alt+Q reports the radio's current frequency.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(textOf(*form.lblDialog), "Radio on 3525.0 kHz");

    // A stopped rigctld is noticed within a second and said; the next contact has seven fields.
    ASSERT_EQ(kill(static_cast<pid_t>(rigctld.processId()), SIGSTOP), 0);
    ASSERT_TRUE(waitUntil([&] { return textOf(*form.lblRig) == "no rig"; }, 2s));
    EXPECT_TRUE(textOf(*form.lblDialog).starts_with("Rig not answering: rigctld at 127.0.0.1:"))
        << textOf(*form.lblDialog);
    typeAndEnter("K3ABC599EPA599");
    // With no frequency the contact has seven fields, and the dialog label says why.
    EXPECT_EQ(lastLine(), "\"K3ABC\",\"599\",\"EPA\",\"599\",\"USA\",\"2026/12/05\",\"18:05:09\"\r\n");
    EXPECT_EQ(textOf(*form.lblDialog), "Stored without a frequency: the rig is not answering.");
    // Lets the stopped rigctld run again so that it can be ended.
    kill(static_cast<pid_t>(rigctld.processId()), SIGCONT);
}

TEST_F(RigWindowTest, SteppingToASpotFromTheCallFieldTunesTheRadio) {
    startWithRig();
    // Two spots are placed; Ctrl+Down from the call field steps first to 1838.1 and then to
    // 1822.5, tuning the radio to each.
    form.PacketResize(kBandMap);
    form.BandMapSpots("K1ZZ", "1822.5", "de W3LPL:  1822.5  K1ZZ  599  1805Z");
    form.BandMapSpots("W2AA", "1838.1", "de W3LPL:  1838.1  W2AA  599  1806Z");
    form.txtCall->setFocus();
    QTest::keyClick(form.txtCall, Qt::Key_Down, Qt::ControlModifier);
    // On failure the dupe label is printed, as it shows what the step did.
    ASSERT_TRUE(waitUntil([&] { return form.rig().frequencyHz() == 1'838'100; })) << textOf(*form.lblDupe);
    EXPECT_EQ(rigctl(address.port, {QStringLiteral("f")}), "1838100");
    EXPECT_TRUE(form.LineRig->isVisible());
    QTest::keyClick(form.txtCall, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return form.rig().frequencyHz() == 1'822'500; })) << textOf(*form.lblDupe);
    // Enter after stepping puts the spot's call in the call field.
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_EQ(textOf(*form.txtCall), "K1ZZ");
    EXPECT_EQ(rigctl(address.port, {QStringLiteral("f")}), "1822500");
}

// An operator who runs no rigctld: Topband starts one for the stored model, and ends it when rig
// control is turned off.
TEST_F(RigWindowTest, TopbandStartsRigctldForTheStoredModelAndStopsIt) {
    // Model 1 is started by the window itself, and the label shows the frequency it reports.
    startWithRig(1);
    EXPECT_EQ(textOf(*form.lblRig), "145000.0 kHz");
    EXPECT_EQ(rigctl(address.port, {QStringLiteral("f")}), "145000000");
    fx.settings.setValue("RigControl", "0");
    // Turning rig control off and applying the settings ends the started rigctld, so rigctl then
    // gets no answer.
    form.applyRigSettings();
    EXPECT_EQ(textOf(*form.lblRig), "no rig");
    EXPECT_EQ(rigctl(address.port, {QStringLiteral("f")}), "");
}

// With rig control off, contacts have seven fields and nothing is said about the rig until Alt+Q
// is pressed.
TEST_F(RigWindowTest, WithoutRigControlNothingIsStoredOrSaid) {
    openOn({});
    form.txtCall->setFocus();
    EXPECT_EQ(textOf(*form.lblRig), "no rig");
    typeAndEnter("K1ABC599CT599");
    EXPECT_EQ(lastLine(), "\"K1ABC\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"18:05:09\"\r\n");
    EXPECT_EQ(textOf(*form.lblDialog), "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(textOf(*form.lblDialog), "No rig: rig control is off (Options > Rig Control).");
}

// An address given for the run turns rig control on for this run only.
TEST_F(RigWindowTest, AnAddressGivenForTheRunTurnsRigControlOnForIt) {
    fx.settings.setValue("RigControl", "0");
    std::string error;
    ASSERT_TRUE(rigctld.start({1, "", 0, address}, error)) << error;
    form.setRigAddressOverride("127.0.0.1:" + std::to_string(address.port));
    openOn({});
    ASSERT_TRUE(waitUntil([&] { return form.rig().frequencyHz().has_value(); }));
    tuneByRigctl("1832500");
    EXPECT_EQ(textOf(*form.lblRig), "1832.5 kHz");
    // The stored RigControl value stays "0".
    EXPECT_EQ(fx.settings.value("RigControl", ""), "0") << "the stored switch is left as it was";
}

TEST_F(RigWindowTest, TheEditWindowKeepsAndCorrectsTheFrequency) {
    Contact tuned = testing::kCt;
    tuned.frequency = "1832.5";
    openOn(testing::line(tuned));
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {{nullptr, "1832.5"}, {"1830,25", "1830.3"}, {"", ""}, {"1.2.3", nullptr}, {"0", nullptr}};
    for (const auto& c : cases) {
        // A fresh edit window on record 1 for each case, so one case's typing does not reach the
        // next.
        frmEditCon edit(state, fx.services, 1, [] {});
        EXPECT_EQ(textOf(edit.txtEditFreq), "1832.5");
        if (c.typed) {
            edit.txtEditFreq.clear();
            QTest::keyClicks(&edit.txtEditFreq, QString::fromLatin1(c.typed));
        }
        QTest::keyClick(&edit.txtEditFreq, Qt::Key_Return);
        if (c.stored) {
            ASSERT_TRUE(edit.editedContact()) << c.typed;
            EXPECT_EQ(edit.editedContact()->frequency, c.stored);
        } else {
            EXPECT_FALSE(edit.editedContact()) << c.typed;
            EXPECT_EQ(textOf(edit.lblEditMessage), "The frequency is in kHz, such as 1832.5, or empty for none.");
        }
    }
}

// The first window shows the stored model as its number, maker and name, refuses port 99999 with a
// message, then accepts a valid address and the first model while keeping the stored device and
// speed.
TEST_F(RigWindowTest, TheRigControlWindowChecksAndKeepsItsSettings) {
    const std::vector<RigModelEntry> models{{1, "Hamlib", "Dummy"}, {2029, "Elecraft", "K3"}};
    RigSettings stored{true, "127.0.0.1:4532", 2029, "/dev/ttyUSB0", 38400};
    {
        RigControlWindow window(stored, models, {}, fx.services);
        window.show();
        EXPECT_EQ(stdText(window.cboModel.currentText()), "2029  Elecraft K3");
        window.txtAddress.setText(QStringLiteral("shack:99999"));
        QTest::keyClick(&window.txtAddress, Qt::Key_Return);
        EXPECT_FALSE(window.accepted());
        EXPECT_TRUE(textOf(window.lblMessage).starts_with("The address cannot be used: the port of \"shack:99999\""));
        window.txtAddress.setText(QStringLiteral("shack:4533"));
        window.cboModel.setCurrentIndex(0);
        QTest::keyClick(&window.txtAddress, Qt::Key_Return);
        ASSERT_TRUE(window.accepted());
        EXPECT_EQ(*window.accepted(), (RigSettings{true, "shack:4533", 1, "/dev/ttyUSB0", 38400}));
    }
    {
        // With no models and an error text, the text is shown, and Escape closes the window
        // without accepting anything.
        RigControlWindow window(stored, {}, "rigctl could not be run", fx.services);
        EXPECT_EQ(textOf(window.lblMessage), "rigctl could not be run");
        window.show();
        QTest::keyClick(&window.txtDevice, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.accepted());
    }
}

}  // namespace
}  // namespace topband
