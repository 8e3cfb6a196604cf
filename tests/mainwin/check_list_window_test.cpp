// The check list and the call history section on the main window, typed into the real fields.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <fstream>
#include <iterator>

#include "mainwin/check_list_state.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::line;
using testing::MainWindowTest;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tests/fixtures/check/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CheckListWindowTest : public MainWindowTest {
protected:
    // The fixture's check file in the working folder, and K1ABC (CT) in the log.
    void start(bool historyOn = false) {
        work.write("MASTER.SCP", fixture("MASTER.SCP"));
        work.write("CallHistory.txt", fixture("CallHistory.txt"));
        form.installedCheckFile = work.file("none installed");
        if (historyOn) fx.settings.values[kCallHistorySetting] = "1";
        openOn(line(testing::kCt));
        form.takeLoadedCheckFile();
        form.txtCall->setFocus();
    }
    // Types into whichever field has the focus, the window's queued work done between keys as
    // an operator's pace lets it be.
    void typeOn(const char* keys) {
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(QApplication::focusWidget(), *k);
            QApplication::processEvents();
        }
    }
    // Each row as "CALL" with " worked" (bold) or " n+1" (italic) as it is drawn.
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (int i = 0; i < form.lstCheck->count(); ++i) {
            const QListWidgetItem* item = form.lstCheck->item(i);
            shown.push_back(
                stdText(item->text()) + (item->font().italic() ? " n+1" : "") + (item->font().bold() ? " worked" : ""));
        }
        return shown;
    }
};

TEST_F(CheckListWindowTest, EveryKeyFromTheSecondRefillsTheList) {
    start();
    typeOn("k");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(textOf(*form.lblCheck), "Check");
    typeOn("1");
    EXPECT_EQ(rows(), (std::vector<std::string>{"K1ABC worked", "K1ABD", "VE3/K1ABC"}));
    EXPECT_EQ(textOf(*form.lblCheck), "Check: 3 calls");
    EXPECT_EQ(stdText(form.lstCheck->accessibleDescription()), "3 calls");
    EXPECT_EQ(stdText(form.lstCheck->accessibleName()), "Check list");
    typeOn("abe");
    EXPECT_EQ(rows(), (std::vector<std::string>{"K1ABC n+1 worked", "K1ABD n+1"}));
    EXPECT_EQ(textOf(*form.lblCheck), "Check: 0 calls, 2 one off");
    QTest::keyClick(form.txtCall, Qt::Key_Backspace);
    EXPECT_EQ(rows(), (std::vector<std::string>{"K1ABC worked", "K1ABD", "VE3/K1ABC"}));
}

// The keys stay in the call field: choosing a call is not leaving it, so the reports stay empty.
TEST_F(CheckListWindowTest, AltDownThenEnterOrAClickPutsACallIntoTheCallField) {
    start();
    typeOn("k1a");
    ASSERT_EQ(rows(), (std::vector<std::string>{"K1ABC worked", "K1ABD", "VE3/K1ABC"}));
    QTest::keyClick(form.txtCall, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(form.txtCall, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(form.txtCall, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(form.txtCall, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(form.lstCheck->currentRow(), 1);
    EXPECT_TRUE(form.txtCall->hasFocus());
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_EQ(textOf(*form.txtCall), "K1ABD");
    EXPECT_EQ(textOf(*form.txtRSTR), "");
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);  // Enter took the call, it did not commit

    form.txtCall->clear();
    typeOn("xyz");
    ASSERT_EQ(form.lstCheck->count(), 1);
    const QRect cell = form.lstCheck->visualItemRect(form.lstCheck->item(0));
    QTest::mouseClick(form.lstCheck->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(textOf(*form.txtCall), "G3XYZ");
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_EQ(textOf(*form.txtRSTR), "");
}

TEST_F(CheckListWindowTest, AltKPutsTheCountOnTheMessageLine) {
    start();
    typeOn("1a");
    QTest::keyClick(form.txtCall, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(textOf(*form.lblDialog), "Check 1A: 5 calls");
    EXPECT_EQ(textOf(*form.txtCall), "1A");  // the key typed nothing
}

TEST_F(CheckListWindowTest, TheHistorySectionShowsAsAnOfferUntilTypedOver) {
    start(true);
    typeOn("w1aw 599");
    EXPECT_EQ(textOf(*form.txtSec), "CT");
    EXPECT_TRUE(form.txtSec->styleSheet().contains(QStringLiteral("italic")));
    QTest::keyClick(form.txtRSTR, Qt::Key_Space);
    ASSERT_TRUE(form.txtSec->hasFocus());
    QApplication::processEvents();  // the offer is selected once the field has the focus
    typeOn("ri");
    EXPECT_EQ(textOf(*form.txtSec), "RI");
    EXPECT_TRUE(form.txtSec->styleSheet().isEmpty());
    QTest::keyClick(form.txtSec, Qt::Key_Return);
    ASSERT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(work.read("Log.txt"),
              line(testing::kCt) + "\"W1AW\",\"599\",\"RI\",\"599\",\"USA\",\"2026/12/05\",\"18:05:09\"\r\n");
}

// The exchange typed straight on: the letter typed in the report field replaces the offer.
TEST_F(CheckListWindowTest, ASectionTypedOnFromTheReportReplacesTheOffer) {
    start(true);
    typeOn("w1aw 599ri599");
    EXPECT_EQ(textOf(*form.txtSec), "RI");
    EXPECT_TRUE(form.txtSec->styleSheet().isEmpty());
    QTest::keyClick(form.txtRSTS, Qt::Key_Return);
    ASSERT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(state.logbook.log.record(2).section, "RI");
}

TEST_F(CheckListWindowTest, AnUnconfirmedHistorySectionIsNeverStored) {
    start(true);
    typeOn("w1aw 599");
    QTest::keyClick(form.txtRSTR, Qt::Key_Return);
    EXPECT_EQ(state.logbook.log.ContactCount(), 1);
    EXPECT_TRUE(form.txtSec->hasFocus());
    EXPECT_EQ(textOf(*form.lblDialog), "Section CT is from the call history: confirm it by ear, then Enter");
    // Enter where the operator now looks at it confirms it.
    QTest::keyClick(form.txtSec, Qt::Key_Return);
    ASSERT_EQ(state.logbook.log.ContactCount(), 2);
    EXPECT_EQ(state.logbook.log.record(2).section, "CT");
}

TEST_F(CheckListWindowTest, HistoryIsOffByDefaultAndSwitchedInOptions) {
    start();
    EXPECT_FALSE(form.mnuCallHistory->isChecked());
    typeOn("w1aw ");
    EXPECT_EQ(textOf(*form.txtSec), "");
    form.mnuCallHistory->trigger();
    EXPECT_EQ(fx.settings.values[kCallHistorySetting], "1");
    form.txtCall->clear();
    form.txtCall->setFocus();
    typeOn("w1aw ");
    EXPECT_EQ(textOf(*form.txtSec), "CT");
}

}  // namespace
}  // namespace topband
