// The recent-contacts list: which contacts it shows, its sort, and the edit and delete
// buttons and the delete flow as the operator uses them.
#include "tests/mainwin/recent_contacts_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::contact;
using testing::line;
using testing::numberedLog;
using testing::RecentContactsTest;
using testing::whenModalOpens;

// Builds record numbers as text, from `newest` down to `oldest` inclusive, to match column 0 of a
// list shown newest first. When `newest` is below `oldest` the loop never runs and the result is
// empty, which is how the empty log is expected. For example, (21, 2) gives "21" down to "2",
// twenty entries.
std::vector<std::string> numbersDownFrom(int newest, int oldest) {
    std::vector<std::string> numbers;
    for (int i = newest; i >= oldest; --i) numbers.push_back(std::to_string(i));
    return numbers;
}

// One case of the list-count test: how many records the log holds and the lowest record number the
// default view should still show.
struct ListCount {
    int logged;
    int oldestShown;  // the lowest record number in the list of the last twenty
    // Googletest calls this to name a case in its output, so a failing case reads as a range of
    // records rather than as raw bytes.
    friend void PrintTo(const ListCount& c, std::ostream* os) {
        *os << c.logged << " logged → ";
        // Only the case with nothing logged has `logged` below `oldestShown`, so it prints as no
        // rows.
        if (c.logged < c.oldestShown)
            *os << "no rows";
        else
            *os << "records " << c.logged << " down to " << c.oldestShown;
    }
};

class ListCountTest : public RecentContactsTest, public ::testing::WithParamInterface<ListCount> {};

// The button's caption names the view on show: "Last 20" at start and "All" after one click, when
// every record from `count` down to 1 is listed. A second click brings back the twenty newest. The
// click must also hand the focus back to the call field.
TEST_P(ListCountTest, ShowsTheLastTwentyNewestFirstAndAllOnRequest) {
    const auto [count, oldestShown] = GetParam();
    start(numberedLog(count));
    EXPECT_EQ(column(0), numbersDownFrom(count, oldestShown));
    EXPECT_EQ(stdText(form.cmdList->text()), "Last 20");

    QTest::mouseClick(form.cmdList, Qt::LeftButton);
    EXPECT_EQ(stdText(form.cmdList->text()), "All");
    EXPECT_EQ(column(0), numbersDownFrom(count, 1));
    EXPECT_TRUE(form.txtCall->hasFocus());

    QTest::mouseClick(form.cmdList, Qt::LeftButton);
    EXPECT_EQ(column(0), numbersDownFrom(count, oldestShown));
}

// The boundaries of the twenty-row view. With 0 there are no rows. With 19 and 20 every record
// fits. With 21, record 1 drops out, so record 2 is the oldest shown.
INSTANTIATE_TEST_SUITE_P(Counts, ListCountTest,
                         ::testing::Values(ListCount{0, 1}, ListCount{19, 1}, ListCount{20, 1}, ListCount{21, 2}));

