// What a screen reader is told as the operator works, under a screen reader's session (run by
// tests/support/with_accessibility_bus.sh, where Qt's accessibility is on): the events are caught
// in place of the AT-SPI bridge, as the bridge would have sent them.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "tests/mainwin/recent_contacts_fixture.h"
#include "tests/support/accessible_event_log.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::AccessibleEventLog;
using testing::contact;

std::string spokenName(QWidget* control) {
    return stdText(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name));
}

class ScreenReaderEventsTest : public testing::RecentContactsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            << "Qt's accessibility bridge did not come up";
    }
};

// What screen readers are told as notifications that appear, in order.
std::vector<std::string> notices(const AccessibleEventLog& log, const Form1& form) {
    std::vector<std::string> told;
    for (const auto& event : log.of(QAccessible::ObjectShow))
        if (event.object == form.messageNotice) told.push_back(stdText(event.name));
    return told;
}

// Every message of the message line is told as it appears, with the focus left where it is;
// the duplicate once, by its call, and not again for the keys of its exchange that are dropped.
TEST_F(ScreenReaderEventsTest, MessagesAreToldToScreenReadersAsTheyAppear) {
    const struct {
        // Into the call field, on to the fields the keys pass to; \r commits, or ends the hold
        // after a duplicate.
        const char* typed;
        std::vector<std::string> told;
    } cases[] = {
        {"K1ABC\t599CT599\r", {"Possible Duplicate!", "Dupe K1ABC"}},
        {"W1AW599XX\r", {"Invalid Section!"}},
        {"W1AW599XX\r\r", {"Invalid Section!", "Invalid Section!"}},
        {"W1AW599\r", {"Need Section!"}},
        {"K1AB", {"Possible Duplicate!"}},
    };
    start({contact("K1ABC", "CT")});
    for (const auto& c : cases) {
        form.cmdClear->click();
        form.txtCall->setFocus();
        AccessibleEventLog log;
        for (const char* k = c.typed; *k; ++k) {
            if (*k == '\t' || *k == '\r')
                QTest::keyClick(QApplication::focusWidget(), *k == '\t' ? Qt::Key_Tab : Qt::Key_Return);
            else
                QTest::keyClick(QApplication::focusWidget(), *k);
        }
        EXPECT_EQ(notices(log, form), c.told) << c.typed << " shows: " << stdText(form.lblDialog->text());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(form.messageNotice)->role(), QAccessible::Notification);
        EXPECT_FALSE(form.messageNotice->hasFocus());
        QTest::qWait(3500);  // past the hold after a duplicate
    }
}

// A duplicate found on Tab keeps the focus in the call field before it moves: the screen reader
// hears of no other field, and the keys and the focus stay together.
TEST_F(ScreenReaderEventsTest, ADuplicateLeftByTabKeepsTheOneFocusInTheCall) {
    start({contact("K1ABC", "CT")});
    form.txtSec->setFocus();
    AccessibleEventLog log;
    form.txtCall->setFocus();
    QTest::keyClicks(form.txtCall, QStringLiteral("K1ABC"));
    QTest::keyClick(form.txtCall, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), '5');
    const auto focusedOnce = log.of(QAccessible::Focus);
    ASSERT_EQ(focusedOnce.size(), 1U);
    EXPECT_EQ(focusedOnce.front().object, form.txtCall);
    EXPECT_EQ(QApplication::focusWidget(), form.txtCall);
    for (QWidget* other : {form.txtRSTR, form.txtSec, form.txtRSTS, form.txtCntry})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(other)->state().focused) << spokenName(other);

    // A call that is not a duplicate moves on as before, with the focus told once.
    QTest::keyClicks(form.txtCall, QStringLiteral("W1AW"));
    log.clear();
    QTest::keyClick(form.txtCall, Qt::Key_Tab);
    const auto focused = log.of(QAccessible::Focus);
    ASSERT_EQ(focused.size(), 1U);
    EXPECT_EQ(focused.front().object, form.txtRSTR);
}

// Alt+L tells the screen reader the row it lands on, not only the list: the row is made current
// once the list holds the focus, each time the list is entered.
TEST_F(ScreenReaderEventsTest, AltLTellsTheRowItLandsOn) {
    start({contact("K1ABC", "CT", "USA", "22:01:07"), contact("G3XYZ", "", "England", "03:04")});
    for (int entered = 0; entered < 2; ++entered) {
        form.txtCall->setFocus();
        AccessibleEventLog log;
        QTest::keyClick(form.txtCall, Qt::Key_L, Qt::AltModifier);
        std::vector<std::string> focused;
        for (const auto& event : log.of(QAccessible::Focus)) focused.push_back(stdText(event.name));
        ASSERT_FALSE(focused.empty());
        EXPECT_EQ(focused.back(), "G3XYZ, 03:04, contact 2") << "entered " << entered;
        QTest::keyClick(form.ListView1, Qt::Key_Escape);
    }
}

}  // namespace
}  // namespace topband
