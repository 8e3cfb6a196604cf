/*
 * Drives the summary-sheet window Form2 by keys and clicks against fake services. It checks the
 * Cabrillo file the window writes, its messages and beeps, and what it then stores in settings and
 * the shared preferences file. Each test starts from the fixture: an own call and section, a
 * two-contact log with rebuilt tallies, remembered texts in fake settings, and a shared
 * preferences file loaded from a temp folder. Activating Command4 asks for a path, answered from
 * the fake UI's queue. Only a successful write changes both stores.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "core/log_store.h"
#include "core/spot_source_mark.h"
#include "reports/report_messages.h"
#include "reports/summary_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/arriving_text.h"
#include "tests/support/modal.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::TempFolder;
using testing::whenModalOpens;

// Fake settings start with these, so the fields open filled; expectNothingRemembered compares
// against this same map.
const std::map<std::string, std::string> kRemembered = {
    {"UserAddressName", "José Müller"},
    {"UserAddressLine1", "12 Main St"},
    {"UserAddressLine2", "Boston, MA"},
    {"UserEMail", "w2xyz@example.org"},
    {"UserClubName", "Yankee Clipper Contest Club"},
};
// Starting content of the shared preferences file, with CRLF line ends; a successful save appends
// the address elements after it.
const std::string kSharedFile = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OWN_CALL>W2XYZ</OWN_CALL>\r\n";

class SummaryWindow : public ::testing::Test {
protected:
    TempFolder folder;
    FakeServices fake;
    AppState state;
    // open() replaces this, destroying any earlier window, so tests that loop over open() get a
    // fresh sheet each time.
    std::unique_ptr<Form2> window;

    void SetUp() override {
        state.prefs.OwnCall = "W2XYZ/3";
        state.prefs.OwnSection = "EMA";
        state.folders.DataFolder = folder.path();
        state.logbook.log.replaceAll({{"K1ABC", "599", "CT", "599", "USA", "2024/12/07", "22:01:37"},
                                      {"G3XYZ", "579", "", "599", "England", "2024/12/08", "7:03"}});
        // Tallies are rebuilt after replacing the records, before any window reads them.
        rebuildTallies(state.logbook);
        fake.settings.values = kRemembered;
        folder.write("SharedUserPreferences.xml", kSharedFile);
        // ASSERT in SetUp stops the test if the shared file cannot be loaded.
        ASSERT_TRUE(LoadSharedPreferences(state.shared, fake.files, folder.file("SharedUserPreferences.xml")));
    }

    Form2& open() {
        window = std::make_unique<Form2>(state, fake.services);
        window->show();
        window->activateWindow();
        // Focus checks only hold in an active window, so the test waits for activation here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Answers the save dialog with a file in the test's folder and presses Enter on the button.
    void writeTo(Form2& w, const std::string& name) {
        // The answer is queued before the button, so the fake save dialog finds it; Return on the
        // focused button checks keyboard activation.
        fake.ui.fileAnswers.push_back(folder.file(name));
        w.Command4.setFocus();
        QTest::keyClick(&w.Command4, Qt::Key_Return);
    }

    void expectNothingRemembered() {
        EXPECT_EQ(fake.settings.values, kRemembered);
        EXPECT_EQ(folder.read("SharedUserPreferences.xml"), kSharedFile);
    }
};

TEST_F(SummaryWindow, OpensWithTheRememberedTextsAndTheFocusOnTheFirstField) {
    Form2& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Summary Sheet Information"));
    EXPECT_EQ(textOf(w.Text5), "José Müller");
    EXPECT_EQ(textOf(w.Text6), "12 Main St");
    EXPECT_EQ(textOf(w.Text7), "Boston, MA");
    EXPECT_EQ(textOf(w.Text8), "w2xyz@example.org");
    EXPECT_EQ(textOf(w.Text10), "Yankee Clipper Contest Club");
    EXPECT_EQ(textOf(w.Text2), "");
    EXPECT_TRUE(w.Text11.toPlainText().isEmpty());
    EXPECT_TRUE(w.Option6.isChecked());
    EXPECT_TRUE(w.Option19.isChecked());
    EXPECT_TRUE(w.chkCabrillo3.isChecked()) << "3.0 until the operator chooses otherwise";
    EXPECT_FALSE(w.chkAssisted.isChecked());
    EXPECT_TRUE(w.Text2.hasFocus());
}

TEST_F(SummaryWindow, ProposesAssistedWhenASpotSourceWasOpenedDuringTheContest) {
    // The log's contacts are of the 2024 contest (2024-12-06 2200Z to 2024-12-08 1559Z).
    state.folders.WorkingFolder = folder.path();
    // The mark records a spot source opened inside the log's contest period, so the window ticks
    // Assisted itself.
    folder.write(kSpotSourceMarkFileName, "2024,12,7,23,5,0,\"Telnet\"\r\n");
    Form2& w = open();
    EXPECT_TRUE(w.chkAssisted.isChecked());
    EXPECT_TRUE(fake.ui.messages.empty());

    // Unticked, it says once why NON-ASSISTED may be wrong; the operator's choice stands.
    w.chkAssisted.setFocus();
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    EXPECT_FALSE(w.chkAssisted.isChecked());
    ASSERT_EQ(fake.ui.messages.size(), 1u);
    EXPECT_EQ(fake.ui.messages[0].title, "Assisted Category");
    EXPECT_EQ(fake.ui.messages[0].text,
              "A spot source (Telnet) was opened at 2024-12-07 2305Z, during the contest period. The rules allow "
              "spots only to assisted and multi-operator entries: this log belongs in the ASSISTED category unless "
              "it is a multi-operator entry.  Leave Assisted unticked only if that is not so.");
    // Ticking and unticking again gives no second message, and the operator's unticked choice is
    // what the file records.
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    EXPECT_FALSE(w.chkAssisted.isChecked());
    EXPECT_EQ(fake.ui.messages.size(), 1u);
    writeTo(w, "entry.log");
    EXPECT_NE(folder.read("entry.log").find("CATEGORY-ASSISTED: NON-ASSISTED\r\n"), std::string::npos);
}

TEST_F(SummaryWindow, LeavesAssistedAloneWithoutASpotSourceOfThisContest) {
    state.folders.WorkingFolder = folder.path();
    // Opened during the 2025 contest: not this log's.
    folder.write(kSpotSourceMarkFileName, "2025,12,6,1,0,0,\"Telnet\"\r\n");
    Form2& w = open();
    EXPECT_FALSE(w.chkAssisted.isChecked());
    w.chkAssisted.setFocus();
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    EXPECT_TRUE(fake.ui.messages.empty());
}

TEST_F(SummaryWindow, TabOrderFollowsTheLayout) {
    Form2& w = open();
    // The order starts from Text2, which has focus on opening.
    const QWidget* expected[] = {&w.Option6, &w.Option18, &w.chkCabrillo3, &w.chkAssisted, &w.Text10,   &w.Text5,
                                 &w.Text6,   &w.Text7,    &w.Text8,        &w.Text11,      &w.Command4, &w.Command3};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << stdText(next->objectName());
    }
}

TEST_F(SummaryWindow, WritesWhatWasTypedAndThenRemembersIt) {
    Form2& w = open();
    QTest::keyClicks(&w.Text2, QStringLiteral("W2XYZ K2ABC"));
    w.Option6.setFocus();
    // Down on a focused radio button moves the choice within its group, which the file shows as
    // MULTI-OP and QRP.
    QTest::keyClick(&w.Option6, Qt::Key_Down);
    w.Option19.setFocus();
    QTest::keyClick(&w.Option19, Qt::Key_Down);
    w.chkAssisted.setFocus();
    QTest::keyClick(&w.chkAssisted, Qt::Key_Space);
    w.Text5.clear();
    QTest::keyClicks(&w.Text5, QStringLiteral("  Zo"));
    // ë is sent as one key event with its text. The file's NAME line gets a plain e with the
    // surrounding spaces kept, while settings and the shared file store it accented and trimmed.
    QTest::sendKeyEvent(QTest::Click, &w.Text5, Qt::Key_Ediaeresis, QStringLiteral("ë"), Qt::NoModifier);
    QTest::keyClicks(&w.Text5, QStringLiteral(" Brown "));
    QTest::keyClicks(&w.Text11, QStringLiteral("Great conditions."));
    QTest::keyClick(&w.Text11, Qt::Key_Return);
    QTest::keyClicks(&w.Text11, QStringLiteral("Thanks!"));
    writeTo(w, "entry.log");

    ASSERT_EQ(fake.ui.fileDialogPaths.size(), 1u);
    // The proposed name is the own call without its portable suffix, in the data folder.
    EXPECT_EQ(fake.ui.fileDialogPaths[0], folder.file("W2XYZ.log"));
    const std::string content = folder.read("entry.log");
    // Each soapbox line becomes its own SOAPBOX line, and the contact's time is written as four
    // digits.
    for (const char* line : {"START-OF-LOG: 3.0\r\n", "\r\nCALLSIGN: W2XYZ/3\r\n",
                             "\r\nCATEGORY-OPERATOR: MULTI-OP\r\n", "\r\nCATEGORY-ASSISTED: ASSISTED\r\n",
                             "\r\nCATEGORY-POWER: QRP\r\n", "\r\nCLAIMED-SCORE: 14\r\n", "\r\nNAME:   Zoe Brown \r\n",
                             "\r\nOPERATORS: W2XYZ K2ABC\r\n", "\r\nSOAPBOX: Great conditions.\r\nSOAPBOX: Thanks!\r\n",
                             "QSO:  1800 CW 2024-12-08 0703 W2XYZ/3       599 EMA    G3XYZ         579 \r\n"
                             "END-OF-LOG:\r\n"})
        EXPECT_NE(content.find(line), std::string::npos) << line << " in\n" << content;

    ASSERT_EQ(fake.ui.messages.size(), 2u);
    EXPECT_EQ(fake.ui.messages[0].title, kFileWrittenTitle);
    EXPECT_EQ(fake.ui.messages[0].text, cabrilloWrittenText(folder.file("entry.log"), ""));
    // A second message follows the written-file one, and each of the two rings a beep.
    EXPECT_EQ(fake.ui.messages[1].title, "  Thanks!");
    EXPECT_EQ(fake.ui.beeps, 2);
    // Focus moves to Done, so a further Return closes the window rather than writing again.
    EXPECT_TRUE(w.Command3.hasFocus());

    EXPECT_EQ(fake.settings.values.at("UserAddressName"), "Zoë Brown");
    EXPECT_EQ(fake.settings.values.at("CabrilloVersion3"), "1");
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"),
              kSharedFile +
                  "<OWN_ADDRESS_NAME>Zoë Brown</OWN_ADDRESS_NAME>\r\n"
                  "<OWN_ADDRESS_LINE1>12 Main St</OWN_ADDRESS_LINE1>\r\n"
                  "<OWN_ADDRESS_LINE2>Boston, MA</OWN_ADDRESS_LINE2>\r\n"
                  "<OWN_EMAIL>w2xyz@example.org</OWN_EMAIL>\r\n"
                  "<OWN_CLUB_NAME>Yankee Clipper Contest Club</OWN_CLUB_NAME>\r\n");

    QTest::keyClick(&w.Command3, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible()) << "Enter on Done closes";
}

TEST_F(SummaryWindow, CancelledSaveWritesAndRemembersNothing) {
    Form2& w = open();
    QTest::keyClicks(&w.Text8, QStringLiteral(".uk"));
    // A nullopt answer is a cancelled dialog: it was asked once, and the window stays open with
    // nothing written or stored.
    fake.ui.fileAnswers.push_back(std::nullopt);
    QTest::mouseClick(&w.Command4, Qt::LeftButton);
    EXPECT_EQ(fake.ui.fileDialogTitles.size(), 1u);
    EXPECT_TRUE(fake.ui.messages.empty());
    EXPECT_EQ(fake.ui.beeps, 0);
    expectNothingRemembered();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SummaryWindow, FailedWriteKeepsTheOldFileAndRemembersNothing) {
    const struct {
        bool failReplace;
        std::optional<std::size_t> diskRoom;
        const char* error;
    } cases[] = {{true, std::nullopt, std::strerror(ENOSPC)}, {false, 100, std::strerror(ENOSPC)}};
    for (const auto& c : cases) {
        folder.write("entry.log", "the entry sent last year");
        fake.files.failReplace = c.failReplace;
        fake.files.diskRoom = c.diskRoom;
        fake.ui.messages.clear();
        fake.ui.beeps = 0;
        Form2& w = open();
        QTest::keyClicks(&w.Text5, QStringLiteral(" Jr."));
        writeTo(w, "entry.log");
        ASSERT_EQ(fake.ui.messages.size(), 1u);
        EXPECT_EQ(fake.ui.messages[0].title, kUnableToWriteTitle);
        EXPECT_NE(fake.ui.messages[0].text.find(c.error), std::string::npos) << fake.ui.messages[0].text;
        EXPECT_EQ(fake.ui.beeps, 1);
        // The earlier file survives unchanged. The folder holds only it and the shared preferences
        // file, so no temporary file remains.
        EXPECT_EQ(folder.read("entry.log"), "the entry sent last year");
        EXPECT_EQ(fake.files.list(folder.path()).size(), 2u) << "no part-written file left beside it";
        expectNothingRemembered();
    }
}

TEST_F(SummaryWindow, TheWorkingFoldersOwnFilesAreNeverTheOutput) {
    state.folders.WorkingFolder = folder.path();
    // These names in the working folder are refused; the error names the file, and the file keeps
    // its content.
    for (const char* name : {"LOG.TXT", "160pref.txt", "cw.TXT"}) {
        folder.write(name, "the program's own file");
        fake.ui.messages.clear();
        Form2& w = open();
        writeTo(w, name);
        ASSERT_EQ(fake.ui.messages.size(), 1u) << name;
        EXPECT_EQ(fake.ui.messages[0].title, kUnableToWriteTitle) << name;
        EXPECT_NE(fake.ui.messages[0].text.find(name), std::string::npos) << fake.ui.messages[0].text;
        EXPECT_EQ(folder.read(name), "the program's own file") << name;
        expectNothingRemembered();
    }
}

TEST_F(SummaryWindow, NoFileWithoutOwnCallOrWithAnUnreadableRecord) {
    const struct {
        const char* call;
        const char* section;
        const char* time;  // of record 2
        const char* says;
    } cases[] = {
        {"", "EMA", "7:03", "the station's own call is missing"},
        {"W2XYZ", "QQQ", "7:03", "the station's own section \"QQQ\" is not an ARRL/RAC section"},
        {"W2XYZ", "EMA", "7:3", "record 2 has a date or time that cannot be read"},
    };
    for (const auto& c : cases) {
        state.prefs.OwnCall = c.call;
        state.prefs.OwnSection = c.section;
        std::vector<Contact> records = state.logbook.log.records();
        // records[1] is what the message calls record 2. "7:3" cannot be read, while "7:03" can.
        records[1].time = c.time;
        state.logbook.log.replaceAll(records);
        fake.ui.messages.clear();
        fake.ui.fileAnswers.push_back(folder.file("entry.log"));
        Form2& w = open();
        QTest::mouseClick(&w.Command4, Qt::LeftButton);
        // These checks come before the save dialog, so it never opens.
        EXPECT_TRUE(fake.ui.fileDialogTitles.empty()) << "nothing to save, so no question where";
        ASSERT_EQ(fake.ui.messages.size(), 1u);
        EXPECT_EQ(fake.ui.messages[0].title, kUnableToWriteTitle);
        EXPECT_NE(fake.ui.messages[0].text.find(c.says), std::string::npos) << fake.ui.messages[0].text;
        EXPECT_FALSE(folder.exists("entry.log"));
        expectNothingRemembered();
        // The queued answer was never taken by a dialog, so it is cleared before the next case.
        fake.ui.fileAnswers.clear();
    }
}

TEST_F(SummaryWindow, Version2ChoiceIsRememberedForTheNextSheet) {
    Form2& w = open();
    w.chkCabrillo3.setFocus();
    QTest::keyClick(&w.chkCabrillo3, Qt::Key_Space);
    // Unticking Cabrillo 3.0 disables Assisted; the 2.0 file then starts with an ARRL-SECTION
    // line.
    EXPECT_FALSE(w.chkAssisted.isEnabled()) << "2.0 has no such category";
    writeTo(w, "entry.log");
    EXPECT_TRUE(folder.read("entry.log").starts_with("START-OF-LOG: 2.0\r\nARRL-SECTION: EMA\r\n"));
    // The choice is stored as "0", so the next sheet opens unticked with Assisted disabled, and
    // re-ticking enables it again.
    EXPECT_EQ(fake.settings.values.at("CabrilloVersion3"), "0");

    Form2& again = open();
    EXPECT_FALSE(again.chkCabrillo3.isChecked());
    EXPECT_FALSE(again.chkAssisted.isEnabled());
    again.chkCabrillo3.setChecked(true);
    EXPECT_TRUE(again.chkAssisted.isEnabled());
}

TEST_F(SummaryWindow, SoapboxTakesEnterAsANewLineAndTabMovesOn) {
    Form2& w = open();
    w.Text11.setFocus();
    QTest::keyClicks(&w.Text11, QStringLiteral("one"));
    // Enter in the soapbox inserts a newline instead of starting a save.
    QTest::keyClick(&w.Text11, Qt::Key_Return);
    QTest::keyClicks(&w.Text11, QStringLiteral("two"));
    EXPECT_EQ(w.Text11.toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_TRUE(fake.ui.fileDialogTitles.empty());
    // Tab leaves the soapbox for the write button instead of inserting a tab.
    QTest::keyClick(&w.Text11, Qt::Key_Tab);
    EXPECT_TRUE(w.Command4.hasFocus());
}

TEST_F(SummaryWindow, EscClosesFromAnyField) {
    // Esc is tried in a one-line field and in the multi-line soapbox, each on a fresh window.
    const std::function<QWidget&(Form2&)> fields[] = {[](Form2& w) -> QWidget& { return w.Text5; },
                                                      [](Form2& w) -> QWidget& { return w.Text11; }};
    for (const auto& field : fields) {
        Form2& w = open();
        QWidget& control = field(w);
        control.setFocus();
        QTest::keyClick(&control, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    Form2& w = open();
    // Clicking Done also closes the window without any message.
    QTest::mouseClick(&w.Command3, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(fake.ui.messages.empty());
}

TEST_F(SummaryWindow, ArrivingTextStaysOnOneLineWithinItsLength) {
    Form2& w = open();
    // Newlines and tabs arrive as spaces, and angle brackets are dropped. Text8 keeps 60
    // characters and Text2 keeps 100.
    testing::expectArrivingTextKept(w.Text6, QStringLiteral("12 Main St\nApt <4>\t"), "12 Main St Apt 4 ");
    testing::expectArrivingTextKept(w.Text8, QString(70, QLatin1Char('x')), std::string(60, 'x'));
    testing::expectArrivingTextKept(w.Text2, QString(120, QLatin1Char('K')), std::string(100, 'K'));

    w.Text11.setFocus();
    QTest::keyClicks(&w.Text11, QStringLiteral("ab"));
    w.Text11.moveCursor(QTextCursor::Start);
    // Pasting 1200 characters before "ab" is cut to kMaxSoapboxLength, so the paste gives way and
    // the existing text stays at the end.
    w.Text11.insertPlainText(QString(1200, QLatin1Char('z')));
    const QString soapbox = w.Text11.toPlainText();
    EXPECT_EQ(soapbox.size(), kMaxSoapboxLength);
    EXPECT_TRUE(soapbox.endsWith(QStringLiteral("zab"))) << "what was there stays; the paste gives way";
}

TEST_F(SummaryWindow, MenuEntryShowsAFreshSheetModally) {
    bool shown = false;
    // The hook runs while the modal sheet is open. It checks that the remembered name is filled
    // and that Text2 has focus. Command3_Click then closes the sheet so showSummarySheet returns.
    whenModalOpens([&shown](QWidget& modal) {
        auto& sheet = dynamic_cast<Form2&>(modal);
        shown = textOf(sheet.Text5) == "José Müller" && sheet.focusWidget() == &sheet.Text2;
        sheet.Command3_Click();
    });
    showSummarySheet(nullptr, state, fake.services);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace topband
