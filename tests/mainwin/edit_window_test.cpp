// The edit window as the operator uses it from the recent-contacts list: what Done accepts,
// what it refuses, and what reaches Log.txt.
#include <QClipboard>

#include "tests/mainwin/recent_contacts_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::contact;
using testing::line;
using testing::RecentContactsTest;

// Rows are newest first: with three contacts, row 2 is record 1.
const std::vector<Contact> kLog = {contact("W1AW", "CT"), contact("K1ABC", "EMA"), contact("G3XYZ", "", "England")};

// Sends the text as key clicks into an emptied, focused field, so every character goes through the
// field's own key filtering as typing would; setText and insert, used elsewhere here, skip that
// filtering.
void retype(QLineEdit& field, const QString& typed) {
    field.clear();
    field.setFocus();
    QTest::keyClicks(&field, typed);
}

// Each test starts from the three contacts of kLog. The before field holds the log text captured
// ahead of an action, so the test can show that Log.txt did not change.
class EditWindowTest : public RecentContactsTest {
protected:
    void SetUp() override { start(kLog); }
    std::string before;
};

// Row 1 of the three is record 2, K1ABC. Return in the report-sent field stores the edit as Done
// would. Typed vt is stored as VT, and 579" is stored as 579 with the quote dropped.
TEST_F(EditWindowTest, OpensWithTheRowsContactAndStoresTheCheckedChange) {
    editRow(1, [](frmEditCon& w) {
        EXPECT_EQ(stdText(w.windowTitle()), "Edit Contact Entry");
        EXPECT_EQ(textOf(w.txtEditCall), "K1ABC");
        EXPECT_EQ(textOf(w.txtEditSec), "EMA");
        EXPECT_EQ(textOf(w.txtEditDate), "2026/12/05");
        EXPECT_EQ(textOf(w.txtEditTime), "22:01:07");
        EXPECT_FALSE(w.Label1.isVisible() || w.Label2.isVisible() || w.cmdDeleteDupe.isVisible());
        retype(w.txtEditSec, QStringLiteral("vt"));
        retype(w.txtEditNum, QStringLiteral("579\""));
        QTest::keyClick(&w.txtEditNum, Qt::Key_Return);
    });
    // The fields run call, report received, section, report sent, country, date, time, which is
    // why txtEditNum's 579 lands fourth.
    const Contact changed{"K1ABC", "599", "VT", "579", "USA", "2026/12/05", "22:01:07"};
    // Only the edited contact's line changes, and the file keeps its order.
    EXPECT_EQ(logText(), line(kLog[0]) + line(changed) + line(kLog[2]));
    EXPECT_EQ(state.logbook.log.record(2), changed);
    // The reload recounts: EMA is gone, VT came.
    EXPECT_TRUE(state.logbook.sections.isWorked(state.logbook.sections.find("VT")));
    EXPECT_FALSE(state.logbook.sections.isWorked(state.logbook.sections.find("EMA")));
    // CT (W1AW) and VT (K1ABC) are worked, and G3XYZ sends none, so the count is 2.
    EXPECT_EQ(state.logbook.sections.SectionsWorked(), 2);
    EXPECT_EQ(textOf(*form.Label15), "Sections Worked: 2");
    // The section column, newest first: G3XYZ has no section, then the edited VT, then CT.
    EXPECT_EQ(column(3), (std::vector<std::string>{"", "VT", "CT"}));
    EXPECT_FALSE(buttonsShown());
}

// The first window stores nothing, because Done with the contact's own call changes no text. The
// second types the call of another logged contact: Done refuses, shows the dupe marks and beeps
// once, and leaves the window open, so it is closed by hand.
TEST_F(EditWindowTest, AnotherLoggedCallIsADupeAndNothingIsStored) {
    before = logText();
    bool dupeShown = false;
    int beeps = 0;
    editRow(1, [&](frmEditCon& w) {
        // The contact's own call is no duplicate of itself.
        QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
    });
    EXPECT_EQ(logText(), before);
    editRow(1, [&](frmEditCon& w) {
        // The beep count is measured around this Done alone.
        const int beepsBefore = fx.ui.beeps;
        retype(w.txtEditCall, QStringLiteral("w1aw"));
        QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
        dupeShown = w.Label1.isVisible() && w.Label1.text() == QStringLiteral("  Dupe!") &&
                    w.cmdDeleteDupe.isVisible() && w.cmdDeleteDupe.text() == QStringLiteral("Delete Dupe");
        beeps = fx.ui.beeps - beepsBefore;
        w.close();
    });
    EXPECT_TRUE(dupeShown);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(state.logbook.log.record(2).call, "K1ABC");
}

