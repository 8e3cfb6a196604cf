// Country, duplicates, sections and score as the operator sees them in the main window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::line;
using testing::MainWindowTest;

// Every contact has 599 both ways and the same date. Only call, section, country and time vary, in
// the field order of the fixture's contacts.
Contact contact(const char* call, const char* section, const char* country, const char* time = "22:01:07") {
    return {call, "599", section, "599", country, "2026/12/05", time};
}

// Newington, Connecticut; a log whose records the test chooses.
class LogCoreWindowTest : public MainWindowTest {
protected:
    // Writes each contact as one log line and opens the window on them. The call field is then
    // focused so that typed keys land in it.
    void start(const std::vector<Contact>& log, const std::string& prefs = kNewington) {
        std::string content;
        for (const Contact& c : log) content += line(c);
        openOn(content, prefs);
        form.txtCall->setFocus();
    }
    // Preferences in the same line layout as the fixture's, for a W1AW station in CT. The
    // equal-colours test rewrites two of these lines.
    static inline const std::string kNewington =
        "\"W1AW\"\r\n\"CT\"\r\n5\r\n\"USA\"\r\n72.72\r\n41.71\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n";
};

TEST_F(LogCoreWindowTest, TypingACallShowsCountryContinentBearingAndDistance) {
    start({});
    QTest::keyClicks(form.txtCall, QStringLiteral("ja1xyz"));
    // Typed lowercase, the call is shown in uppercase; Label19, Label22 and Label23 then carry
    // continent, bearing and distance.
    EXPECT_EQ(textOf(*form.txtCall), "JA1XYZ");
    EXPECT_EQ(textOf(*form.txtCntry), "Japan");
    EXPECT_EQ(textOf(*form.Label19), "AS");
    EXPECT_EQ(textOf(*form.Label22), "335 ");
    EXPECT_EQ(textOf(*form.Label23), "6,688 ");
    EXPECT_TRUE(form.Label3->isVisibleTo(&form));  // a DX country not yet worked

    // A US call keeps the bearing shown; a maritime mobile has no country at all.
    form.txtCall->clear();
    // Country "USA" hides Label3, which was shown for Japan, a DX country not yet worked.
    QTest::keyClicks(form.txtCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(textOf(*form.txtCntry), "USA");
    EXPECT_FALSE(form.Label3->isVisibleTo(&form));
    QTest::keyClicks(form.txtCall, QStringLiteral("/MM"));
    EXPECT_EQ(textOf(*form.txtCntry), "");
    EXPECT_EQ(textOf(*form.Label19), "");
}

TEST_F(LogCoreWindowTest, PastedTextPassesTheSameFiltersAsTypedKeys) {
    start({});
    // The space, the quote and the question mark are dropped and the letters uppercased, just as
    // for keys typed one by one.
    QApplication::clipboard()->setText(QStringLiteral("ja1 \"xyz?"));
    form.txtCall->paste();
    EXPECT_EQ(textOf(*form.txtCall), "JA1XYZ");
    EXPECT_EQ(textOf(*form.txtCntry), "Japan");
    QApplication::clipboard()->setText(QStringLiteral("C\"T"));
    form.txtSec->paste();
    EXPECT_EQ(textOf(*form.txtSec), "CT");
}

TEST_F(LogCoreWindowTest, CountryFieldCompletesFromThePrefixTable) {
    start({contact("G3XYZ", "", "England")});
    form.txtCntry->setFocus();
    // "ge" completes to Georgia, and the added letters stay selected so that the next key replaces
    // them. Georgia is not in the log, so Label3 shows.
    QTest::keyClicks(form.txtCntry, QStringLiteral("ge"));
    EXPECT_EQ(textOf(*form.txtCntry), "Georgia");
    EXPECT_EQ(stdText(form.txtCntry->selectedText()), "orgia");
    EXPECT_EQ(textOf(*form.Label19), "AS");
    EXPECT_TRUE(form.Label3->isVisibleTo(&form));
    form.txtCntry->clear();
    QTest::keyClicks(form.txtCntry, QStringLiteral("engl"));
    EXPECT_EQ(textOf(*form.txtCntry), "England");
    EXPECT_FALSE(form.Label3->isVisibleTo(&form));  // already worked
}

TEST_F(LogCoreWindowTest, PartialMatchesListNewestFirst) {
    start({contact("K1ABC", "CT", "USA"), contact("W2XX", "ENY", "USA"), contact("k1abd", "EMA", "USA")});
    // "k1a" matches two of the three calls, listed newest first with the case they were logged in.
    // Only the full "k1abc" leaves a single match and raises "Possible Duplicate!".
    QTest::keyClicks(form.txtCall, QStringLiteral("k1a"));
    EXPECT_EQ(textOf(*form.lblDupe), "k1abd K1ABC ");
    EXPECT_EQ(textOf(*form.lblDialog), " ");
    QTest::keyClicks(form.txtCall, QStringLiteral("bc"));
    EXPECT_EQ(textOf(*form.lblDupe), "K1ABC ");
    EXPECT_EQ(textOf(*form.lblDialog), "Possible Duplicate!");
    // The match list empties when a key is taken back, even though "K1AB" still begins both calls.
    QTest::keyClick(form.txtCall, Qt::Key_Backspace);
    EXPECT_EQ(textOf(*form.lblDupe), "");
}

TEST_F(LogCoreWindowTest, SecondOrThirdCharacterMustBeNumeric) {
    start({});
    // Neither the second nor the third character is a digit, so the message shows and the fake
    // records one beep.
    QTest::keyClicks(form.txtCall, QStringLiteral("KAB"));
    EXPECT_EQ(textOf(*form.lblDialog), "The second or third character is not numeric!");
    EXPECT_EQ(fx.ui.beeps, 1);
    // Turning the duplicate check Off leaves this check working, as "WAB" shows.
    form.cmdDup->click();
    EXPECT_EQ(stdText(form.cmdDup->text()), "Off");
    form.txtCall->clear();
    QTest::keyClicks(form.txtCall, QStringLiteral("WAB"));
    EXPECT_EQ(textOf(*form.lblDialog), "The second or third character is not numeric!");
}

TEST_F(LogCoreWindowTest, LeavingADuplicateCallShowsTheRedMessageAndEmptiesTheFields) {
    start({contact("K1ABC", "CT", "USA"), contact("G3XYZ", "", "England", "22:03:00")});
    QTest::keyClicks(form.txtCall, QStringLiteral("g3xyz"));
    // Leaving the call field with a logged call is what raises the duplicate. The message gives
    // the date, time and record number of the earlier contact, in red through the style sheet.
    form.txtRSTR->setFocus();
    EXPECT_EQ(textOf(*form.lblDialog), "Duplicate G3XYZ  2026/12/05 22:03:00  Rec#  2");
    EXPECT_NE(form.lblDialog->styleSheet().indexOf(QStringLiteral("#FF0000")), -1);
    for (const QLineEdit* field : {form.txtCall, form.txtRSTR, form.txtSec, form.txtRSTS, form.txtCntry})
        EXPECT_EQ(textOf(*field), "");
    EXPECT_TRUE(form.txtCall->hasFocus());
    EXPECT_TRUE(state.entry.DupeFlag);
}

TEST_F(LogCoreWindowTest, KeysAfterADuplicateAreDroppedUpToTheirEnterWithoutFreezingTheWindow) {
    start({contact("K1ABC", "CT", "USA")});
    QTest::keyClicks(form.txtCall, QStringLiteral("K1ABC"));
    form.txtRSTR->setFocus();
    ASSERT_TRUE(state.entry.DupeFlag);

    // Advances the faked monotonic clock, still inside the hold that follows a duplicate, so "W1"
    // is dropped.
    fx.clock.monotonic += 1'000'000'000;
    QTest::keyClicks(form.txtCall, QStringLiteral("W1"));
    EXPECT_EQ(textOf(*form.txtCall), "");
    const QString clockBefore = form.lblutctime->text();
    // The displayed clock must still change while keys are being dropped. This shows the hold does
    // not block the event loop.
    fx.clock.local.second += 1;
    // The clocks keep running during the hold.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.lblutctime->text() != clockBefore; }, 2000));

    // Past the hold, the keys of the exchange begun inside it are still dropped, up to its Enter.
    fx.clock.monotonic += 3'000'000'000;
    // Past the hold, the rest of the exchange begun inside it is still dropped up to its Enter.
    // The label then names both the duplicate and the dropped call; the next call typed goes in.
    QTest::keyClicks(form.txtCall, QStringLiteral("AW"));
    QTest::keyClick(form.txtCall, Qt::Key_Return);
    EXPECT_EQ(textOf(*form.txtCall), "") << "keys typed during the hold never come back";
    EXPECT_EQ(stdText(form.lblDialog->text()), "Dupe: K1ABC \u2014 dropped W1AW");
    QTest::keyClicks(form.txtCall, QStringLiteral("W1AW"));
    EXPECT_EQ(textOf(*form.txtCall), "W1AW");
}

TEST_F(LogCoreWindowTest, ScoreOfARealisticLogAfterReload) {
    // 10 W/VE contacts in 8 sections, 2 DX contacts in 2 countries.
    const char* sections[] = {"CT", "EMA", "ME", "NH", "RI", "VT", "WMA", "ENY", "CT", "ct"};
    std::vector<Contact> log;
    // Calls W0AA to W9AA. "CT" appears twice and "ct" once, so the ten contacts cover eight
    // distinct sections.
    for (int i = 0; i < 10; ++i) log.push_back(contact(("W" + std::to_string(i) + "AA").c_str(), sections[i], "USA"));
    log.push_back(contact("G3XYZ", "", "England"));
    log.push_back(contact("DL1ABC", "", "Fed. Rep. of Germany"));
    start(log);
    // Reopening the log must rebuild the totals from the file to the same figures.
    form.mnuopen2();
    EXPECT_EQ(textOf(*form.lblTotCon), "10");
    EXPECT_EQ(textOf(*form.lblTotSec), "2");
    EXPECT_EQ(textOf(*form.lblsectogo), "10");
    EXPECT_EQ(textOf(*form.lblTotScore), "300");
    EXPECT_EQ(textOf(*form.Label15), "Sections Worked: 8");
    EXPECT_EQ(form.List1->count(), 2);
    EXPECT_EQ(textOf(*form.lblStation[5]), "DX  2");
}

TEST_F(LogCoreWindowTest, SectionsCountEvenWhenBothColoursAreEqual) {
    std::string sameColours = kNewington;
    // Replaces the 12 characters "192\r\n8421504" with three lines. Dropping one trailing "0" line
    // below keeps the file at eleven lines, and the two colour values come out equal, as the
    // ASSERT checks.
    sameColours.replace(sameColours.find("192\r\n8421504"), 12, "255\r\n255\r\n0");
    sameColours = sameColours.substr(0, sameColours.rfind("0\r\n0\r\n0\r\n")) + "0\r\n0\r\n";
    start({contact("K1ABC", "CT", "USA"), contact("K2ABC", "ENY", "USA")}, sameColours);
    ASSERT_EQ(state.prefs.WorkedColor, state.prefs.UnworkedColor);
    EXPECT_EQ(textOf(*form.Label15), "Sections Worked: 2");
    EXPECT_EQ(textOf(*form.lblsectogo), "2");
}

TEST_F(LogCoreWindowTest, SectionLabelsCopyOnClickAndShowTotalsOnHover) {
    // "ct" is counted under CT, so hovering reports three contacts for the section.
    start({contact("K1ABC", "CT", "USA"), contact("K1ABD", "ct", "USA"), contact("K1ABE", "CT", "USA")});
    const int ct = state.logbook.sections.find("CT");
    QLabel* label = form.Label10[static_cast<std::size_t>(ct)];
    EXPECT_EQ(stdText(label->text()), "CT");
    EXPECT_EQ(stdText(label->toolTip()), "Connecticut");
    EXPECT_TRUE(state.logbook.sections.isWorked(ct));
    EXPECT_NE(label->styleSheet().indexOf(QStringLiteral("bold")), -1);
    QTest::mouseMove(label);
    EXPECT_EQ(textOf(*form.lblDupe), " Connecticut    Total = 3");
    // A click copies the section's abbreviation into the section field.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(textOf(*form.txtSec), "CT");
}

TEST_F(LogCoreWindowTest, SectionCheckFollowsTheCountry) {
    start({});
    const struct {
        const char* section;
        const char* country;
        const char* message;
    } cases[] = {
        {"ct", "USA", ""},
        {"ONS", "Canada", ""},
        {"GH", "Canada", ""},
        {"YT", "canada", ""},
        {"ONS", "England", "Invalid Section!"},
        {"5", "USA", "Invalid Section!"},
        {"XX", "USA", "Invalid Section!"},
        {"", "USA", ""},
    };
    // The label is cleared each round so that the message checked belongs to this case.
    // CheckSection returns true exactly when it leaves no message: Canadian sections pass even
    // with "canada" in lowercase, ONS fails for England, and an empty section passes.
    for (const auto& c : cases) {
        form.lblDialog->clear();
        form.txtSec->setText(qtText(c.section));
        form.txtCntry->setText(qtText(c.country));
        EXPECT_EQ(form.CheckSection(), std::string(c.message).empty()) << c.section << " " << c.country;
        EXPECT_EQ(textOf(*form.lblDialog), c.message) << c.section << " " << c.country;
    }
}

}  // namespace
}  // namespace topband
