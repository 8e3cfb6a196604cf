/*
 * Tests the sun and grayline helpers. sunLineText formats an optional DX SunDay and the home one.
 * nearestGrayline picks the sunrise or sunset nearest a UTC minute, using three consecutive days.
 * graylineText phrases at most one event for each end. SunCalendar, once filled from a prefix
 * table for a day, returns the same results as sunDaysAround for any position.
 */
#include <gtest/gtest.h>

#include "core/prefix_table.h"
#include "core/sun_calendar.h"
#include "core/sun_line.h"
#include "platform/clock.h"

namespace topband {
namespace {

// Builds a timed event at a clock time, stored as minutes after 00:00 UTC; for example, 6:41 gives
// 401.
SunEvent at(int hour, int minute) { return {SunEvent::Kind::At, hour * 60.0 + minute}; }
SunDay riseSet(SunEvent rise, SunEvent set) { return {rise, set}; }
// The polar states carry no time, so their minutes are 0.
const SunEvent kDay{SunEvent::Kind::PolarDay, 0};
const SunEvent kNight{SunEvent::Kind::PolarNight, 0};

TEST(SunLine, ShowsTheDxEndThenTheOwnOne) {
    const SunDay dx = riseSet(at(6, 41), at(16, 2));
    const SunDay own = riseSet(at(11, 58), at(21, 24));
    // A middle dot separates the DX part from the part marked "here"; without a DX day, only the
    // home part appears.
    EXPECT_EQ(sunLineText(dx, own), "SR 06:41 SS 16:02 \u00b7 here SR 11:58 SS 21:24");
    EXPECT_EQ(sunLineText(std::nullopt, own), "here SR 11:58 SS 21:24");
    EXPECT_EQ(sunLineText(riseSet(kNight, kNight), riseSet(kDay, kDay)), "SR night SS night \u00b7 here SR day SS day");
}

struct GraylineCase {
    const char* what;
    // Holds the day before, the date itself and the day after, in that order, as the cases near
    // midnight show.
    SunDays days;
    int now;  // minutes after 00:00 UTC
    // nullopt when no event lies within 30 minutes.
    std::optional<GraylineEvent> expected;
};

TEST(Grayline, IsTheNearestSunriseOrSunsetWithinHalfAnHour) {
    const SunDay usual = riseSet(at(6, 41), at(16, 2));
    const SunDays steady{usual, usual, usual};
    // Sunset a few minutes after midnight UTC, a minute earlier each day.
    const SunDays earlySunset{riseSet(at(18, 56), at(0, 11)), riseSet(at(18, 54), at(0, 10)),
                              riseSet(at(18, 53), at(0, 9))};
    const SunDay lateSunrise = riseSet(at(23, 50), at(9, 0));
    const SunDays sunriseBeforeMidnight{lateSunrise, lateSunrise, lateSunrise};
    const SunDays polar{riseSet(kNight, kNight), riseSet(kNight, kNight), riseSet(kNight, kNight)};
    // GraylineEvent holds whether the event is a sunrise and the signed minutes until it, negative
    // once it has passed. A gap of 30 minutes either side is inside the window, 31 is not. For
    // example, the day before's sunrise at 23:50, seen at 00:10, is -20.
    const GraylineCase cases[] = {
        {"12 minutes before sunrise", steady, 6 * 60 + 29, GraylineEvent{true, 12}},
        {"on the minute of sunset", steady, 16 * 60 + 2, GraylineEvent{false, 0}},
        {"half an hour after sunset", steady, 16 * 60 + 32, GraylineEvent{false, -30}},
        {"31 minutes after sunset", steady, 16 * 60 + 33, std::nullopt},
        {"31 minutes before sunrise", steady, 6 * 60 + 10, std::nullopt},
        {"midday", steady, 12 * 60, std::nullopt},
        {"the next day's sunset, seen before midnight", earlySunset, 23 * 60 + 50, GraylineEvent{false, 19}},
        {"the date's own sunset, after midnight", earlySunset, 20, GraylineEvent{false, -10}},
        {"the day before's sunrise, after midnight", sunriseBeforeMidnight, 10, GraylineEvent{true, -20}},
        {"polar night", polar, 12 * 60, std::nullopt},
    };
    for (const GraylineCase& c : cases) EXPECT_EQ(nearestGrayline(c.days, c.now), c.expected) << c.what;
}

TEST(Grayline, SaysWhichEndAndWhen) {
    // Positive minutes read as "in", negative as "ago" and zero as "now". The DX end comes first,
    // and when neither end has an event the text is empty.
    EXPECT_EQ(graylineText(GraylineEvent{true, 12}, std::nullopt), "grayline: DX sunrise in 12 min");
    EXPECT_EQ(graylineText(std::nullopt, GraylineEvent{false, -5}), "grayline: here sunset 5 min ago");
    EXPECT_EQ(graylineText(GraylineEvent{false, 0}, GraylineEvent{true, 3}),
              "grayline: DX sunset now \u00b7 here sunrise in 3 min");
    EXPECT_EQ(graylineText(std::nullopt, std::nullopt), "");
}

TEST(SunCalendar, HoldsEveryPositionOfTheTableForItsDate) {
    PrefixTable table;
    table.replaceAll({{"G", "England", "EU", 1.47f, 52.77f}, {"JA", "Japan", "AS", -138.38f, 36.4f}});
    SunCalendar calendar;
    // An unfilled calendar holds no day.
    EXPECT_EQ(calendar.day(), std::nullopt);
    const std::int64_t day = daysFromCivil(2026, 12, 5);
    calendar.fill(table, day);
    EXPECT_EQ(calendar.day(), day);
    // at takes latitude first, the reverse of the order in the table entries.
    EXPECT_EQ(calendar.at(52.77f, 1.47f), sunDaysAround(52.77f, 1.47f, day));
    EXPECT_EQ(calendar.at(36.4f, -138.38f), sunDaysAround(36.4f, -138.38f, day));
    // A station's own position need not be in the table.
    EXPECT_EQ(calendar.at(41.71f, 72.72f), sunDaysAround(41.71f, 72.72f, day));
    calendar.include(41.71f, 72.72f);
    // The result still matches sunDaysAround after include.
    EXPECT_EQ(calendar.at(41.71f, 72.72f), sunDaysAround(41.71f, 72.72f, day));
    // Refilling for the next day replaces the earlier day's results.
    calendar.fill(table, day + 1);
    EXPECT_EQ(calendar.at(52.77f, 1.47f), sunDaysAround(52.77f, 1.47f, day + 1));
}

}  // namespace
}  // namespace topband
