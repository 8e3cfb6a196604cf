#include <gtest/gtest.h>

#include <cmath>

#include "core/sun_times.h"
#include "platform/clock.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// "HH:MM", "day" or "night" as the reference gives it.
struct SunCase {
    const char* place;
    double latitude, westLongitude;
    int year, month, day;
    const char* sunrise;
    const char* sunset;
    friend void PrintTo(const SunCase& c, std::ostream* os) {
        *os << c.place << ' ' << c.year << '-' << c.month << '-' << c.day << " → SR " << c.sunrise << " SS "
            << c.sunset;
    }
};

// Within a minute of the reference, or the same polar state.
void expectNear(const SunEvent& got, const char* expected) {
    const std::string want = expected;
    if (want == "day" || want == "night") {
        EXPECT_EQ(sunEventText(got), want);
        return;
    }
    ASSERT_EQ(got.kind, SunEvent::Kind::At) << sunEventText(got);
    const double minutes = std::stoi(want.substr(0, 2)) * 60 + std::stoi(want.substr(3, 2));
    double off = std::fabs(got.minutes - minutes);
    off = std::min(off, 1440 - off);  // 23:59.8 and 00:00 are a fraction apart
    EXPECT_LE(off, 1.0) << "got " << sunEventText(got) << " (" << got.minutes << " min)";
}

class SunriseAndSunset : public ::testing::TestWithParam<SunCase> {};

TEST_P(SunriseAndSunset, AgreeWithTheReferenceWithinAMinute) {
    const SunCase& c = GetParam();
    const SunDay day = sunDay(c.latitude, c.westLongitude, daysFromCivil(c.year, c.month, c.day));
    expectNear(day.rise, c.sunrise);
    expectNear(day.set, c.sunset);
}

// The reference: NOAA's solar-calculation spreadsheet (NOAA_Solar_Calculations_day.xls, the
// formulas of its columns F to Z with zenith 90.833°) transcribed into a separate Python
// script, evaluated at the moment of each event, each time the one that happens during the UTC
// date; every value also agreed within half a minute with PyEphem 4.1.4 (libastro) for the
// sun's centre 50′ below the horizon. Longitudes west positive, as the prefix table holds them.
INSTANTIATE_TEST_SUITE_P(Places, SunriseAndSunset,
                         ::testing::Values(SunCase{"Newington CT", 41.71, 72.72, 2026, 12, 5, "12:03", "21:20"},
                                           SunCase{"London", 51.5, 0.13, 2026, 12, 5, "07:49", "15:53"},
                                           // East of Greenwich the date's sunrise is the next local morning's.
                                           SunCase{"Tokyo", 35.68, -139.69, 2026, 12, 5, "21:36", "07:28"},
                                           SunCase{"Perth", -31.95, -115.86, 2026, 12, 5, "21:03", "11:11"},
                                           // West of Greenwich the date's sunset is the one of the local day before.
                                           SunCase{"Anchorage", 61.22, 149.9, 2026, 12, 5, "18:54", "00:47"},
                                           SunCase{"Tromso", 69.65, -18.96, 2026, 12, 5, "night", "night"},
                                           SunCase{"McMurdo", -77.85, -166.67, 2026, 12, 5, "day", "day"},
                                           SunCase{"Newington CT", 41.71, 72.72, 2026, 6, 21, "09:16", "00:29"},
                                           SunCase{"Tokyo", 35.68, -139.69, 2026, 6, 21, "19:26", "10:00"},
                                           SunCase{"Tromso", 69.65, -18.96, 2026, 6, 21, "day", "day"},
                                           SunCase{"McMurdo", -77.85, -166.67, 2026, 6, 21, "night", "night"},
                                           SunCase{"Quito", -0.22, 78.51, 2026, 6, 21, "11:13", "23:19"},
                                           SunCase{"Honolulu", 21.31, 157.86, 2026, 6, 21, "15:50", "05:16"},
                                           SunCase{"Tromso", 69.65, -18.96, 2026, 3, 20, "04:44", "17:02"},
                                           SunCase{"McMurdo", -77.85, -166.67, 2026, 3, 20, "18:46", "07:19"},
                                           SunCase{"Quito", -0.22, 78.51, 2026, 3, 20, "11:18", "23:25"}));

TEST(SunEventText, RoundsToTheMinuteAndNamesThePolarStates) {
    EXPECT_EQ(sunEventText({SunEvent::Kind::At, 401.4}), "06:41");
    EXPECT_EQ(sunEventText({SunEvent::Kind::At, 401.5}), "06:42");
    EXPECT_EQ(sunEventText({SunEvent::Kind::At, 0}), "00:00");
    EXPECT_EQ(sunEventText({SunEvent::Kind::At, 1439.6}), "00:00");  // rounds into the next day
    EXPECT_EQ(sunEventText({SunEvent::Kind::PolarDay, 0}), "day");
    EXPECT_EQ(sunEventText({SunEvent::Kind::PolarNight, 0}), "night");
}

TEST(IsoDate, ReadsRealDatesAndRefusesTheRest) {
    EXPECT_EQ(parseIsoDate("2026-12-05"), daysFromCivil(2026, 12, 5));
    EXPECT_EQ(parseIsoDate("2024-02-29"), daysFromCivil(2024, 2, 29));
    EXPECT_EQ(parseIsoDate("1970-01-01"), 0);
    for (const char* bad :
         {"2026-02-29", "2026-04-31", "2026-13-01", "2026-00-10", "2026-12-00", "2026-12-5", "26-12-05", "2026/12/05",
          "2026-12-05x", "20a6-12-05", "1899-12-31", "2101-01-01", "", "-026-12-05", "2026-1--05"})
        EXPECT_EQ(parseIsoDate(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace topband