// The marks follow every change to the call, not only Done. W1AW shows them; a Backspace down to
// W1A hides them. The label is drawn in red.
TEST_F(EditWindowTest, TheDupeMarkFollowsTheCallAsItIsChanged) {
    std::vector<bool> shown;
    editRow(1, [&](frmEditCon& w) {
        const auto marks = [&] { shown.push_back(w.Label1.isVisible() && w.cmdDeleteDupe.isVisible()); };
        marks();
        retype(w.txtEditCall, QStringLiteral("w1aw"));
        marks();
        QTest::keyClick(&w.txtEditCall, Qt::Key_Backspace);
        marks();
        EXPECT_TRUE(w.Label1.styleSheet().contains(QStringLiteral("#FF0000")));
        w.close();
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

// The queued Yes answers the "Are you sure?" question. Return on the duplicate G3XYZ shows Delete
// Dupe. Clicking it removes the contact being edited, K1ABC, and keeps the older G3XYZ.
TEST_F(EditWindowTest, DeleteDupeDeletesTheEditedContactAfterTheQuestion) {
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    editRow(1, [](frmEditCon& w) {
        retype(w.txtEditCall, QStringLiteral("G3XYZ"));
        QTest::keyClick(&w.txtEditCall, Qt::Key_Return);
        QTest::mouseClick(&w.cmdDeleteDupe, Qt::LeftButton);
    });
    EXPECT_TRUE(fx.ui.shownMessageTitled("Are you sure?"));
    EXPECT_EQ(logText(), line(kLog[0]) + line(kLog[2]));
    EXPECT_EQ(column(1), (std::vector<std::string>{"G3XYZ", "W1AW"}));
}

// One section check. invalidMark is whether Label2 should be shown after Done.
struct SectionCase {
    const char* section;
    const char* country;
    const char* refusal;  // the window's message; empty when stored
    bool invalidMark;
};

// Row 2 is record 1, W1AW. The country is set with setText, so completion does not change it. A
// section is needed only for USA and Canada. An empty USA section asks for one without the invalid
// mark, while any section given to England is marked invalid.
TEST_F(EditWindowTest, SectionMustBeInTheTableForWAndVeStations) {
    const SectionCase cases[] = {
        {"XX", "USA", "Invalid Section!", true},     {"1A", "USA", "Invalid Section!", true},
        {"", "USA", "Need Section!", false},         {"", "England", "", false},
        {"CT", "England", "Invalid Section!", true}, {"ONS", "Canada", "", false},
    };
    for (const SectionCase& c : cases) {
        std::string refusal;
        bool invalidShown = false;
        editRow(2, [&](frmEditCon& w) {
            retype(w.txtEditSec, qtText(c.section));
            w.txtEditPre.setText(qtText(c.country));
            QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
            invalidShown = w.isVisible() && w.Label2.isVisible();
            // The message is read only while the window is open, since a closed window means Done
            // stored the edit.
            refusal = w.isVisible() ? textOf(w.lblEditMessage) : "";
            if (w.isVisible()) w.close();
        });
        EXPECT_EQ(refusal, c.refusal) << c.section << " " << c.country;
        EXPECT_EQ(invalidShown, c.invalidMark) << c.section << " " << c.country;
        // Record 1 holds the typed section exactly when the case has no refusal. An empty section
        // with USA leaves CT in place, which differs from "", matching the refusal.
        EXPECT_EQ(state.logbook.log.record(1).section == c.section, *c.refusal == 0) << c.section << " " << c.country;
    }
}

// Label2 stays hidden until Return checks the section. After that it tracks each retype: CT hides
// it, and C, which is not in the table, shows it again.
TEST_F(EditWindowTest, TheInvalidMarkFollowsTheSectionAsItIsCorrected) {
    std::vector<bool> shown;
    editRow(1, [&](frmEditCon& w) {
        retype(w.txtEditSec, QStringLiteral("XX"));
        shown.push_back(w.Label2.isVisible());  // not before Done has checked it
        QTest::keyClick(&w.txtEditSec, Qt::Key_Return);
        shown.push_back(w.Label2.isVisible());
        retype(w.txtEditSec, QStringLiteral("ct"));
        shown.push_back(w.Label2.isVisible());
        retype(w.txtEditSec, QStringLiteral("C"));
        shown.push_back(w.Label2.isVisible());
        w.close();
    });
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

// What the entry refuses at its commit, Done refuses too, and says why in the window.
TEST_F(EditWindowTest, DoneRefusesWhatTheEntryRefuses) {
    // A member pointer lets one loop retype any field and press Return in it. Row 0 is record 3,
    // G3XYZ, so the country case starts from England.
    const struct {
        int row;
        QLineEdit frmEditCon::*field;
        const char* typed;
        const char* refusal;
    } cases[] = {
        // A country no table knows would count as a DX multiplier.
        {0, &frmEditCon::txtEditPre, "Atlantis", "Need Country!"},
        // The tail of an exchange typed into the call.
        {1, &frmEditCon::txtEditCall, "UA3ABC599599",
         "Invalid Call Sign! The report digits belong in their own fields."},
        {1, &frmEditCon::txtEditCall, "K1", "Need Call Sign!"},
        {1, &frmEditCon::txtEditCk, "", "Report Received!"},
        {1, &frmEditCon::txtEditNum, "", "Need Report Sent!"},
        // At sea a station has no country and so no section.
        {1, &frmEditCon::txtEditCall, "K1ABC/MM", "Invalid Section!"},
    };
    before = logText();
    for (const auto& c : cases) {
        std::string refusal;
        bool focused = false;
        editRow(c.row, [&](frmEditCon& w) {
            retype(w.*c.field, qtText(c.typed));
            QTest::keyClick(&(w.*c.field), Qt::Key_Return);
            refusal = w.isVisible() ? textOf(w.lblEditMessage) : "(stored)";
            // Focus may also be on the section, because the /MM case types the call but is refused
            // for the section.
            focused = w.focusWidget() == &(w.*c.field) || w.focusWidget() == &w.txtEditSec;
            if (w.isVisible()) w.close();
        });
        EXPECT_EQ(refusal, c.refusal) << c.typed;
        EXPECT_TRUE(focused) << c.typed;
        // before is captured once, so every case must leave Log.txt as it started.
        EXPECT_EQ(logText(), before) << c.typed;
    }
}

// The section is emptied as well, and the stored contact has neither section nor country. After
// the reload EMA no longer counts as worked.
TEST_F(EditWindowTest, AStationAtSeaIsStoredWithoutCountryOrSection) {
    editRow(1, [](frmEditCon& w) {
        retype(w.txtEditCall, QStringLiteral("k1abc/mm"));
        retype(w.txtEditSec, QString());
        QTest::keyClick(&w.txtEditSec, Qt::Key_Return);
    });
    EXPECT_EQ(state.logbook.log.record(2), (Contact{"K1ABC/MM", "599", "", "599", "", "2026/12/05", "22:01:07"}));
    EXPECT_FALSE(state.logbook.sections.isWorked(state.logbook.sections.find("EMA")));
}

// For each of the seven fields, a 9 is inserted and then Esc is pressed. The window must end
// rejected, the log must be unchanged, and the main window's call field must have focus.
TEST_F(EditWindowTest, EscInEveryFieldClosesWithoutStoringAndTheNextExchangeGoesToTheEntry) {
    before = logText();
    for (QLineEdit frmEditCon::*field :
         {&frmEditCon::txtEditCall, &frmEditCon::txtEditNum, &frmEditCon::txtEditCk, &frmEditCon::txtEditSec,
          &frmEditCon::txtEditPre, &frmEditCon::txtEditDate, &frmEditCon::txtEditTime}) {
        bool closed = false;
        editRow(1, [&](frmEditCon& w) {
            (w.*field).setFocus();
            (w.*field).insert(QStringLiteral("9"));
            QTest::keyClick(&(w.*field), Qt::Key_Escape);
            closed = !w.isVisible() && w.result() == QDialog::Rejected;
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(logText(), before);
        EXPECT_EQ(form.focusWidget(), form.txtCall);
    }
    // The offscreen platform has no window manager to give the main window the keyboard back.
    QApplication::setActiveWindow(&form);
    // ASSERT stops the test if the main window never becomes active, because the keys below go to
    // whatever widget has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The string includes \r, so the last key is Enter and commits the exchange, which the entry
    // splits into call UA3ABC and two 599 reports.
    for (const char k : std::string("UA3ABC599599\r")) QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(logText(),
              before + line(Contact{"UA3ABC", "599", "", "599", "European Russia", "2026/12/05", "18:05:09"}));
}

struct TimeCase {
    const char* date;
    const char* time;
    const char* refusal;     // title of the message, or empty
    const char* storedDate;  // as stored when accepted
    const char* storedTime;
};

// Cases refused: a time of 25:00, month 13, a two-digit year, and a one-digit minute (22:1). Cases
// accepted: one-digit parts such as 2026/1/5 and 7:05, and digits with no separators such as
// 20261206 and 0930. Accepted values are stored zero-padded, with :00 added for the seconds.
TEST_F(EditWindowTest, HandTypedDatesAndTimesAreCheckedAndStoredZeroPadded) {
    const TimeCase cases[] = {
        {"2026/12/05", "25:00", "Invalid Time Format!", "", ""},
        {"2024/13/01", "22:01:07", "Invalid Date Format!", "", ""},
        {"24/12/05", "22:01:07", "Invalid Date Format!", "", ""},
        {"2026/12/05", "22:1", "Invalid Time Format!", "", ""},
        {"2026/1/5", "7:05", "", "2026/01/05", "07:05:00"},
        {"20261206", "0930", "", "2026/12/06", "09:30:00"},
    };
    for (const TimeCase& c : cases) {
        // The messages are cleared on each pass, so shownMessageTitled and the empty check see
        // only this case.
        fx.ui.messages.clear();
        before = logText();
        editRow(2, [&](frmEditCon& w) {
            retype(w.txtEditDate, qtText(c.date));
            retype(w.txtEditTime, qtText(c.time));
            QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
            if (w.isVisible()) w.close();
        });
        if (*c.refusal != 0) {
            EXPECT_TRUE(fx.ui.shownMessageTitled(c.refusal)) << c.date << " " << c.time;
            EXPECT_EQ(logText(), before) << c.date << " " << c.time;
        } else {
            EXPECT_TRUE(fx.ui.messages.empty()) << c.date << " " << c.time;
            // Row 2 is record 1; each accepted case overwrites what the one before it stored.
            EXPECT_EQ(state.logbook.log.record(1).date, c.storedDate);
            EXPECT_EQ(state.logbook.log.record(1).time, c.storedTime);
        }
    }
}

TEST_F(EditWindowTest, LeavingAnInvalidTimeSaysSoAndReturnsToTheField) {
    bool backInTime = false;
    editRow(2, [&](frmEditCon& w) {
        // The window is made active so that Tab really moves focus on the offscreen platform, and
        // the hasFocus check means something.
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        retype(w.txtEditTime, QStringLiteral("99:99"));
        QTest::keyClick(&w.txtEditTime, Qt::Key_Tab);
        backInTime = w.txtEditTime.hasFocus();
        w.close();
    });
    EXPECT_TRUE(fx.ui.shownMessageTitled("Invalid Time Format!"));
    EXPECT_TRUE(backInTime);
}

// Each way in drops characters the record cannot hold. The quote typed into the call is filtered,
// the pasted report loses its quote and line end, and the letter and quote typed into the date go.
// parseLog then confirms that the whole Log.txt still reads back.
TEST_F(EditWindowTest, KeysAndPastedTextCannotBreakTheLogRecord) {
    editRow(2, [](frmEditCon& w) {
        retype(w.txtEditCall, QStringLiteral("w1\"aw"));
        QApplication::clipboard()->setText(QStringLiteral("5\"9\r\n9"));
        w.txtEditCk.clear();
        w.txtEditCk.paste();
        retype(w.txtEditDate, QStringLiteral("2026a/12/05\""));
        QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
    });
    // The report field holds three characters of what was pasted, quote and line end dropped.
    EXPECT_EQ(state.logbook.log.record(1), (Contact{"W1AW", "59", "CT", "599", "USA", "2026/12/05", "22:01:07"}));
    std::string error;
    EXPECT_TRUE(parseLog(logText(), error).has_value()) << error;
}

// Starting at position 0 and typing can completes from the prefix table. The first three
// characters show the table's spelling, Can, and the rest of the name stays selected, so the next
// key replaces it.
TEST_F(EditWindowTest, CountryCompletesFromThePrefixTable) {
    std::string shown;
    std::string selected;
    editRow(2, [&](frmEditCon& w) {
        w.txtEditPre.setFocus();
        w.txtEditPre.setCursorPosition(0);
        QTest::keyClicks(&w.txtEditPre, QStringLiteral("can"));
        shown = textOf(w.txtEditPre);
        selected = stdText(w.txtEditPre.selectedText());
        w.close();
    });
    EXPECT_EQ(shown.substr(0, 3), "Can");
    EXPECT_EQ(shown.substr(3), selected);
    EXPECT_FALSE(selected.empty());
}

TEST_F(EditWindowTest, AFailedRewriteIsReportedAndChangesNothing) {
    before = logText();
    // Makes the fixture's file replacement fail, so Done has to report the error.
    fx.files.failReplace = true;
    editRow(1, [](frmEditCon& w) {
        retype(w.txtEditSec, QStringLiteral("VT"));
        QTest::mouseClick(&w.cmdDone, Qt::LeftButton);
    });
    EXPECT_TRUE(fx.ui.shownMessageTitled("Error Saving Log"));
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(state.logbook.log.record(2).section, "EMA");
    // The record and the section column both still show EMA, so nothing changed in memory when the
    // write failed.
    EXPECT_EQ(column(3), (std::vector<std::string>{"", "EMA", "CT"}));
}

// Closing the window without Done drops the typed N1XX: the log text is the same and there are
// still three contacts.
TEST_F(EditWindowTest, ClosingWithoutDoneRewritesTheLogUnchanged) {
    before = logText();
    editRow(0, [](frmEditCon& w) {
        retype(w.txtEditCall, QStringLiteral("N1XX"));
        w.close();
    });
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(state.logbook.log.ContactCount(), 3);
}

}  // namespace
}  // namespace topband
