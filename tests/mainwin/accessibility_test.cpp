// What a screen reader learns from the windows through Qt's accessibility interfaces: the name
// of every control that takes the focus, and results whose names and descriptions follow the
// text they show.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <set>

#include "tests/mainwin/recent_contacts_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::contact;
using testing::installedDataFile;
using testing::whenModalOpens;
using testing::RecentContactsTest;

struct Spoken {
    QWidget* control;
    const char* name;
};

// Returns Qt's accessible interface for the control, recording a test failure when Qt gives none
// for it.
QAccessibleInterface& accessible(QWidget* control) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(found, nullptr);
    return *found;
}

// The accessible Name goes through stdText into a std::string, so gtest can compare it with string
// literals and print it on failure.
std::string spokenName(QWidget* control) { return stdText(accessible(control).text(QAccessible::Name)); }
std::string description(QWidget* control) { return stdText(accessible(control).text(QAccessible::Description)); }

// Results follow their text on a timer: waits until `control` is described as `expected`.
void expectDescription(QWidget* control, const QString& expected) {
    // Results change their description on a timer, so a single read could see the old one.
    // qWaitFor handles events and polls until the description matches or its default timeout
    // passes, and then it returns false.
    const bool reached =
        QTest::qWaitFor([&] { return accessible(control).text(QAccessible::Description) == expected; });
    // The failure message shows the description last read beside the expected text, so a stale
    // description can be seen in the output.
    EXPECT_TRUE(reached) << "described as \"" << description(control) << "\", showing \"" << stdText(expected) << "\"";
}

// A QLabel gives its own text, and any other control is read as a QAbstractButton. The results
// checked here are labels, plus cmdDup and cmdList.
QString shownText(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    return qobject_cast<QAbstractButton*>(control)->text();
}

// Every line edit of `window` is an editable text with a name of its own, and the controls carry
// the names listed, which cover every line edit.
void expectNamedFields(QWidget& window, const std::vector<Spoken>& expected) {
    // Holds the names seen so far, so two line edits that share one spoken name are caught.
    std::set<std::string> names;
    // findChildren returns every descendant line edit, whether or not it is visible, so fields
    // inside nested layouts are checked as well.
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        QAccessibleInterface& face = accessible(field);
        const std::string name = spokenName(field);
        EXPECT_EQ(face.role(), QAccessible::EditableText) << name;
        EXPECT_TRUE(face.state().editable) << name;
        EXPECT_FALSE(name.empty());
        // set::insert gives false in .second when the name is already present, and the message
        // then shows the name that clashes.
        EXPECT_TRUE(names.insert(name).second) << "two fields are called " << name;
        // Each line edit must appear in `expected`, so a field added without an entry in the list
        // fails here.
        EXPECT_TRUE(std::ranges::any_of(expected, [field](const Spoken& s) { return s.control == field; })) << name;
    }
    // This second pass also reaches controls that are not line edits, such as buttons and lists,
    // which the loop above never visits.
    for (const Spoken& s : expected) EXPECT_EQ(spokenName(s.control), s.name);
}

// A result's description is the text it shows, and its name says what it is, then that text.
void expectFollows(const Spoken& result) {
    const QString shown = shownText(result.control);
    // The shown text is collapsed with simplified() before it joins the name. A label showing
    // "22:01:07  Rec#  1" is named "..., 22:01:07 Rec# 1" with single spaces, while its
    // description keeps both spaces. Text that is empty or blank leaves the bare label with no
    // comma.
    const std::string name = shown.simplified().isEmpty()
                                 ? std::string(result.name)
                                 : std::string(result.name) + ", " + stdText(shown.simplified());
    // The test waits for the description first, so the name checked after it reflects the same
    // update.
    expectDescription(result.control, shown);
    EXPECT_EQ(spokenName(result.control), name);
}

