// Logging contacts as the operator types them into the main window's entry fields.
#include <QApplication>
#include <QClipboard>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/arriving_text.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::line;
using testing::MainWindowTest;

// Local time 13:05:09 with the stored offset of 5 hours, as the system's own clock has it.
class EntryWindowTest : public MainWindowTest {
protected:
    // Opens the main window on the given log text (empty by default) and then puts the focus on
    // the call field, where the typing in every test begins.
    void start(const std::string& log = {}) {
        openOn(log);
        form.txtCall->setFocus();
    }
    // Types into whichever field has the focus, as a keyboard does.
    void typeOn(const char* keys) {
        // The focused widget is read again for each key, so when a field passes the focus on, the
        // following keys go to the new field, as they would from a keyboard.
        for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    }
    // Sets the focus first, so the first key lands in the given field; later keys follow wherever
    // the fields move the focus.
    void type(QLineEdit* field, const char* keys) {
        field->setFocus();
        typeOn(keys);
    }
    // Return goes to the given field itself, not to the focused widget, so the test decides which
    // field's Enter handling runs.
    void enter(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }
    // Types as an operator at speed does, 40 ms a key on the monotonic clock (the one the
    // duplicate's hold runs on), after a pause.
    void typeAtSpeed(const std::string& keys, std::int64_t pauseMs = 0) {
        // The monotonic clock counts nanoseconds: a pause of 500 ms adds 500,000,000 before the
        // first key.
        fx.clock.monotonic += pauseMs * 1'000'000;
        for (const char k : keys) {
            // The clock moves before each click, so key n is seen at pause + 40·n ms; "K1ABC599C"
            // with no pause ends 360 ms on.
            fx.clock.monotonic += 40'000'000;
            QTest::keyClick(QApplication::focusWidget(), k);
        }
    }
    // Reads the whole log file from the work folder, so a test can compare every byte written,
    // including quotes and the CR LF ending.
    std::string logFile() const { return work.read("Log.txt"); }
    // The order is call, report received, section, report sent and country; the required-fields
    // test indexes this vector in the same order.
    std::vector<QLineEdit*> fiveFields() const {
        return {form.txtCall, form.txtRSTR, form.txtSec, form.txtRSTS, form.txtCntry};
    }
};

