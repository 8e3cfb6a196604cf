// Voice navigation through the real main window: the announcements as the operator moves
// through the entry, a duplicate, and the voice-navigation window, on the recording player.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <algorithm>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/case_printing.h"
#include "voice/blind_window.h"

namespace topband {
namespace {

using testing::line;
using testing::MainWindowTest;
using testing::whenModalOpens;
using Names = std::vector<std::string>;

constexpr const char* kAnnouncements[] = {"Call", "RstRcvd", "RstSnt", "Section", "Country", "Dupe", "NavEn", "NavDis"};
const std::string kLogged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});

// The fixture's preferences with the given voice-navigation level (the tenth line).
std::string prefsAt(int level) {
    return "\"W1XYZ\"\r\n\"EMA\"\r\n5\r\n\"USA\"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n" +
           std::to_string(level) + "\r\n0\r\n";
}

class VoiceWindowTest : public MainWindowTest {
protected:
    VoiceWindowTest() {
        for (const char* name : kAnnouncements) work.write(std::string(name) + ".wav", "RIFF");
    }
    void openAt(int level, const std::string& log = {}) { openOn(log, prefsAt(level)); }
    // Types into whichever control has the focus, as a keyboard does.
    void typeOn(const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    Names played() const { return fx.wave.played(); }
    // Where in the player's record `call` first stands; past the end when it is not there.
    std::size_t positionOf(const std::string& call) const {
        const auto& calls = fx.wave.calls;
        return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }
    BlindFrm& openVoiceWindow() {
        form.mnuBlind_Click();
        BlindFrm& window = form.blindFrm();
        EXPECT_TRUE(becameActive(window));
        return window;
    }
    // A dialog counts as active for QTest while its parent is; this waits for the window itself.
    static bool becameActive(QWidget& window) {
        return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
    }
    // What the window manager does as a window opens or closes.
    static void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(becameActive(window));
    }
    std::string storedLevel() const {
        const std::string prefs = work.read("160pref.txt");
        std::size_t start = 0;
        for (int i = 0; i < 9; ++i) start = prefs.find("\r\n", start) + 2;
        return prefs.substr(start, prefs.find("\r\n", start) - start);
    }
};

struct LevelCase {
    int level;
    Names atStart;  // the window's first load announcing the level, then the call field
    Names entry;    // one contact typed with Tab between the fields, Enter in the country field
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }
};

class VoiceLevels : public VoiceWindowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(VoiceLevels, AnnounceTheirFieldsInTabOrder) {
    const LevelCase& c = GetParam();
    openAt(c.level);
    EXPECT_EQ(played(), c.atStart);
    if (c.level == 1) {
        EXPECT_LT(positionOf("ended NavEn.wav"), positionOf("play Call.wav"));
    }
    fx.wave.calls.clear();
    const int sleptAtStart = fx.clock.slept;

    typeOn("K1ABC");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    typeOn("CT");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(textOf(*form.txtCntry), "USA");
    press(Qt::Key_Return);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(played(), c.entry);
    // Each field cuts the announcement before it short: nothing is waited for.
    EXPECT_EQ(positionOf("ended Call.wav"), fx.wave.calls.size());
    EXPECT_EQ(fx.clock.slept, sleptAtStart);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, VoiceLevels,
    ::testing::Values(LevelCase{0, {}, {}}, LevelCase{1, {"NavEn.wav", "Call.wav", "Call.wav"}, {"Call.wav"}},
                      LevelCase{2,
                                {"NavEn.wav", "Call.wav"},
                                {"RstRcvd.wav", "Section.wav", "RstSnt.wav", "Country.wav", "Call.wav"}}));

TEST_F(VoiceWindowTest, MovesMadeByTheProgramAreAnnouncedAsTabWouldBe) {
    openAt(2);
    fx.wave.calls.clear();
    typeOn("K1ABC5");  // the digit starts the report
    typeOn("99c");     // the letter starts the section
    typeOn("t5");      // the digit starts the report sent
    typeOn("99 ");     // the blank moves on
    EXPECT_EQ(played(), (Names{"RstRcvd.wav", "Section.wav", "RstSnt.wav", "Country.wav"}));
    fx.wave.calls.clear();

    typeOn("\r");  // the commit returns to the call field
    form.enterSpottedCall("W1AW");
    form.cmdClear->click();
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(played(), (Names{"Call.wav", "RstRcvd.wav", "Call.wav"}));
}