class AccessibilityTest : public RecentContactsTest {
protected:
    void typeCall(const char* call) {
        // The field gets the focus first, so the key clicks pass through its own key handling as
        // typing would.
        form.txtCall->setFocus();
        QTest::keyClicks(form.txtCall, QString::fromUtf8(call));
    }
    std::vector<Spoken> countryResults() const {
        // These three labels show the continent, bearing and distance found for the typed call.
        return {{form.Label19, "Continent"}, {form.Label22, "Bearing"}, {form.Label23, "Distance in miles"}};
    }
};

TEST_F(AccessibilityTest, EveryControlThatTakesTheFocusHasANameOfItsOwn) {
    start({});
    form.mnuPostContest_Click();  // shows the post-contest time and date fields
    expectNamedFields(*form.centralWidget(), {
                                                 {form.txtCall, "Call"},
                                                 {form.txtRSTR, "Report received"},
                                                 {form.txtSec, "Section"},
                                                 {form.txtRSTS, "Report sent"},
                                                 {form.txtCntry, "Country"},
                                                 {form.txtPostConTime, "Contact time in UTC"},
                                                 {form.txtPostConDate, "Contact date in UTC"},
                                                 {form.cmdClear, "Clear"},
                                                 {form.cmdEdit, "Edit contact"},
                                                 {form.cmdDelete, "Delete contact"},
                                                 {form.ListView1, "Recent contacts"},
                                                 {form.List1, "DX countries worked"},
                                                 {form.txtDX, "DX spots"},
                                             });
    EXPECT_TRUE(spokenName(form.txtCall).find("Call") != std::string::npos);
}

TEST_F(AccessibilityTest, TheCountryOfATypedCallIsDescribedAndClearedWithIt) {
    start({});
    // Before any call is typed the results show nothing, so each result is expected to carry only
    // its bare label name.
    for (const Spoken& result : countryResults()) expectFollows(result);  // empty at the start
    typeCall("G3XYZ");
    // ASSERT stops the test here, because every check below needs a country to have been found.
    ASSERT_EQ(textOf(*form.txtCntry), "England");
    for (const Spoken& result : countryResults()) {
        EXPECT_FALSE(shownText(result.control).trimmed().isEmpty()) << result.name;
        expectFollows(result);
    }
    // The description is just the shown text, so England's continent reads "EU" with no label in
    // front.
    EXPECT_EQ(description(form.Label19), "EU");

    // Emptied by the entry's own code, the results fall silent with it.
    form.cmdClear->click();
    // Once the text is cleared, each description must become empty and the name must fall back to
    // the bare label.
    for (const Spoken& result : countryResults()) {
        expectDescription(result.control, {});
        EXPECT_EQ(spokenName(result.control), result.name);
    }
}

TEST_F(AccessibilityTest, ADuplicateAndThePossibleDuplicatesAreDescribed) {
    start({contact("K1ABC", "CT")});
    // A partial call matches the logged K1ABC, which lblDupe lists as a possible duplicate.
    typeCall("K1A");
    expectDescription(form.lblDupe, form.lblDupe->text());
    EXPECT_TRUE(description(form.lblDupe).find("K1ABC") != std::string::npos) << description(form.lblDupe);

    typeCall("BC");
    QTest::keyClick(form.txtCall, Qt::Key_Tab);  // leaving the call checks it
    const std::string duplicate = "Duplicate K1ABC CT 2026/12/05 22:01:07  Rec#  1";
    ASSERT_EQ(textOf(*form.lblDialog), duplicate);
    expectDescription(form.lblDialog, qtText(duplicate));
    EXPECT_EQ(spokenName(form.lblDialog), "Message, Duplicate K1ABC CT 2026/12/05 22:01:07 Rec# 1");
    // The duplicate empties the possible duplicates.
    expectFollows({form.lblDupe, "Possible duplicates"});
}