// The odd contact's date and time are kept exactly as stored. The others show as month/day and
// hours:minutes, so "22:01:07" shows as "22:01" and "03:04" is unchanged. It is logged last, so it
// is row 0, the row `newest` checks column by column.
TEST_F(RecentContactsTest, RowsShowMonthDayAndHoursMinutesOrTheTextAsStored) {
    Contact odd = contact("G3XYZ", "", "England", "7:5");
    odd.date = "12/1/2024";
    odd.reportReceived = "579";
    start({contact("K1ABC", "CT", "USA", "22:01:07"), contact("W1AW", "EMA", "USA", "03:04"), odd});
    // The column-by-column check below indexes eight columns, so a different count has to stop the
    // test here.
    ASSERT_EQ(form.ListView1->columnCount(), 8);
    const std::vector<std::string> newest = {"3", "G3XYZ", "579", "", "599", "12/1/2024", "7:5", "England"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(column(i).front(), newest[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(column(5), (std::vector<std::string>{"12/1/2024", "12/05", "12/05"}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"7:5", "03:04", "22:01"}));
}

TEST_F(RecentContactsTest, EditAndDeleteShowOnlyForASelectedRow) {
    start(numberedLog(3));
    EXPECT_FALSE(buttonsShown());
    // The list taking and losing the focus, and clicks below the last row, select nothing.
    form.ListView1->setFocus();
    form.txtCall->setFocus();
    // A point near the bottom edge of the viewport, below the three rows at its top, where a click
    // hits no item.
    const QPoint belowRows(20, form.ListView1->viewport()->height() - 3);
    bool editOpened = false;
    // Armed before the clicks: a modal edit window opened by one of them would block in its own
    // event loop, so only a timer queued beforehand can record it and close it. The 80 ms wait
    // lets this 50 ms timer fire.
    QTimer::singleShot(50, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            editOpened = true;
            modal->close();
        }
    });
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, belowRows);
    QTest::mouseClick(form.ListView1->viewport(), Qt::RightButton, {}, belowRows);
    QTest::qWait(80);
    EXPECT_FALSE(editOpened);
    EXPECT_FALSE(buttonsShown());

    clickRow(1);
    EXPECT_TRUE(buttonsShown());
}

// Rows run newest first, so row 1 of three is record 2, whose call is K2AA.
TEST_F(RecentContactsTest, ARightClickOnARowEditsThatRow) {
    start(numberedLog(3));
    std::string call;
    whenModalOpens([&call](QWidget& modal) {
        call = stdText(dynamic_cast<frmEditCon&>(modal).txtEditCall.text());
        modal.close();
    });
    clickRow(1, Qt::RightButton);
    EXPECT_EQ(call, "K2AA");
}

TEST_F(RecentContactsTest, AnEmptyListNeverOffersEditOrDelete) {
    start({});
    // Clicks where a first row would be, on a list that has none.
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    form.txtCall->setFocus();
    EXPECT_FALSE(buttonsShown());
}

