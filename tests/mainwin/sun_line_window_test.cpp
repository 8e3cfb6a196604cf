// Sunrise and sunset at both ends of the path as the main window shows them, and the grayline
// note as the test clock moves. Expected times: NOAA's spreadsheet formulas in a separate
// Python script at the prefix table's positions (see tests/core/sun_times_test.cpp).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::MainWindowTest;

// Newington, Connecticut, whose sun rises at 12:03 and sets at 21:20 UTC on 2026-12-05.
class SunLineWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        openOn({}, "\"W1AW\"\r\n\"CT\"\r\n5\r\n\"USA\"\r\n72.72\r\n41.71\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n");
        form.txtCall->setFocus();
    }
    void typeCall(const char* call) {
        form.txtCall->clear();
        QTest::keyClicks(form.txtCall, QString::fromUtf8(call));
    }
    // Moves the test clock to a UTC time and lets the window's one-second clock tick.
    void setUtc(int day, int hour, int minute) {
        fx.clock.local = civilFromSeconds(secondsOf({2026, 12, day, hour, minute, 0}) - 5 * 3600);
        form.Timer2_Timer();
    }
    std::string sunLine() const { return textOf(*form.lblSunTimes); }
    std::string grayline() const { return form.lblGrayline->isVisible() ? textOf(*form.lblGrayline) : "(hidden)"; }
};

TEST_F(SunLineWindowTest, ShowsTheCallAreasTimesThenTheOwnOnes) {
    EXPECT_EQ(sunLine(), "here SR 12:03 SS 21:20");
    typeCall("G3XYZ");
    EXPECT_EQ(sunLine(), "SR 08:01 SS 15:52 \u00b7 here SR 12:03 SS 21:20");
    typeCall("JA1XYZ");
    EXPECT_EQ(sunLine(), "SR 21:44 SS 07:31 \u00b7 here SR 12:03 SS 21:20");
    typeCall("R1FJL");  // Franz Josef Land in December
    EXPECT_EQ(sunLine(), "SR night SS night \u00b7 here SR 12:03 SS 21:20");
    QTest::keyClicks(form.txtCall, QStringLiteral("/MM"));  // at sea: no DX end
    EXPECT_EQ(sunLine(), "here SR 12:03 SS 21:20");
    typeCall("G3XYZ");
    form.cmdClear->click();
    EXPECT_EQ(sunLine(), "here SR 12:03 SS 21:20");
    // A country typed by name takes its row's position.
    form.txtCntry->setFocus();
    QTest::keyClicks(form.txtCntry, QStringLiteral("engl"));
    EXPECT_EQ(sunLine(), "SR 08:01 SS 15:52 \u00b7 here SR 12:03 SS 21:20");
}

TEST_F(SunLineWindowTest, GraylineShowsWhenTheMinuteTurnsWithinHalfAnHour) {
    typeCall("G3XYZ");
    EXPECT_EQ(grayline(), "(hidden)");  // 18:05 UTC
    setUtc(5, 11, 51);
    EXPECT_EQ(grayline(), "grayline: here sunrise in 12 min");
    setUtc(5, 12, 3);
    EXPECT_EQ(grayline(), "grayline: here sunrise now");
    setUtc(5, 15, 40);
    EXPECT_EQ(grayline(), "grayline: DX sunset in 12 min");
    setUtc(5, 16, 22);
    EXPECT_EQ(grayline(), "grayline: DX sunset 30 min ago");
    setUtc(5, 16, 23);
    EXPECT_EQ(grayline(), "(hidden)");
    setUtc(5, 21, 0);
    EXPECT_EQ(grayline(), "grayline: here sunset in 20 min");
    // Both ends at once: Japan's sunrise as the own sun sets.
    typeCall("JA1XYZ");
    setUtc(5, 21, 20);
    EXPECT_EQ(grayline(), "grayline: DX sunrise in 24 min \u00b7 here sunset now");
    form.cmdClear->click();
    EXPECT_EQ(grayline(), "grayline: here sunset now");
}

TEST_F(SunLineWindowTest, APositionGivenInTheStationWindowMovesTheOwnEnd) {
    testing::whenModalOpens([](QWidget& modal) {
        auto& station = dynamic_cast<frmStationID&>(modal);
        for (auto [field, typed] : {std::pair{&station.Text3, "0.13"}, std::pair{&station.Text4, "51.5"}}) {
            field->selectAll();
            QTest::keyClicks(field, QString::fromUtf8(typed));
        }
        testing::confirmStation(modal);
    });
    form.mnuSetup_Click();
    EXPECT_EQ(sunLine(), "here SR 07:49 SS 15:53");  // London
}

TEST_F(SunLineWindowTest, TheNextUtcDateBringsItsOwnTimes) {
    typeCall("G3XYZ");
    setUtc(5, 23, 59);
    EXPECT_EQ(sunLine(), "SR 08:01 SS 15:52 \u00b7 here SR 12:03 SS 21:20");
    setUtc(6, 0, 0);
    EXPECT_EQ(sunLine(), "SR 08:02 SS 15:52 \u00b7 here SR 12:04 SS 21:20");
}

TEST_F(SunLineWindowTest, ScreenReadersHearTheLineAndTheGraylineByName) {
    typeCall("G3XYZ");
    setUtc(5, 15, 40);
    const auto named = [](const QLabel* label, const QString& name) {
        return QTest::qWaitFor([&] { return label->accessibleName() == name; }, 2000);
    };
    EXPECT_TRUE(named(form.lblSunTimes, QStringLiteral("Sunrise and sunset in UTC, SR 08:01 SS 15:52 \u00b7 here "
                                                       "SR 12:03 SS 21:20")))
        << stdText(form.lblSunTimes->accessibleName());
    EXPECT_TRUE(named(form.lblGrayline, QStringLiteral("Grayline, grayline: DX sunset in 12 min")))
        << stdText(form.lblGrayline->accessibleName());
}

}  // namespace
}  // namespace topband