// Checks each field's length limit and that one Tab moves from each field to the next in the
// listed order.
TEST_F(EntryWindowTest, FieldsTakeTheirLengthsAndTabInOrder) {
    start();
    // Post-contest mode is switched on first so that the time and date fields are part of the
    // order being walked.
    form.mnuPostContest_Click();
    const struct {
        QLineEdit* field;
        int maxLength;
    } order[] = {
        {form.txtCall, 12},  {form.txtRSTR, 3},        {form.txtSec, 6},          {form.txtRSTS, 3},
        {form.txtCntry, 30}, {form.txtPostConTime, 5}, {form.txtPostConDate, 10},
    };
    form.txtCall->setFocus();
    // Each step expects the focus to be on its field already, as the previous step's Tab left it.
    for (const auto& step : order) {
        EXPECT_TRUE(step.field->hasFocus()) << step.maxLength;
        // Typed or set, the field keeps no more than its length.
        step.field->setText(QString(step.maxLength + 4, u'1'));
        EXPECT_EQ(step.field->text().size(), step.maxLength);
        // Cleared before the Tab, so a leftover value cannot affect how the next field takes the
        // focus.
        step.field->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// The three digits after a complete call are passed on to the report received field, and leaving
// the call also fills the report sent.
TEST_F(EntryWindowTest, DigitsAfterACompleteCallStartTheReport) {
    start();
    type(form.txtCall, "k1abc599");
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    EXPECT_EQ(textOf(*form.txtRSTR), "599");
    EXPECT_TRUE(form.txtRSTR->hasFocus());
    EXPECT_EQ(textOf(*form.txtRSTS), "599");  // filled when the call was left
    // Checked to be 0 once the digits have been passed on.
    EXPECT_EQ(state.entry.ForwardTarget, 0);

    // A call with a slash never passes a digit on.
    form.cmdClear->click();
    // The 5 after the slash stays in the call and the focus never leaves it.
    type(form.txtCall, "W1AW/M5");
    EXPECT_EQ(textOf(*form.txtCall), "W1AW/M5");
    EXPECT_TRUE(form.txtCall->hasFocus());
}

// A key a field cannot hold is passed to the next field: a letter leaves the report for the
// section, and a digit leaves the section for the report sent.
TEST_F(EntryWindowTest, KeysThatCannotBelongToAFieldMoveOnToTheNext) {
    start();
    form.txtRSTR->setFocus();
    // "c" cannot be part of a report, so it becomes the first letter of the section.
    typeOn("c");
    EXPECT_TRUE(form.txtSec->hasFocus());
    EXPECT_EQ(textOf(*form.txtSec), "C");
    // "t" stays in the section; "5" starts the report sent.
    typeOn("t5");
    EXPECT_EQ(textOf(*form.txtSec), "CT");
    EXPECT_TRUE(form.txtRSTS->hasFocus());
    EXPECT_EQ(textOf(*form.txtRSTS), "5");
    // "e" ends the report sent and begins the country.
    typeOn("79e");
    EXPECT_EQ(textOf(*form.txtRSTS), "579");
    EXPECT_TRUE(form.txtCntry->hasFocus());
    // The capital letter, completed from the prefix table like a typed one.
    ASSERT_FALSE(form.txtCntry->text().isEmpty());
    EXPECT_EQ(form.txtCntry->text().front(), QChar(u'E'));
    // The completion is selected after the typed letter, so the next key typed replaces it.
    EXPECT_EQ(form.txtCntry->selectedText(), form.txtCntry->text().mid(1));
}

// Double quotes are removed in every field, and a report keeps only digits.
TEST_F(EntryWindowTest, QuotesAndStrayKeysNeverReachTheFields) {
    start();
    type(form.txtCall, "K1\"ABC");
    form.txtSec->setFocus();
    type(form.txtSec, "\"");
    form.txtCntry->setFocus();
    // Puts the cursor at the end without a selection, so the quote would be added after the
    // looked-up "USA" rather than replace it.
    form.txtCntry->end(false);
    type(form.txtCntry, "\"");
    form.txtRSTS->setFocus();
    form.txtRSTS->clear();
    // The minus sign is dropped and the digits on either side stay: "5-9" gives "59".
    type(form.txtRSTS, "5-9");
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    EXPECT_EQ(textOf(*form.txtSec), "");
    EXPECT_EQ(textOf(*form.txtCntry), "USA");
    EXPECT_EQ(textOf(*form.txtRSTS), "59");
}

// One Enter stores the contact, appends it to the file, marks the section as worked, updates the
// totals and clears the entry.
TEST_F(EntryWindowTest, ACommittedContactIsStoredWrittenAndCounted) {
    start();
    // A single string fills all four fields, each key that does not fit a field moving on to the
    // next.
    type(form.txtCall, "k1abc599ct599");
    EXPECT_EQ(textOf(*form.txtCntry), "USA");
    enter(form.txtRSTS);
    ASSERT_EQ(state.logbook.log.ContactCount(), 1);
    // The time stored is UTC: local 13:05:09 plus the 5-hour offset gives 18:05:09.
    const Contact stored{"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "18:05:09"};
    EXPECT_EQ(state.logbook.log.record(1), stored);
    // Every field is quoted and separated by commas, and the line ends in CR LF.
    EXPECT_EQ(logFile(), "\"K1ABC\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/05\",\"18:05:09\"\r\n");
    EXPECT_TRUE(state.logbook.sections.isWorked(state.logbook.sections.find("CT")));
    EXPECT_EQ(textOf(*form.lblTotCon), "1");
    // Two points for the W/VE contact times one section multiplier gives 2.
    EXPECT_EQ(textOf(*form.lblTotScore), "2");
    for (const QLineEdit* field : fiveFields()) EXPECT_EQ(textOf(*field), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_EQ(textOf(*form.lblDialog), "");
    EXPECT_EQ(state.entry.MacroCall, "");

    // The next contact is checked against the first.
    type(form.txtCall, "K1ABC");
    // Enter on the same call stores nothing and names the stored record it duplicates, with its
    // section, date, time and record number.
    enter(form.txtCall);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(textOf(*form.lblDialog), "Duplicate K1ABC CT 2026/12/05 18:05:09  Rec#  1");
}

// Each section label's accessible name ends in "worked" or "needed", and Alt+N lists on the
// message line the sections that are still needed.
TEST_F(EntryWindowTest, SectionLabelsSayWorkedOrNeededAndAltNListsTheNeededOnes) {
    start(line({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "18:01:00"}));
    const auto spoken = [&](const char* abbreviation) {
        // Label10 is indexed by the section's position in the section table.
        return stdText(
            form.Label10.at(static_cast<std::size_t>(state.logbook.sections.find(abbreviation)))->accessibleName());
    };
    EXPECT_EQ(spoken("CT"), "CT, Connecticut, worked");
    EXPECT_EQ(spoken("EMA"), "EMA, East Massachusetts, needed");

    type(form.txtCall, "k1abc599ema599");
    enter(form.txtRSTS);
    ASSERT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(spoken("EMA"), "EMA, East Massachusetts, worked");

    form.txtCall->setFocus();
    QTest::keyClick(form.txtCall, Qt::Key_N, Qt::AltModifier);
    const std::string needed = textOf(*form.lblDialog);
    // rfind from position 0 is a starts-with test; with CT and EMA worked, 84 sections remain in
    // the list.
    EXPECT_EQ(needed.rfind("Sections needed (84): ME, NH, RI, VT, WMA, ", 0), 0u) << needed;
    EXPECT_EQ(needed.find("EMA"), std::string::npos) << needed;
    // The Alt+N key press must not reach the call field as a typed N.
    EXPECT_EQ(textOf(*form.txtCall), "") << "the key types nothing";
}

// Alt+R puts the score panel on the message line as one sentence, for a screen reader or speech.
TEST_F(EntryWindowTest, AltRSaysTheScoreAndRatesOnTheMessageLine) {
    start(line({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "18:01:00"}));
    form.txtCall->setFocus();
    QTest::keyClick(form.txtCall, Qt::Key_R, Qt::AltModifier);
    const std::string said = textOf(*form.lblDialog);
    // A starts-with check: one W/VE contact worth 2 points with one multiplier gives a score of 2;
    // the rates that follow depend on the clock, so only their label is checked.
    EXPECT_EQ(said.rfind("Score 2: 1 W/VE, 0 DX, 1 mults, rate ", 0), 0u) << said;
    EXPECT_NE(said.find(", last hour "), std::string::npos) << said;
    EXPECT_EQ(textOf(*form.txtCall), "") << "the key types nothing";
}

// A paste puts in the call field what typing would have moved on: the report's digits after the
// call. Enter refuses that call, as the edit window does, instead of storing it.
TEST_F(EntryWindowTest, APastedCallWithTheReportDigitsIsRefusedOnEnter) {
    start();
    form.txtCall->setFocus();
    // é and the tab are dropped and the text is uppercased, while the digits stay in the call
    // because a paste does not pass them on.
    QApplication::clipboard()->setText(QStringLiteral("k1ébc\t599"));
    QTest::keyClick(form.txtCall, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(textOf(*form.txtCall), "K1BC599");
    // The remaining fields are filled directly so that only the call is wrong when Enter is
    // pressed.
    for (auto [field, text] : {std::pair{form.txtRSTR, "599"}, {form.txtSec, "CT"}, {form.txtRSTS, "599"}}) {
        field->setFocus();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    // The focus is now on the report sent, so Enter is handled there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(state.logbook.log.ContactCount(), 0);
    EXPECT_EQ(textOf(*form.lblDialog), "Invalid Call Sign! The report digits belong in their own fields.");
    // The focus returns to the call field so the operator can correct the call.
    EXPECT_EQ(QApplication::focusWidget(), form.txtCall);
    EXPECT_EQ(work.read("Log.txt"), "");
}

// A DX station's exchange is its report alone: "DX" typed as its section is not stored, and
// England becomes a country multiplier.
TEST_F(EntryWindowTest, ADxStationGivenSectionDxIsStoredWithoutASection) {
    start();
    type(form.txtCall, "G3XYZ579");
    EXPECT_EQ(textOf(*form.txtCntry), "England");
    EXPECT_TRUE(form.Label3->isVisibleTo(&form));
    // Typed after the report has moved on, so the letters land in the section field.
    typeOn("dx");
    EXPECT_EQ(textOf(*form.txtSec), "DX");
    enter(form.txtSec);
    ASSERT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(state.logbook.log.record(1).section, "");
    EXPECT_EQ(state.logbook.log.record(1).reportReceived, "579");
    EXPECT_EQ(state.logbook.tallies.DXContactCount, 1);
    EXPECT_EQ(textOf(*form.lblTotSec), "1");
    ASSERT_EQ(form.List1->count(), 1);
    EXPECT_EQ(stdText(form.List1->item(0)->text()), "England");
    EXPECT_EQ(textOf(*form.lblStation[5]), "DX  1");
    // Five points for the DX contact times one country multiplier gives 5.
    EXPECT_EQ(textOf(*form.lblTotScore), "5");
}

// With every field empty, Enter shows the report sent message, moves the focus there and sets the
// missing-field flag.
TEST_F(EntryWindowTest, EnterWithAnEmptyEntryAsksForTheLastMissingField) {
    start();
    enter(form.txtCall);
    EXPECT_EQ(textOf(*form.lblDialog), "Need Report Sent!");
    EXPECT_TRUE(form.txtRSTS->hasFocus());
    EXPECT_TRUE(state.entry.MissingFieldFlag);
    EXPECT_EQ(state.logbook.log.ContactCount(), 0);
}

// When several fields are missing, the cases show that the message and focus belong to the field
// latest in the order section, report received, call, country, report sent, which matches the
// all-empty Enter case.
TEST_F(EntryWindowTest, RequiredFieldsAreCheckedInTheirOrder) {
    start();
    const struct {
        const char *call, *rstr, *sec, *rsts, *country, *message;
        QLineEdit* focus;
    } cases[] = {
        {"K1ABC", "599", "", "599", "usa", "Need Section!", form.txtSec},
        {"K1ABC", "", "", "599", "Canada", "Report Received!", form.txtRSTR},
        {"K1", "", "CT", "599", "USA", "Need Call Sign!", form.txtCall},
        {"K1", "599", "", "599", "", "Need Country!", form.txtCntry},
        {"G3XYZ", "599", "", "599", "England", "", nullptr},
    };
    for (const auto& c : cases) {
        form.lblDialog->clear();
        const char* values[] = {c.call, c.rstr, c.sec, c.rsts, c.country};
        // Indexes the five fields in the order fiveFields returns them: call, report received,
        // section, report sent, country.
        for (std::size_t i = 0; i < 5; ++i) fiveFields()[i]->setText(qtText(values[i]));
        // Runs the check directly, without any Enter key, so only the values set here decide the
        // result.
        form.frmcmp();
        // The flag must be set exactly when a field is expected to get the focus; the DX case
        // without a section is complete.
        EXPECT_EQ(state.entry.MissingFieldFlag, c.focus != nullptr) << c.message;
        EXPECT_EQ(textOf(*form.lblDialog), c.message);
        if (c.focus) {
            EXPECT_TRUE(c.focus->hasFocus()) << c.message;
        }
    }
}

// "XX" is not in the section table, so the contact is refused and the entry keeps what was typed.
TEST_F(EntryWindowTest, AnInvalidSectionIsRefusedAndTheFieldsStay) {
    start();
    type(form.txtCall, "K1ABC599XX");
    EXPECT_EQ(textOf(*form.txtSec), "XX");
    enter(form.txtSec);
    EXPECT_EQ(textOf(*form.lblDialog), "Invalid Section!");
    EXPECT_EQ(state.logbook.log.ContactCount(), 0);
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
}

// The present Canadian sections are stored; the old ones are refused with a message that names
// their replacements.
TEST_F(EntryWindowTest, TodaysCanadianSectionsAreStoredAndTheRetiredOnesRefused) {
    start();
    const struct {
        const char* typed;
        const char* section;
    } today[] = {
        {"ve3aaa599gh599", "GH"},   {"ve1bbb599nb599", "NB"}, {"vy2ccc599pe599", "PE"},
        {"ve8ddd599ter599", "TER"}, {"vy1eee599yt599", "YT"},
    };
    for (const auto& c : today) {
        type(form.txtCall, c.typed);
        EXPECT_EQ(textOf(*form.txtCntry), "Canada") << c.typed;
        enter(form.txtRSTS);
        // Records are numbered from 1, so the record at the contact count is the newest one.
        EXPECT_EQ(state.logbook.log.record(state.logbook.log.ContactCount()).section, c.section);
        EXPECT_TRUE(state.logbook.sections.isWorked(state.logbook.sections.find(c.section))) << c.section;
    }
    EXPECT_EQ(state.logbook.log.ContactCount(), 5);
    // The five contacts fill five different sections.
    EXPECT_EQ(textOf(*form.Label15), "Sections Worked: 5");

    const struct {
        const char* typed;
        const char* message;
    } retired[] = {
        {"ve1fff599mar599", "MAR is now NB, NS or PE"},
        {"ve3ggg599gta599", "GTA is now GH"},
        {"ve8hhh599nt599", "NT is now TER or YT"},
    };
    for (const auto& c : retired) {
        // A refused entry keeps its fields, so each case clears them before typing.
        form.cmdClear_Click();
        type(form.txtCall, c.typed);
        enter(form.txtRSTS);
        EXPECT_EQ(textOf(*form.lblDialog), c.message);
        EXPECT_EQ(state.logbook.log.ContactCount(), 5);
    }
    // Nothing from the refused retired sections reaches the file.
    EXPECT_EQ(logFile().find("MAR"), std::string::npos);
}

TEST_F(EntryWindowTest, LeavingACallFillsBothReportsWithTheDefault) {
    start();
    type(form.txtCall, "K1ABC");
    QTest::keyClick(form.txtCall, Qt::Key_Tab);
    EXPECT_TRUE(form.txtRSTR->hasFocus());
    EXPECT_EQ(textOf(*form.txtRSTR), "599");
    // The default is selected, which is why typing over it below replaces it rather than appending
    // to it.
    EXPECT_EQ(stdText(form.txtRSTR->selectedText()), "599");
    EXPECT_EQ(textOf(*form.txtRSTS), "599");
    // The values keyed messages use follow the call and the report as soon as the call field is
    // left.
    EXPECT_EQ(state.entry.MacroRST, "599");
    EXPECT_EQ(state.entry.MacroCall, "K1ABC");

    // Typing over the selected default replaces it.
    typeOn("57");
    EXPECT_EQ(textOf(*form.txtRSTR), "57");
}

// After a call found to be a duplicate, the digit that would begin the report is dropped and named
// on the message line, and the whole entry is emptied.
TEST_F(EntryWindowTest, ADigitPassedOnAfterADuplicateCallLeavesTheEntryEmpty) {
    start(line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"}));
    type(form.txtCall, "K1ABC5");
    EXPECT_EQ(stdText(form.lblDialog->text()), "Dupe: K1ABC \u2014 dropped 5");
    for (const QLineEdit* field : fiveFields()) EXPECT_EQ(textOf(*field), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
}

// Escape empties all five entry fields and Label19, and returns the focus to the call field.
TEST_F(EntryWindowTest, EscapeClearsTheEntry) {
    start();
    type(form.txtCall, "K1ABC599");
    form.txtCall->setFocus();
    QTest::keyClick(form.txtCall, Qt::Key_Escape);
    for (const QLineEdit* field : fiveFields()) EXPECT_EQ(textOf(*field), "");
    EXPECT_EQ(textOf(*form.Label19), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
}

TEST_F(EntryWindowTest, PostContestContactsTakeTheTypedUtcDateAndTime) {
    // Local 21:30 plus the 5-hour offset is 02:30 on the 6th in UTC, so the date offered is the
    // UTC date.
    fx.clock.local = {2026, 12, 5, 21, 30, 0};  // already the 6th in UTC
    start();
    form.mnuPostContest->trigger();
    EXPECT_TRUE(form.mnuPostContest->isChecked());
    EXPECT_TRUE(form.txtPostConTime->isVisibleTo(&form));
    EXPECT_EQ(textOf(*form.txtPostConDate), "2026/12/06") << "filled as the mode is switched on";
    form.txtPostConDate->setFocus();
    EXPECT_EQ(textOf(*form.txtPostConDate), "2026/12/06");
    // The date is selected when its field takes the focus, so a typed date replaces it.
    EXPECT_EQ(stdText(form.txtPostConDate->selectedText()), "2026/12/06");
    // Only digits are kept: the x is dropped and "20261207" stays as typed, to be read as a date
    // when the contact is stored.
    type(form.txtPostConDate, "20261207x");
    EXPECT_EQ(textOf(*form.txtPostConDate), "20261207");
    form.txtPostConTime->setFocus();
    // "a" is dropped, leaving "2201", which is stored as 22:01.
    type(form.txtPostConTime, "22a01");
    EXPECT_EQ(textOf(*form.txtPostConTime), "2201");

    form.txtCall->setFocus();
    type(form.txtCall, "K1ABC599ct");
    // Enter in the section commits, with both reports taken from the default that leaving the call
    // filled in.
    enter(form.txtSec);
    ASSERT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(state.logbook.log.record(1).date, "2026/12/07");
    EXPECT_EQ(state.logbook.log.record(1).time, "22:01");
    EXPECT_EQ(logFile(), "\"K1ABC\",\"599\",\"CT\",\"599\",\"USA\",\"2026/12/07\",\"22:01\"\r\n");
    // The date and time stay for the next contact.
    EXPECT_EQ(textOf(*form.txtPostConTime), "22:01");
    EXPECT_EQ(textOf(*form.txtPostConDate), "2026/12/07");

    form.mnuPostContest->trigger();
    EXPECT_FALSE(form.mnuPostContest->isChecked());
    EXPECT_FALSE(form.txtPostConTime->isVisibleTo(&form));
}

// Each case is refused with one beep and leaves the call in place: a two-digit year, 30 February,
// minute 60 and a time with only hours.
TEST_F(EntryWindowTest, PostContestDatesAndTimesMustBeUnambiguous) {
    start();
    form.mnuPostContest_Click();
    const struct {
        const char *date, *time, *message;
    } cases[] = {
        {"26/12/05", "2201", "Invalid date format!"},
        {"2026/02/30", "2201", "Invalid date format!"},
        {"2026/12/05", "2460", "Invalid time format!"},
        {"2026/12/05", "22", "Invalid time format!"},
    };
    for (const auto& c : cases) {
        form.txtPostConDate->setText(qtText(c.date));
        form.txtPostConTime->setText(qtText(c.time));
        form.txtCall->setText(QStringLiteral("K1ABC"));
        // The beep count before Enter, so exactly one more beep is expected.
        const int beeps = fx.ui.beeps;
        enter(form.txtCall);
        EXPECT_EQ(textOf(*form.lblDialog), c.message) << c.date << " " << c.time;
        EXPECT_EQ(fx.ui.beeps, beeps + 1);
        EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    }
    EXPECT_EQ(state.logbook.log.ContactCount(), 0);
}

// With the log already at MaxContacts, the entry is refused with a beep, and both the fields and
// the file stay as they were.
TEST_F(EntryWindowTest, AFullLogRefusesTheContactAndKeepsTheFields) {
    start(testing::records(MaxContacts));
    const std::string before = logFile();
    type(form.txtCall, "W9XYZ599wi");
    const int beeps = fx.ui.beeps;
    enter(form.txtSec);
    EXPECT_EQ(state.logbook.log.ContactCount(), MaxContacts);
    EXPECT_EQ(textOf(*form.lblDialog), "Log full: 11000 contacts! This contact was not stored.");
    EXPECT_GT(fx.ui.beeps, beeps);
    EXPECT_EQ(textOf(*form.txtCall), "W9XYZ");
    EXPECT_EQ(textOf(*form.txtSec), "WI");
    EXPECT_EQ(logFile(), before);
}

TEST_F(EntryWindowTest, AFailedAppendIsReportedAndNothingIsKept) {
    start(line({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"}));
    const std::string before = logFile();
    // The disk takes only 20 more bytes, fewer than the quoted record needs.
    fx.files.diskRoom = 20;  // the disk fills up halfway through the record
    type(form.txtCall, "K1ABC599ct");
    enter(form.txtSec);
    // The first message is the question asked at start-up; the write error is the second.
    ASSERT_EQ(fx.ui.messages.size(), 2u);  // after the start-up question
    EXPECT_EQ(fx.ui.messages.back().title, "Error Writing Log");
    // The operating system's text for a full disk appears in the message.
    EXPECT_NE(fx.ui.messages.back().text.find(std::strerror(ENOSPC)), std::string::npos);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(state.logbook.sections.SectionsWorked(), 1);
    EXPECT_EQ(textOf(*form.txtCall), "K1ABC");
    // The bytes that were written before the disk filled are removed, so the file ends where it
    // did before the append.
    EXPECT_EQ(logFile(), before) << "the half record is taken back out";
    EXPECT_EQ(form.focusWidget(), form.txtCall);

    // Once the disk has room again the same entry commits.
    fx.files.diskRoom.reset();
    enter(form.txtSec);
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
    // The file grows by exactly the new record's line.
    EXPECT_EQ(logFile(), before + line(state.logbook.log.record(2)));
}

TEST_F(EntryWindowTest, AClockThatDisagreesWithItselfIsReportedAtTheCommit) {
    start();
    // 5 + 2/60 hours is 5 h 02 min, so local time plus the stored 5 hours is two minutes behind
    // UTC.
    fx.clock.systemUtcOffsetHours = 5.0 + 2.0 / 60;  // UTC two minutes later than local + offset
    type(form.txtCall, "K1ABC599ct");
    enter(form.txtSec);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    const std::string warning = "Check the clock: local time + UTC offset is more than a minute off UTC!";
    EXPECT_EQ(textOf(*form.lblDialog), warning);
    // The warning is shown in red.
    EXPECT_TRUE(form.lblDialog->styleSheet().contains(QStringLiteral("#FF0000")));
    // Typing the next call does not hide it; a real message still shows and then gives way to it.
    typeOn("K");
    EXPECT_EQ(textOf(*form.lblDialog), warning);
    // "K" is no complete contact: the country message replaces the warning, and clearing the entry
    // brings the warning back.
    enter(form.txtCall);
    EXPECT_EQ(textOf(*form.lblDialog), "Need Country!");
    form.cmdClear->click();
    EXPECT_EQ(textOf(*form.lblDialog), warning);

    // One minute apart is within tolerance, so the next commit clears the warning.
    fx.clock.systemUtcOffsetHours = 5.0 + 1.0 / 60;  // a minute is tolerated
    type(form.txtCall, "K2ABC599eny");
    enter(form.txtSec);
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(textOf(*form.lblDialog), "");
}

TEST_F(EntryWindowTest, TheStationWindowsDoneChecksTheClock) {
    // A half-hour difference is enough for the warning to be shown as soon as the window opens.
    fx.clock.systemUtcOffsetHours = 5.5;  // the stored offset of 5 hours is half an hour out
    start();
    EXPECT_EQ(textOf(*form.lblDialog), "Check the clock: local time + UTC offset is more than a minute off UTC!");
}

// With the worked-country list full, a new DX country is not added, but the contact is still
// stored and counted as DX.
TEST_F(EntryWindowTest, AFullWorkedCountryListStillStoresTheContact) {
    start();
    // Fills the list to its limit with made-up country names before any contact is made.
    for (int i = 0; i < MaxWorkedCountries; ++i) state.logbook.workedCountries.add("Country " + std::to_string(i));
    type(form.txtCall, "G3XYZ579");
    // Enter in the report received commits: a DX contact needs no section.
    enter(form.txtRSTR);
    ASSERT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_EQ(state.logbook.workedCountries.WorkedCountryCount(), MaxWorkedCountries);
    EXPECT_FALSE(state.logbook.workedCountries.contains("England"));
    EXPECT_EQ(state.logbook.tallies.DXContactCount, 1);
}

// Once a duplicate call is found, every key of its exchange is dropped, even those typed after the
// hold time has run out.
TEST_F(EntryWindowTest, TheRestOfADuplicatesExchangeIsDroppedEvenWhenTheHoldEndsInItsMiddle) {
    const std::string logged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});
    start(logged);
    typeAtSpeed("K1ABC599C");
    // Three seconds pass between the C and the T of the section.
    fx.clock.monotonic += 3'000'000'000;  // the hold runs out between two keys of the exchange
    typeAtSpeed("T599\r");
    EXPECT_EQ(logFile(), logged);
    // All the keys after the call, "599CT599", are named on the message line as dropped.
    EXPECT_EQ(stdText(form.lblDialog->text()), "Dupe: K1ABC \u2014 dropped 599CT599");
    EXPECT_EQ(textOf(*form.txtCall), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
}

// After the duplicate's Enter, a new call with its exchange is stored whether it follows at once
// or after a pause of up to four seconds.
TEST_F(EntryWindowTest, AnExchangeTypedAnyTimeAfterTheDuplicatesEnterIsStored) {
    const std::string logged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});
    start(logged);
    std::string expected = logged;
    const struct {
        std::int64_t pauseMs;
        const char* call;
    } rows[] = {{0, "W1AA"}, {500, "W1AB"}, {2900, "W1AC"}, {3000, "W1AD"}, {4000, "W1AE"}};
    for (const auto& row : rows) {
        // The duplicate with its exchange and Enter adds nothing to the file.
        typeAtSpeed("K1ABC599CT599\r");
        typeAtSpeed(std::string(row.call) + "599CT599\r", row.pauseMs);
        // Only the new call's line is expected to be added in each row.
        expected += line({row.call, "599", "CT", "599", "USA", "2026/12/05", "18:05:09"});
        EXPECT_EQ(logFile(), expected) << row.pauseMs << " ms";
    }
}

// Esc after a duplicate clears the entry and ends the hold as Enter does, though the window
// takes Esc before the field: the exchange typed next is stored, even at once.
TEST_F(EntryWindowTest, EscAfterADuplicateEndsTheHoldAndTheNextExchangeIsStored) {
    const std::string logged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});
    start(logged);
    std::string expected = logged;
    const struct {
        const char* duplicate;  // found as the exchange goes on, or by Enter
        const char* next;
    } rows[] = {{"K1ABC599", "W1AW"}, {"K1ABC\r", "W1AX"}};
    for (const auto& row : rows) {
        // The first row's duplicate is found while its exchange is being typed; the second row's
        // is found by Enter.
        typeAtSpeed(row.duplicate);
        // The Escape character sent as a key.
        typeAtSpeed("\x1b");
        typeAtSpeed(std::string(row.next) + "599CT599\r");
        expected += line({row.next, "599", "CT", "599", "USA", "2026/12/05", "18:05:09"});
        EXPECT_EQ(logFile(), expected) << row.duplicate;
    }
}

// A whole exchange begun one second after the Enter that found a duplicate is dropped and named;
// typed again at once, it is stored.
TEST_F(EntryWindowTest, AnExchangeBegunInsideAQuietHoldIsDroppedAndSaid) {
    const std::string logged = line({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});
    start(logged);
    // Enter finds the duplicate after the call alone, so no keys of its exchange are dropped here.
    typeAtSpeed("K1ABC\r");  // the duplicate found by Enter: nothing of its exchange is left
    typeAtSpeed("W1AW599CT599\r", 1000);
    EXPECT_EQ(logFile(), logged);
    EXPECT_EQ(stdText(form.lblDialog->text()), "Dupe: K1ABC \u2014 dropped W1AW599CT599");
    // Typed again immediately after the drop, the same exchange is stored.
    typeAtSpeed("W1AW599CT599\r");
    EXPECT_EQ(logFile(), logged + line({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "18:05:09"}));
}

// The US possessions take part as W/VE stations: a section, two points, no country multiplier.
TEST_F(EntryWindowTest, TheUsPossessionsAreLoggedWithTheirSections) {
    start();
    // Each call's exchange is typed with the report passed on and the section after it, and Enter
    // commits; the report sent takes the default.
    typeAtSpeed("KH2XYZ599PAC\r");
    typeAtSpeed("KP2AB599VI\r");
    EXPECT_EQ(logFile(), line({"KH2XYZ", "599", "PAC", "599", "Guam", "2026/12/05", "18:05:09"}) +
                             line({"KP2AB", "599", "VI", "599", "Virgin Is.", "2026/12/05", "18:05:09"}));
    // Both contacts count as sections worked, none as DX, and neither country enters the DX list.
    EXPECT_EQ(state.logbook.sections.SectionsWorked(), 2);
    EXPECT_EQ(state.logbook.tallies.DXContactCount, 0);
    EXPECT_EQ(form.List1->count(), 0) << "no DX country worked";
}

// An unknown prefix or a number in the country field is refused as no country, while a station at
// sea is stored with neither section nor country.
TEST_F(EntryWindowTest, ADxContactNeedsACountryButAStationAtSeaNeedsNone) {
    start();
    // An unknown prefix shows "Not Found", which is no country and no multiplier.
    type(form.txtCall, "Q1AB599");
    EXPECT_EQ(textOf(*form.txtCntry), "Not Found");
    enter(form.txtRSTR);
    EXPECT_EQ(textOf(*form.lblDialog), "Need Country!");
    EXPECT_EQ(logFile(), "");

    // Typed on past the report, "559" is no country either.
    form.cmdClear->click();
    // The spaces carry the typing on to the country field, which ends up holding "559".
    typeOn("ja1xyz579   559\r");
    EXPECT_EQ(textOf(*form.txtCntry), "559");
    EXPECT_EQ(textOf(*form.lblDialog), "Need Country!");
    EXPECT_EQ(logFile(), "");

    form.cmdClear->click();
    typeOn("W1AW/MM\r");
    // The /MM station is stored with both reports at 599 and an empty section and country.
    EXPECT_EQ(logFile(), line({"W1AW/MM", "599", "", "599", "", "2026/12/05", "18:05:09"}));
    EXPECT_EQ(state.logbook.workedCountries.WorkedCountryCount(), 0);
    // The contact earns 5 points, but with no multiplier yet the score is 0.
    EXPECT_EQ(textOf(*form.lblTotScore), "0");  // 5 points, but no multiplier yet

    // A country typed for a station at sea is not stored and counts for nothing.
    type(form.txtCall, "G3XYZ/MM ");
    form.txtCntry->setText(QStringLiteral("England"));
    enter(form.txtCntry);
    EXPECT_EQ(state.logbook.log.record(2).country, "");
    EXPECT_EQ(state.logbook.workedCountries.WorkedCountryCount(), 0);
    // Both stations at sea are counted as DX contacts.
    EXPECT_EQ(state.logbook.tallies.DXContactCount, 2);
}

// The same filter applies to text arriving by key, paste or input method; the keyed messages see
// only the filtered text.
TEST_F(EntryWindowTest, EveryFieldKeepsOneRuleForKeysPastesAndInputMethods) {
    start();
    const struct {
        QLineEdit* field;
        QString arriving;
        const char* kept;
    } cases[] = {
        {form.txtCall, QStringLiteral("k1\u00f1ab\"c"), "K1ABC"},
        {form.txtRSTR, QStringLiteral("5x9"), "59"},
        {form.txtRSTS, QStringLiteral("5\u00f19"), "59"},
        {form.txtSec, QStringLiteral("eny"), "ENY"},
        {form.txtSec, QStringLiteral("c?t\u00e9"), "CT"},
        {form.txtCntry, QStringLiteral("Cura\u00e7ao\""), "Curaao"},
    };
    // The helper feeds the arriving text to the field and expects only the kept part to remain.
    for (const auto& c : cases) testing::expectArrivingTextKept(*c.field, c.arriving, c.kept);
    // Pasted text is filtered before it is cut to the field's length.
    form.txtRSTR->clear();
    // Filtering comes first: "ñ5 9x9" becomes "599", which fits the three-character limit.
    QApplication::clipboard()->setText(QStringLiteral("\u00f15 9x9"));
    form.txtRSTR->paste();
    EXPECT_EQ(textOf(*form.txtRSTR), "599");
    // Four digits arrive and the field keeps the first three.
    QApplication::clipboard()->setText(QStringLiteral("5999"));
    form.txtRSTR->clear();
    form.txtRSTR->paste();
    EXPECT_EQ(textOf(*form.txtRSTR), "599");
    // Non-ASCII keys typed into a report never reach it.
    form.txtRSTR->clear();
    form.txtRSTR->setFocus();
    QTest::keyClick(form.txtRSTR, '5');
    for (const QString& typed : {QStringLiteral("\u00f1"), QStringLiteral("\u00e9")}) {
        // Key code 0 with text only, as an input method sends it; such keys must not reach the
        // report.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(form.txtRSTR, &key);
    }
    QTest::keyClick(form.txtRSTR, '9');
    EXPECT_EQ(textOf(*form.txtRSTR), "59");
    // The keyed messages see the field as it holds the text.
    form.txtCall->clear();
    QApplication::clipboard()->setText(QStringLiteral("w1\"aw"));
    form.txtCall->paste();
    // The call macro sees the pasted call after uppercasing and after the quote is dropped.
    EXPECT_EQ(state.entry.MacroCall, "W1AW");
    // The report macro follows text that is set, not only typed.
    form.txtRSTS->setText(QStringLiteral("5n9"));
    EXPECT_EQ(state.entry.MacroRST, "59");
}

// Escape from any of the five fields clears the whole entry and returns the focus to the call.
TEST_F(EntryWindowTest, EscapeClearsTheEntryFromEveryField) {
    start();
    for (QLineEdit* field : fiveFields()) {
        // The entry is typed again in each round so there is always something to clear.
        type(form.txtCall, "K1ABC599ct");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        for (const QLineEdit* emptied : fiveFields())
            EXPECT_EQ(textOf(*emptied), "") << field->objectName().toStdString();
        EXPECT_TRUE(form.txtCall->hasFocus());
    }
}

// Enter in the call field first fills the reports as leaving the call does, then runs the
// completeness check, which finds only the section missing.
TEST_F(EntryWindowTest, EnterInTheCallFieldLeavesTheCallFirst) {
    start();
    type(form.txtCall, "K1ABC");
    enter(form.txtCall);
    // The reports were filled as leaving the call fills them; only the section is missing.
    EXPECT_EQ(textOf(*form.txtRSTR), "599");
    EXPECT_EQ(textOf(*form.txtRSTS), "599");
    EXPECT_EQ(textOf(*form.lblDialog), "Need Section!");
    EXPECT_TRUE(form.txtSec->hasFocus());
}

// The message names the stored record; the file is not written.
TEST_F(EntryWindowTest, EnterOnADuplicateCallReportsTheDuplicateAndCommitsNothing) {
    const std::string logged = line({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "17:00:00"});
    start(logged);
    type(form.txtCall, "W1AW");
    enter(form.txtCall);
    EXPECT_EQ(textOf(*form.lblDialog), "Duplicate W1AW CT 2026/12/05 17:00:00  Rec#  1");
    EXPECT_EQ(logFile(), logged);
}

// The buttons can take the focus only from a mouse click, so the keyboard never reaches them.
TEST_F(EntryWindowTest, ButtonsTakeTheFocusOnlyFromTheMouse) {
    start();
    for (QPushButton* button : {form.cmdClear, form.cmdDup, form.cmdList})
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << stdText(button->text());
    // Edit and Delete are reached from the recent contacts, shown only for a chosen row.
    // Space at the start of the country and Tab after Tab move through the fields, never a button.
    form.txtCntry->setFocus();
    // Space at the start of the country moves the focus on, like a Tab.
    QTest::keyClick(form.txtCntry, Qt::Key_Space);
    // Twelve Tabs make more than a full round of the fields, so a button in the Tab order would be
    // reached.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr) << "after " << i << " Tabs";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

}  // namespace
}  // namespace topband