TEST_F(VoiceWindowTest, ACommitFromTheCallFieldIsAnnouncedThoughTheFocusStays) {
    openAt(1);
    typeOn("K1ABC599ct599");
    form.txtCall->setFocus();
    fx.wave.calls.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(played(), Names{"Call.wav"});
}

TEST_F(VoiceWindowTest, TheFocusComingBackToTheSameFieldIsSilent) {
    openAt(2);
    form.txtSec->setFocus();
    fx.wave.calls.clear();

    // A menu opened and closed over the field.
    QMenu menu(&form);
    menu.addAction(QStringLiteral("Nothing"));
    QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
    menu.exec(form.mapToGlobal(QPoint(10, 10)));
    // A modal window opened and closed.
    whenModalOpens([](QWidget& modal) {
        activate(modal);
        modal.close();
    });
    form.mnuSetup_Click();
    activate(form);
    EXPECT_TRUE(form.txtSec->hasFocus());
    EXPECT_EQ(played(), Names{});

    // The program moved the focus while the modal window was open: that is announced.
    whenModalOpens([this](QWidget& modal) {
        activate(modal);
        form.txtCall->setFocus();
        modal.close();
    });
    form.mnuSetup_Click();
    activate(form);
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_EQ(played(), Names{"Call.wav"});
}

TEST_F(VoiceWindowTest, WithNavigationOffADuplicateIsStillAnnouncedAndNothingWaits) {
    openAt(0, kLogged);
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    EXPECT_EQ(textOf(*form.lblDialog), "Duplicate K1ABC CT 2026/12/05 17:00:00  Rec#  1");
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played().back(), "Dupe.wav");
    EXPECT_EQ(fx.clock.slept, 0);
    EXPECT_EQ(fx.ui.beeps, 1);
}