TEST_F(AccessibilityTest, ScoresClocksAndTheOwnStationFollowTheirText) {
    start({contact("K1ABC", "CT"), contact("G3XYZ", "", "England")});  // (2 + 5 points) × 2 multipliers
    form.cmdDup->click();                                              // partial duplicates off
    const Spoken results[] = {
        {form.lblTotCon, "ARRL and RAC contacts"},
        {form.lblTotSec, "DX contacts"},
        {form.lblsectogo, "Multipliers"},
        {form.lblTotScore, "Score"},
        {form.lblAQSO20, "Hourly rate over the last 20 minutes"},
        {form.lblAQSO60, "Hourly rate over the last 60 minutes"},
        {form.lblutctime, "UTC clock"},
        {form.lblCurTime, "Local clock"},
        {form.Label16, "Local AM or PM"},
        {form.Label2, "Own call"},
        {form.Label4, "Own section"},
        {form.cmdDup, "Partial duplicates"},
        {form.cmdList, "Contacts listed"},
    };
    for (const Spoken& result : results) {
        // Non-empty text makes expectFollows check a "label, text" name rather than the bare
        // label.
        EXPECT_FALSE(shownText(result.control).isEmpty()) << result.name;
        expectFollows(result);
    }
    // The score name ends in 14, which is the (2 + 5) × 2 noted where the log is started.
    EXPECT_EQ(spokenName(form.lblTotScore), "Score, 14");
    EXPECT_EQ(spokenName(form.Label2), "Own call, W1XYZ");
    // Partial duplicates were switched off just after start, so the button shows "Off".
    EXPECT_EQ(spokenName(form.cmdDup), "Partial duplicates, Off");
}

// Orca takes a control it hears of while it is hidden for hidden until it hears of it again, so a
// result changed while hidden is told when it is shown, not before.
TEST_F(AccessibilityTest, AResultChangedWhileHiddenIsToldOnceShown) {
    start({});
    // The description is read before hiding, so the test can show it stays unchanged while the
    // window is hidden.
    const std::string before = description(form.Label2);
    form.hide();
    form.Label2->setText(QStringLiteral("K9XX"));
    // Half a second of events gives the description timer time to run. An unchanged description
    // afterwards therefore shows the update is held while the window is hidden.
    QTest::qWait(500);
    EXPECT_EQ(description(form.Label2), before);
    form.show();
    expectFollows({form.Label2, "Own call"});
    EXPECT_EQ(description(form.Label2), "K9XX");
}

TEST_F(AccessibilityTest, TheEditWindowNamesItsFields) {
    start({contact("K1ABC", "CT")});
    // The check runs on the edit window opened for row 0 of the recent contacts.
    editRow(0, [](frmEditCon& w) {
        expectNamedFields(w, {
                                 {&w.txtEditCall, "Call"},
                                 {&w.txtEditNum, "Report sent"},
                                 {&w.txtEditCk, "Report received"},
                                 {&w.txtEditSec, "Section"},
                                 {&w.txtEditPre, "Country"},
                                 {&w.txtEditDate, "Date"},
                                 {&w.txtEditTime, "Time"},
                                 {&w.txtEditFreq, "Frequency in kilohertz"},
                             });
        // reject ends the modal window, so editRow returns and the test can finish.
        w.reject();
    });
}

TEST_F(AccessibilityTest, TheStationWindowNamesItsFields) {
    // These are the prefix files Form_Load reads. A Yes is queued for the message box it shows.
    work.write("arrlpre2.txt", installedDataFile("arrlpre2.txt"));
    work.write("160pref.txt", testing::kPrefs);
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    // `checked` proves the station window really opened. Without it, a lambda that never ran would
    // let the test pass silently.
    bool checked = false;
    whenModalOpens([&checked](QWidget& modal) {
        auto& w = dynamic_cast<frmStationID&>(modal);
        expectNamedFields(w, {
                                 {&w.Text1, "Own call"},
                                 {&w.Text5, "Own section"},
                                 {&w.Text6, "Hours added for UTC"},
                                 {&w.Text2, "Own country"},
                                 {&w.Text3, "Own longitude"},
                                 {&w.Text4, "Own latitude"},
                             });
        checked = true;
        // Command1 is clicked from inside the modal window, so the window ends and Form_Load can
        // go on.
        QTest::mouseClick(&w.Command1, Qt::LeftButton);
    });
    ASSERT_TRUE(form.Form_Load());
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace topband