TEST_F(RecentContactsTest, DeleteAfterSortingRemovesTheRecordInTheClickedRow) {
    start({contact("W1AW", "CT"), contact("K1ABC", "EMA"), contact("N1XX", "VT")});
    // A click on the header of column 1 sorts by call. Row 0 then holds K1ABC, the second record
    // in the file, not the first.
    QTest::mouseClick(form.ListView1->header()->viewport(), Qt::LeftButton, {},
                      QPoint(form.ListView1->header()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(column(1), (std::vector<std::string>{"K1ABC", "N1XX", "W1AW"}));
    // The answer the faked question gives when Delete asks "Are you sure?"; it has to be queued
    // before the click that asks.
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    clickRow(0);
    QTest::mouseClick(form.cmdDelete, Qt::LeftButton);

    ASSERT_TRUE(fx.ui.shownMessageTitled("Are you sure?"));
    EXPECT_FALSE(buttonsShown());
    // Only the record in the clicked row is gone; the other two stay in the file in their logged
    // order. The list keeps its sort by call, and the section count drops because only K1ABC
    // worked EMA.
    EXPECT_EQ(logText(), line(contact("W1AW", "CT")) + line(contact("N1XX", "VT")));
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(column(1), (std::vector<std::string>{"N1XX", "W1AW"}));
    EXPECT_EQ(state.logbook.sections.SectionsWorked(), 2);  // EMA went with its contact
}

// Answering No leaves the log file byte for byte as it was, yet the buttons hide, so an answer of
// either kind clears the selection.
TEST_F(RecentContactsTest, AnsweringNoKeepsTheLogButHidesTheButtons) {
    start(numberedLog(3));
    const std::string before = logText();
    fx.ui.messageAnswers.push_back(MessageAnswer::No);
    clickRow(0);
    QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(state.logbook.log.ContactCount(), 3);
    EXPECT_FALSE(buttonsShown());
}

TEST_F(RecentContactsTest, TheFocusComesBackToTheCallAfterEditAndDelete) {
    start(numberedLog(4));
    // Proves the next call typed lands in the call field. It types lowercase into whatever holds
    // the focus and expects the uppercase call, then clears the entry for the next round.
    const auto nextExchangeLandsInTheCall = [&](const char* how) {
        // The window's own focus: the field that gets the keys once the window is active again.
        ASSERT_EQ(form.focusWidget(), form.txtCall) << how;
        form.txtCall->clear();
        QTest::keyClicks(form.focusWidget(), QStringLiteral("w1aw"));
        EXPECT_EQ(textOf(*form.txtCall), "W1AW") << how;
        form.cmdClear_Click();
    };
    editRow(0, [](frmEditCon& w) { QTest::mouseClick(&w.cmdDone, Qt::LeftButton); });
    nextExchangeLandsInTheCall("after Done");
    editRow(0, [](frmEditCon& w) { w.close(); });
    nextExchangeLandsInTheCall("after the edit window was closed");
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        fx.ui.messageAnswers.push_back(answer);
        clickRow(0);
        // The focus is put on the button first, so the call field can only hold it afterwards if
        // the delete flow moved it back.
        form.cmdDelete->setFocus();
        QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
        nextExchangeLandsInTheCall(answer == MessageAnswer::Yes ? "after Delete, Yes" : "after Delete, No");
    }
    // Of the four rounds, only the Yes answer deleted anything, so four records become three.
    EXPECT_EQ(state.logbook.log.ContactCount(), 3);
}

// The keys alone: from the call field to a row, the edit window and the delete question, and back.
class ListKeysTest : public RecentContactsTest {
protected:
    // Keys go to the window's focus widget, as a real keyboard would send them. When a closed
    // dialog leaves the window inactive, it is activated first, and the wait for that must
    // succeed.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The window is active again once a dialog closes, as on a desktop.
        if (!form.isActiveWindow()) {
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        }
        QTest::keyClick(form.focusWidget(), key, modifiers);
    }
    // The call column of the current row, only when that row is also selected; a current but
    // unselected item reads as no choice at all.
    std::string currentCall() const {
        const QTreeWidgetItem* current = form.ListView1->currentItem();
        return current != nullptr && current->isSelected() ? stdText(current->text(1)) : "";
    }
};

class ListMoveKeyTest : public ListKeysTest, public ::testing::WithParamInterface<Qt::Key> {};

// From the call field, each key moves the focus to the list and selects the newest row (K3AA of
// three), which shows the buttons. The message count staying the same shows that Alt+D did not
// open the delete question.
TEST_P(ListMoveKeyTest, LeadsFromTheCallFieldToTheNewestRow) {
    start(numberedLog(3));
    ASSERT_EQ(form.focusWidget(), form.txtCall);
    ASSERT_FALSE(buttonsShown());
    const std::size_t messagesBefore = fx.ui.messages.size();
    press(GetParam(), Qt::AltModifier);
    EXPECT_EQ(form.focusWidget(), form.ListView1);
    EXPECT_EQ(currentCall(), "K3AA");
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(fx.ui.messages.size(), messagesBefore) << "nothing is deleted on the way";
}

// Alt+L, and the mnemonics of Edit Contact and Delete Contact while those are hidden.
INSTANTIATE_TEST_SUITE_P(AltL_AltE_AltD, ListMoveKeyTest, ::testing::Values(Qt::Key_L, Qt::Key_E, Qt::Key_D));

// Each row's accessible text is call, section when there is one, hours:minutes and the contact
// number, newest first. G3XYZ has no section, so nothing stands between its call and time.
TEST_F(ListKeysTest, EachRowReadsAsOneLine) {
    start({contact("K1ABC", "CT", "USA", "22:01:07"), contact("G3XYZ", "", "England", "03:04")});
    const auto spoken = [&](int row) {
        return stdText(form.ListView1->topLevelItem(row)->data(0, Qt::AccessibleTextRole).toString());
    };
    EXPECT_EQ(spoken(0), "G3XYZ, 03:04, contact 2");
    EXPECT_EQ(spoken(1), "K1ABC, CT, 22:01, contact 1");
}

