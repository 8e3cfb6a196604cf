/*
 * Tests the station identification dialog through its real widgets, checking what it shows, which
 * keys and pasted text each field keeps, when Done is refused, and what it writes to the shared
 * preferences file. Each test starts from the preferences and the small prefix table the fixture
 * sets up. Fake services stand in for settings, file writes, beeps and message boxes. The
 * temporary folder holds the shared file, so a test can read the exact bytes Done wrote, or find
 * that nothing was written.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QTest>
#include <memory>
#include <tuple>

#include "core/shared_preferences.h"
#include "mainwin/station_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/arriving_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::TempFolder;

// The fixture's preferences hold a positive longitude and a negative latitude, so the tests see
// numbers displayed both with and without the leading blank.
class StationWindow : public ::testing::Test {
protected:
    TempFolder folder;
    FakeServices fake;
    AppState state;
    std::unique_ptr<frmStationID> window;

    void SetUp() override {
        state.prefs.OwnCall = "W1XYZ";
        state.prefs.OwnSection = "EMA";
        state.prefs.UtcOffset = 5;
        state.prefs.OwnCountry = "United States";
        state.prefs.OwnLongitude = 71.25f;
        state.prefs.OwnLatitude = -42.5f;
        // Sorted by prefix as the prefix file is; two countries share their first letters.
        state.prefixes.replaceAll({
            {"G", "United Kingdom", "EU", 1.5f, 52.25f},
            {"K", "United States", "NA", 95.5f, 37},
            {"VE", "Canada", "NA", 80, 45},
        });
        // No shared file exists in the folder yet, and loading must still succeed; the tests that
        // refuse input check that no file appears.
        ASSERT_TRUE(LoadSharedPreferences(state.shared, fake.files, folder.file("SharedUserPreferences.xml")));
    }

    // Each call makes a new window in place of the last one. Waiting until it is active lets the
    // focus checks see real keyboard focus.
    frmStationID& open() {
        window = std::make_unique<frmStationID>(state, fake.services);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Clearing first makes the field hold only the typed keys, each passed through the field's own
    // key filter.
    static void retype(QLineEdit& field, const char* typed) {
        field.clear();
        QTest::keyClicks(&field, QString::fromLatin1(typed));
    }
};

// Only numbers that are not negative get the blank: " 5" and " 71.25", but "-42.5" shows as it is.
TEST_F(StationWindow, ShowsTheCurrentValuesWithABlankBeforeNonNegativeNumbers) {
    frmStationID& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Amateur Station I.D."));
    EXPECT_EQ(textOf(w.Text1), "W1XYZ");
    EXPECT_EQ(textOf(w.Text5), "EMA");
    EXPECT_EQ(textOf(w.Text6), " 5");
    EXPECT_EQ(textOf(w.Text2), "United States");
    EXPECT_EQ(textOf(w.Text3), " 71.25");
    EXPECT_EQ(textOf(w.Text4), "-42.5");
    EXPECT_TRUE(w.Text1.hasFocus());
}

// Each open reads the settings again, so changing the fake settings between opens shows all three
// cases: the dialog's own call, the stored user call, and nothing.
TEST_F(StationWindow, EmptyOwnCallProposesTheStoredUserCall) {
    fake.settings.values["UserCallSign"] = "VE3ABC";
    EXPECT_EQ(textOf(open().Text1), "W1XYZ") << "a call of its own wins";
    state.prefs.OwnCall.clear();
    EXPECT_EQ(textOf(open().Text1), "VE3ABC");
    fake.settings.values.clear();
    EXPECT_EQ(textOf(open().Text1), "");
}

// The expected file has CRLF line ends and keeps the blank the dialog shows before the longitude.
TEST_F(StationWindow, DoneWritesTheSharedFileByteForByteUnderACommaLocale) {
    frmStationID& w = open();
    retype(w.Text6, "-3.5");
    QTest::mouseClick(&w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(folder.read("SharedUserPreferences.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"
              "\r\n<OWN_CALL>W1XYZ</OWN_CALL>"
              "\r\n<OWN_ARRL_SECTION>EMA</OWN_ARRL_SECTION>"
              "\r\n<OWN_UTC>-3.5</OWN_UTC>"
              "\r\n<OWN_COUNTRY>United States</OWN_COUNTRY>"
              "\r\n<OWN_LONGITUDE> 71.25</OWN_LONGITUDE>"
              "\r\n<OWN_LATITUDE>-42.5</OWN_LATITUDE>\r\n");

    // The store is given a copy of the preferences, so only the fields the dialog sets are
    // checked.
    Preferences stored = state.prefs;
    w.storeStation(stored);
    EXPECT_EQ(stored.UtcOffset, -3.5f);
    EXPECT_EQ(stored.OwnLongitude, 71.25f);
    EXPECT_EQ(stored.OwnCall, "W1XYZ");
}

// The section holds three characters, so "sk" followed by "xy" keeps only the "x".
TEST_F(StationWindow, TypedLettersBecomeCapitalsAndEnterRunsDone) {
    frmStationID& w = open();
    retype(w.Text5, "sk");
    QTest::keyClicks(&w.Text5, QStringLiteral("xy"));
    EXPECT_EQ(textOf(w.Text5), "SKX") << "three characters at most";
    retype(w.Text1, "ve3abc/p");
    EXPECT_EQ(textOf(w.Text1), "VE3ABC/P");
    QTest::keyClick(&w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);

    Preferences stored;
    w.storeStation(stored);
    EXPECT_EQ(stored.OwnCall, "VE3ABC/P");
    EXPECT_EQ(stored.OwnSection, "SKX");
    EXPECT_EQ(stored.OwnCountry, "United States");
}

// Letters are dropped but the minus sign, the point and "/" get through. The field then stops at
// seven characters, so "-5.5/99" takes no more of the nines.
TEST_F(StationWindow, OffsetFieldTakesOnlyNumberKeys) {
    frmStationID& w = open();
    retype(w.Text6, "a-5.5x/9999");
    EXPECT_EQ(textOf(w.Text6), "-5.5/99") << "seven characters at most";
}

// A text that the number keys allow but that is not a number is refused with one beep. Focus stays
// on the field and no file is written.
TEST_F(StationWindow, OffsetThatIsNotANumberKeepsTheWindowOpen) {
    frmStationID& w = open();
    retype(w.Text6, "5/");
    QTest::keyClick(&w.Text6, Qt::Key_Return);
    EXPECT_EQ(fake.ui.beeps, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.Text6.hasFocus());
    EXPECT_FALSE(folder.exists("SharedUserPreferences.xml"));

    // Backspace removes the "/" and leaves "5", which Done now accepts.
    QTest::keyClick(&w.Text6, Qt::Key_Backspace);
    QTest::keyClick(&w.Text6, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    Preferences stored;
    w.storeStation(stored);
    EXPECT_EQ(stored.UtcOffset, 5.0f);
}

// The limits are -14 and 14 inclusive, and the offset may have a fraction such as 5.75.
TEST_F(StationWindow, OffsetOutsideTheWorldsTimeZonesKeepsTheWindowOpen) {
    frmStationID& w = open();
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"-14.5", false}, {"15", false}, {"99", false}, {"-14", true}, {"14", true}, {"5.75", true}};
    for (const auto& c : cases) {
        retype(w.Text6, c.typed);
        w.Command1_Click();
        EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted) << c.typed;
        // An accepted Done hides the window and sets its result, so both are reset before the next
        // case.
        w.setResult(QDialog::Rejected);
        w.show();
    }
}

// A paste or an input method gets the same rule as typed keys. Quotes and characters outside
// Latin-1 are dropped and letters become capitals where the field takes capitals.
TEST_F(StationWindow, FieldsKeepTheirRuleForKeysPastesAndInputMethods) {
    frmStationID& w = open();
    const struct {
        QLineEdit* field;
        QString arriving;
        const char* kept;
    } cases[] = {
        {&w.Text1, QStringLiteral("w1\u00f1x\"y/4"), "W1XY/4"},
        {&w.Text5, QStringLiteral("s\u00e9k?"), "SK"},
        {&w.Text2, QStringLiteral("Cura\u00e7ao"), "Curaao"},
        {&w.Text3, QStringLiteral("west 71.5\u00b0"), " 71.5"},
        {&w.Text6, QStringLiteral("-5h"), "-5"},
    };
    for (const auto& c : cases) testing::expectArrivingTextKept(*c.field, c.arriving, c.kept);
}

// Leaving the offset field by Tab checks the value as Done does: "-" beeps and holds the focus.
TEST_F(StationWindow, OffsetThatIsNotANumberHoldsTheFocus) {
    frmStationID& w = open();
    w.Text6.setFocus();
    retype(w.Text6, "-");
    QTest::keyClick(&w.Text6, Qt::Key_Tab);
    EXPECT_EQ(fake.ui.beeps, 1);
    EXPECT_TRUE(w.Text6.hasFocus());

    // With "-2" the Tab goes on to Done with no second beep.
    QTest::keyClicks(&w.Text6, QStringLiteral("2"));
    QTest::keyClick(&w.Text6, Qt::Key_Tab);
    EXPECT_TRUE(w.Command1.hasFocus());
    EXPECT_EQ(fake.ui.beeps, 1);
}

// A longitude that is not a number is refused with the range line. Empty positions are taken as
// zero and shown as "0", after the warning that bearings will be wrong.
TEST_F(StationWindow, AnEmptyPositionIsZeroAndOneThatIsNotANumberIsRefused) {
    frmStationID& w = open();
    retype(w.Text3, "1-2");
    QTest::mouseClick(&w.Command1, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Text3.hasFocus());
    EXPECT_EQ(textOf(w.lblStationMessage),
              "The longitude must be a number from -180 to 180 (degrees west are positive).");
    retype(w.Text3, "");
    retype(w.Text4, "");
    QTest::mouseClick(&w.Command1, Qt::LeftButton);  // says that bearings will be wrong
    QTest::mouseClick(&w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(textOf(w.Text3), "0");
    EXPECT_EQ(textOf(w.Text4), "0");
    const std::string file = folder.read("SharedUserPreferences.xml");
    EXPECT_NE(file.find("<OWN_LONGITUDE>0</OWN_LONGITUDE>\r\n<OWN_LATITUDE>0</OWN_LATITUDE>\r\n"), std::string::npos);
}

// Each range includes its limits, so only values past them are refused; for the offset, -14.5 is
// refused and 14 accepted.
TEST_F(StationWindow, NumbersOffTheGlobeOrBeyondEveryTimeZoneAreRefusedWithALine) {
    frmStationID& w = open();
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* refusal;  // empty when accepted
    } cases[] = {
        {&w.Text3, "180.5", "The longitude must be a number from -180 to 180 (degrees west are positive)."},
        {&w.Text3, "-180", ""},
        {&w.Text4, "90.01", "The latitude must be a number from -90 to 90 (degrees north are positive)."},
        {&w.Text4, "-90", ""},
        {&w.Text6, "-14.5", "Hours added for UTC must be a number from -14 to 14."},
        {&w.Text6, "14", ""},
    };
    for (const auto& c : cases) {
        // The field's old value is put back after each case, so a refused value never causes a
        // refusal in the next case.
        const QString before = c.field->text();
        retype(*c.field, c.typed);
        w.lblStationMessage.clear();
        w.Command1_Click();
        EXPECT_EQ(textOf(w.lblStationMessage), c.refusal) << c.typed;
        // An empty refusal line means the case expects Done to succeed.
        EXPECT_EQ(w.result() == QDialog::Accepted, *c.refusal == 0) << c.typed;
        if (*c.refusal != 0) {
            EXPECT_EQ(w.focusWidget(), c.field) << c.typed;
        }
        c.field->setText(before);
        w.setResult(QDialog::Rejected);
        w.show();
    }
}

// The comma becomes a point as it is typed, so the field already shows "73.95" before Done.
TEST_F(StationWindow, ACommaInAPositionIsADecimalPoint) {
    frmStationID& w = open();
    retype(w.Text3, "73,95");
    retype(w.Text4, "-41,5");
    EXPECT_EQ(textOf(w.Text3), "73.95");
    QTest::keyClick(&w.Text4, Qt::Key_Return);
    ASSERT_EQ(w.result(), QDialog::Accepted);
    Preferences stored;
    w.storeStation(stored);
    EXPECT_FLOAT_EQ(stored.OwnLongitude, 73.95f);
    EXPECT_FLOAT_EQ(stored.OwnLatitude, -41.5f);
}

// The Esc runs come first, so no file exists before them; once an Enter run writes the file, the
// later Enter runs still expect it to exist.
TEST_F(StationWindow, EscClosesUnchangedAndEnterIsDoneFromEveryField) {
    for (const bool done : {false, true}) {
        for (int index = 0; index < 6; ++index) {
            frmStationID& w = open();
            QLineEdit* fields[] = {&w.Text1, &w.Text5, &w.Text6, &w.Text2, &w.Text3, &w.Text4};
            fields[index]->setFocus();
            QTest::keyClick(fields[index], done ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible()) << index;
            EXPECT_EQ(w.result(), done ? QDialog::Accepted : QDialog::Rejected) << index;
            EXPECT_EQ(folder.exists("SharedUserPreferences.xml"), done) << index;
        }
    }
}

// The call stops at twelve characters; the two beyond are dropped.
TEST_F(StationWindow, TheCallTakesTwelveCharacters) {
    frmStationID& w = open();
    retype(w.Text1, "VP2VABCDEFGHIJ");
    EXPECT_EQ(textOf(w.Text1), "VP2VABCDEFGH");
}

// Either a missing country or a position of 0,0 brings the warning. The second Return, pressed on
// whatever field has focus, goes on without them.
TEST_F(StationWindow, ANewStationWithoutCountryOrPositionHearsThatBearingsWillBeWrong) {
    for (const auto& [country, longitude, latitude] :
         {std::tuple{"", " 71.25", "-42.5"}, std::tuple{"United States", "0", "0"}}) {
        frmStationID& w = open();
        w.Text2.setText(QString::fromLatin1(country));
        w.Text3.setText(QString::fromLatin1(longitude));
        w.Text4.setText(QString::fromLatin1(latitude));
        QTest::keyClick(&w.Text1, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible()) << country;
        EXPECT_EQ(textOf(w.lblStationMessage),
                  "Bearings and distances will be wrong until your country and position are set. Press Done "
                  "again to go on without them.");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted) << country;
    }
}

// With rows sorted G, K, VE, "uni" matches both United rows and the last one, United States, is
// taken. Its prefix row also fills in the longitude and latitude, and only the completed part is
// selected.
TEST_F(StationWindow, CountryCompletesFromTheLastMatchingRowKeepingLetterCase) {
    frmStationID& w = open();
    w.Text2.clear();
    QTest::keyClicks(&w.Text2, QStringLiteral("uni"));
    EXPECT_EQ(textOf(w.Text2), "United States");
    EXPECT_EQ(w.Text2.cursorPosition(), 3);
    EXPECT_EQ(w.Text2.selectedText(), QStringLiteral("ted States"));
    EXPECT_EQ(textOf(w.Text3), " 95.5");
    EXPECT_EQ(textOf(w.Text4), " 37");

    // The typed letters replace the selection, and "United K" matches only the United Kingdom row.
    QTest::keyClicks(&w.Text2, QStringLiteral("ted K"));
    EXPECT_EQ(textOf(w.Text2), "United Kingdom");
    EXPECT_EQ(textOf(w.Text3), " 1.5");
    EXPECT_EQ(textOf(w.Text4), " 52.25");

    // "u" completes to the row's capital "U". The typed "N" then replaces the selection, and since
    // "UN" matches no row, nothing is completed after it.
    w.Text2.clear();
    QTest::keyClicks(&w.Text2, QStringLiteral("uNi"));
    EXPECT_EQ(textOf(w.Text2), "UNi") << "a capital second letter matches nothing";
}

// The quote is dropped even from the stored user call and from text inserted by code, not only
// from keys.
TEST_F(StationWindow, DoubleQuoteNeverEntersCallSectionOrCountry) {
    fake.settings.values["UserCallSign"] = "W\"2";
    state.prefs.OwnCall.clear();
    frmStationID& w = open();
    EXPECT_EQ(textOf(w.Text1), "W2");
    for (QLineEdit* field : {&w.Text1, &w.Text5, &w.Text2}) {
        field->clear();
        QTest::keyClicks(field, QStringLiteral("a\"b"));
        EXPECT_EQ(field->text().count(QLatin1Char('"')), 0) << textOf(*field);
        field->clear();
        QApplication::clipboard()->setText(QStringLiteral("X\"Y"));
        // "XY" from the clipboard plus "Z" gives "XYZ", which starts no country, so no completion
        // changes the country field.
        field->paste();
        field->insert(QStringLiteral("Z\""));
        EXPECT_EQ(textOf(*field), "XYZ");
    }
}

// The failed write is reported once, with the system's error text, two spaces and the file's path,
// and Done still accepts.
TEST_F(StationWindow, SharedFileThatCannotBeWrittenIsReportedAndDoneStillCloses) {
    fake.files.failReplace = true;
    frmStationID& w = open();
    QTest::mouseClick(&w.Command1, Qt::LeftButton);
    ASSERT_EQ(fake.ui.messages.size(), 1u);
    EXPECT_EQ(fake.ui.messages[0].title, "Shared Preferences Error");
    EXPECT_EQ(fake.ui.messages[0].text,
              std::string(std::strerror(ENOSPC)) + "  " + folder.file("SharedUserPreferences.xml"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Tab reaches Done after the offset and before the country, and each step is checked before the
// next key.
TEST_F(StationWindow, TabFollowsTheFieldOrder) {
    frmStationID& w = open();
    const std::vector<QWidget*> order = {&w.Text1, &w.Text5, &w.Text6, &w.Command1, &w.Text2, &w.Text3, &w.Text4};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_TRUE(order[i]->hasFocus()) << i;
        QTest::keyClick(order[i], Qt::Key_Tab);
    }
    EXPECT_TRUE(w.Text4.hasFocus());
}

}  // namespace
}  // namespace topband