TEST_F(VoiceWindowTest, WithNavigationOnADuplicateIsHeardOutAndTypeAheadIsHeld) {
    openAt(1, kLogged);
    fx.wave.calls.clear();
    // A Dupe.wav of five seconds, during which the operator types on the rest of the exchange.
    fx.wave.pollsPerSound = 500;
    fx.wave.soundLengthMs = 5000;
    const CivilTime found = fx.clock.local;
    bool typedAhead = false;
    fx.wave.whilePlaying = [&] {
        fx.clock.local = civilFromSeconds(secondsOf(found) + fx.clock.monotonicMs() / 1000);
        if (typedAhead) return;
        typedAhead = true;
        for (const char key : std::string("599CT599\r")) {
            const QString text = QString(QLatin1Char(key));
            const int code = key == '\r' ? int{Qt::Key_Return} : int{QLatin1Char(key).unicode()};
            QCoreApplication::postEvent(form.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
            QCoreApplication::postEvent(form.windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
        }
    };
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    fx.wave.whilePlaying = nullptr;
    // Dupe was heard to its end; the focus never left the call field, so it is not announced
    // again.
    EXPECT_EQ(played(), (Names{"Dupe.wav"}));
    EXPECT_LT(positionOf("ended Dupe.wav"), fx.wave.calls.size());
    EXPECT_GT(fx.clock.slept, 0);

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(typedAhead);
    EXPECT_EQ(work.read("Log.txt"), kLogged);
    for (const QLineEdit* field : {form.txtCall, form.txtRSTR, form.txtSec, form.txtRSTS})
        EXPECT_EQ(textOf(*field), "");
    EXPECT_TRUE(form.txtCall->hasFocus());

    // Three seconds after the announcement the next call is taken.
    fx.clock.local.second += 4;
    typeOn("W1AW");
    EXPECT_EQ(textOf(*form.txtCall), "W1AW");
}

TEST_F(VoiceWindowTest, WithoutTheSoundFilesAllIsSilentAndTheEntryWorksAsEver) {
    for (const char* name : kAnnouncements) std::filesystem::remove(work.file(std::string(name) + ".wav"));
    openAt(1, kLogged);
    typeOn("W1AW599ct599\r");
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    EXPECT_EQ(textOf(*form.lblDialog), "Duplicate K1ABC CT 2026/12/05 17:00:00  Rec#  1");
    EXPECT_EQ(textOf(*form.txtCall), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
    openVoiceWindow().Option3.click();
    EXPECT_EQ(played(), Names{});
    EXPECT_EQ(fx.clock.slept, 0);
}

TEST_F(VoiceWindowTest, AnnouncementsAreFoundWhateverTheLetterCaseOfTheirFiles) {
    std::filesystem::rename(work.file("Call.wav"), work.file("call.WAV"));
    std::filesystem::rename(work.file("NavEn.wav"), work.file("NAVEN.wav"));
    openAt(1);
    EXPECT_EQ(played(), (Names{"NAVEN.wav", "call.WAV", "call.WAV"}));
}

TEST_F(VoiceWindowTest, AWaitStopsAtItsBoundWhenTheSoundNeverEnds) {
    fx.wave.pollsPerSound = 1'000'000;  // no audio device: "playing" forever
    openAt(1, kLogged);
    const int bound = fx.wave.soundLengthMs + kAnnouncementEndMarginMs;
    // The first load waited for NavEn.
    EXPECT_GE(fx.clock.slept, bound);
    EXPECT_LT(fx.clock.slept, bound + kAnnouncementPollMs);
    typeOn("K1ABC");
    press(Qt::Key_Tab);
    EXPECT_EQ(played().back(), "Dupe.wav");
    EXPECT_LT(fx.clock.slept, 2 * (bound + kAnnouncementPollMs));
    EXPECT_TRUE(form.txtCall->hasFocus());
}

TEST_F(VoiceWindowTest, TheWindowChoosesTheLevelByKeysAndDoneStoresIt) {
    openAt(0);
    BlindFrm& window = openVoiceWindow();
    EXPECT_EQ(played(), Names{"NavDis.wav"});  // the first load announces the stored level
    EXPECT_TRUE(window.Option1.isChecked());
    EXPECT_TRUE(window.Option1.hasFocus());
    fx.wave.calls.clear();

    press(Qt::Key_Down);
    EXPECT_TRUE(window.Option2.isChecked());
    EXPECT_EQ(played(), (Names{"NavEn.wav", "Call.wav"}));
    EXPECT_LT(positionOf("ended NavEn.wav"), positionOf("play Call.wav"));
    fx.wave.calls.clear();

    press(Qt::Key_Return);  // Done
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(state.prefs.VoiceNavLevel, 1);
    EXPECT_EQ(storedLevel(), "1");
    ASSERT_TRUE(becameActive(form));
    EXPECT_TRUE(form.txtCall->hasFocus());
    // Back in the field it left from: no announcement; the keys go to the call.
    EXPECT_EQ(played(), Names{});
    typeOn("w1aw");
    EXPECT_EQ(textOf(*form.txtCall), "W1AW");
}

TEST_F(VoiceWindowTest, EscapeLeavesTheLevelAndReturnsToTheCallField) {
    openAt(2);
    form.txtSec->setFocus();
    BlindFrm& window = openVoiceWindow();
    EXPECT_TRUE(window.Option3.hasFocus());
    press(Qt::Key_Up);
    ASSERT_TRUE(window.Option2.isChecked());
    fx.wave.calls.clear();
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(state.prefs.VoiceNavLevel, 2);
    EXPECT_EQ(storedLevel(), "2");
    EXPECT_TRUE(window.Option3.isChecked());
    ASSERT_TRUE(becameActive(form));
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_EQ(played(), Names{"Call.wav"});  // moved there from the section
}

TEST_F(VoiceWindowTest, TheWindowSaysWhereTheSoundFilesGo) {
    openAt(0);
    BlindFrm& window = openVoiceWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Voice Navigation Settings"));
    EXPECT_EQ(window.Frame1.title(), QStringLiteral("Choose your preferred option:"));
    EXPECT_EQ(textOf(window.Label7), "Put the audio wave files in this program's working directory: " + work.path());
    EXPECT_TRUE(window.Command1.isDefault());
    // Every text is inside the window at its scaled size.
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{&window.Label3, &window.Label4, &window.Label6, &window.Label8,
                                               &window.Label5, &window.Frame1, &window.Label7, &window.Command1})
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->metaObject()->className();
}

}  // namespace
}  // namespace topband