TEST_F(ListKeysTest, EnterEditsTheChosenRowDeleteAsksAndEscGoesBackWithTheEntryKept) {
    start(numberedLog(3));
    // With this interface set, the message label must stay free of "WPM" after Down. That shows
    // the arrow moved the selection in the list instead of changing the speed.
    state.cw.CWInterface = 1;  // the arrows change the speed everywhere but in the list
    QTest::keyClicks(form.txtCall, QStringLiteral("w9"));

    // Alt+L selects the newest row, K3AA; one Down reaches K2AA, which is record 2, the record
    // Enter then edits to K2ZZ.
    press(Qt::Key_L, Qt::AltModifier);
    press(Qt::Key_Down);
    EXPECT_EQ(currentCall(), "K2AA");
    EXPECT_EQ(textOf(*form.lblDialog).find("WPM"), std::string::npos);
    whenModalOpens([](QWidget& modal) {
        auto& edit = dynamic_cast<frmEditCon&>(modal);
        edit.txtEditCall.selectAll();
        QTest::keyClicks(&edit.txtEditCall, QStringLiteral("k2zz"));
        QTest::mouseClick(&edit.cmdDone, Qt::LeftButton);
    });
    press(Qt::Key_Return);
    EXPECT_EQ(state.logbook.log.record(2).call, "K2ZZ");
    EXPECT_EQ(form.focusWidget(), form.txtCall);

    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    // From K3AA, two Downs reach K1AA, the oldest row. Deleting it with Yes leaves K2ZZ and K3AA
    // in the file.
    press(Qt::Key_L, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(currentCall(), "K1AA");
    press(Qt::Key_Delete);
    ASSERT_TRUE(fx.ui.shownMessageTitled("Are you sure?"));
    EXPECT_EQ(logText(), line(contact("K2ZZ", "CT")) + line(contact("K3AA", "CT")));
    EXPECT_EQ(form.focusWidget(), form.txtCall);

    press(Qt::Key_L, Qt::AltModifier);
    press(Qt::Key_Escape);
    EXPECT_EQ(form.focusWidget(), form.txtCall);
    // The "W9" typed before the first Alt+L survives the edit, the delete and Esc.
    EXPECT_EQ(textOf(*form.txtCall), "W9");
    EXPECT_EQ(state.logbook.log.ContactCount(), 2);
}

TEST_F(ListKeysTest, TheShownButtonsAnswerTheirMnemonicsAndTakeTheFocusByTab) {
    start(numberedLog(2));
    press(Qt::Key_L, Qt::AltModifier);
    // With a row selected, Tab runs from the list to Edit and then to Delete.
    press(Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), form.cmdEdit);
    press(Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), form.cmdDelete);
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    // Alt+D deletes the selected newest row, K2AA, leaving K1AA as the only record.
    press(Qt::Key_D, Qt::AltModifier);
    // A mnemonic presses its button as a click does, the button drawn down for a moment first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.ui.shownMessageTitled("Are you sure?"); }));
    EXPECT_EQ(logText(), line(contact("K1AA", "CT")));
}

TEST_F(RecentContactsTest, AFailedRewriteIsReportedAndChangesNothing) {
    start(numberedLog(3));
    const std::string before = logText();
    // Makes the faked file replacement fail. The error dialog must carry the ENOSPC error text,
    // and the log, the record count, record 1 and the list must all stay as they were.
    fx.files.failReplace = true;
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    clickRow(2);
    QTest::mouseClick(form.cmdDelete, Qt::LeftButton);

    ASSERT_TRUE(fx.ui.shownMessageTitled("Error Saving Log"));
    EXPECT_NE(fx.ui.messages.back().text.find(std::strerror(ENOSPC)), std::string::npos);
    EXPECT_EQ(logText(), before);
    EXPECT_EQ(state.logbook.log.ContactCount(), 3);
    EXPECT_EQ(state.logbook.log.record(1).call, "K1AA");
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));
}

}  // namespace
}  // namespace topband
