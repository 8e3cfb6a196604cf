// The contest period of a year, and the contacts a Cabrillo file holds outside it.
#include "core/contest_period.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace topband {
namespace {

// Renders a CivilTime as a fixed-width "YYYY-MM-DD HH:MM:SS", so whole periods can be compared as
// plain strings.
std::string text(const CivilTime& t) {
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return out;
}

struct PeriodCase {
    int year;
    const char* start;
    const char* end;
    // Names a failing case by its year in gtest output.
    friend void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.year; }
};

class ContestPeriodOfYear : public ::testing::TestWithParam<PeriodCase> {};

// Worked through 2026: 1 December is a Tuesday, so the first full weekend is Saturday 5 and Sunday
// 6. The period then runs from Friday 4 at 22:00:00 to Sunday 6 at 15:59:59.
TEST_P(ContestPeriodOfYear, RunsFromFridayBeforeTheFirstFullWeekendToSunday) {
    const ContestPeriod period = contestPeriod(GetParam().year);
    EXPECT_EQ(text(period.start), GetParam().start);
    EXPECT_EQ(text(period.end), GetParam().end);
}

// 1 December on each day of the week: Sunday 2024, Monday 2025, Tuesday 2026, Wednesday 2027,
// Friday 2028 (a leap year), Saturday 2029 (the Friday is in November), Thursday 2022.
INSTANTIATE_TEST_SUITE_P(Years, ContestPeriodOfYear,
                         ::testing::Values(PeriodCase{2024, "2024-12-06 22:00:00", "2024-12-08 15:59:59"},
                                           PeriodCase{2025, "2025-12-05 22:00:00", "2025-12-07 15:59:59"},
                                           PeriodCase{2026, "2026-12-04 22:00:00", "2026-12-06 15:59:59"},
                                           PeriodCase{2027, "2027-12-03 22:00:00", "2027-12-05 15:59:59"},
                                           PeriodCase{2028, "2028-12-01 22:00:00", "2028-12-03 15:59:59"},
                                           PeriodCase{2029, "2029-11-30 22:00:00", "2029-12-02 15:59:59"},
                                           PeriodCase{2022, "2022-12-02 22:00:00", "2022-12-04 15:59:59"}));

// A contact placed on each side of the probed one puts two contacts in 2026. That makes 2026 the
// chosen year even when the probe falls in 2025.
constexpr CivilTime kInside{2026, 12, 5, 3, 0, 0};

struct EdgeCase {
    const char* what;
    CivilTime time;
    bool outside;
    // True when the contact is expected to be counted as outside the period.
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }
};

class ContestPeriodEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ContestPeriodEdge, CountsTheContactOnlyWhenOutside) {
    const OutsideContestPeriod outside = outsideContestPeriod({kInside, GetParam().time, kInside});
    // Shows that the 2026 period was chosen despite the probe.
    EXPECT_EQ(text(outside.period.start), "2026-12-04 22:00:00");
    // Only the probe can lie outside, so the count is 0 or 1.
    EXPECT_EQ(outside.count, GetParam().outside ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Times, ContestPeriodEdge,
                         ::testing::Values(EdgeCase{"a second before the start", {2026, 12, 4, 21, 59, 59}, true},
                                           EdgeCase{"at 2200 on Friday", {2026, 12, 4, 22, 0, 0}, false},
                                           EdgeCase{"at 1559 on Sunday", {2026, 12, 6, 15, 59, 0}, false},
                                           EdgeCase{"the last second of 1559", {2026, 12, 6, 15, 59, 59}, false},
                                           EdgeCase{"at 1600 on Sunday", {2026, 12, 6, 16, 0, 0}, true},
                                           EdgeCase{"the next day", {2026, 12, 7, 10, 0, 0}, true},
                                           EdgeCase{"the same weekend a year before", {2025, 12, 6, 3, 0, 0}, true}));

TEST(ContestPeriodYear, IsTheYearOfMostContactsAndTheLaterOneOfATie) {
    const CivilTime in2025{2025, 12, 6, 1, 0, 0}, in2026{2026, 12, 5, 1, 0, 0};
    // Two contacts in 2026 against one in 2025 choose 2026, and the single 2025 contact is the one
    // counted outside.
    const OutsideContestPeriod most = outsideContestPeriod({in2025, in2026, in2026});
    EXPECT_EQ(most.period.start.year, 2026);
    EXPECT_EQ(most.count, 1);
    EXPECT_EQ(outsideContestPeriod({in2026, in2025, in2025}).period.start.year, 2025);
    // In a one-to-one tie the later year wins, and the 2025 contact is counted outside it.
    const OutsideContestPeriod tie = outsideContestPeriod({in2026, in2025});
    EXPECT_EQ(tie.period.start.year, 2026);
    EXPECT_EQ(tie.count, 1);
    // With no contacts, nothing is outside.
    EXPECT_EQ(outsideContestPeriod({}).count, 0);
}

TEST(ContestPeriodNote, SaysHowManyAndThePeriod) {
    const ContestPeriod period = contestPeriod(2026);
    // With nothing outside, the note is empty, so there is nothing to show.
    EXPECT_EQ(outsideContestPeriodNote({period, 0}), "");
    // One contact takes "is" and "it"; three take "are" and "them". Times are written as HHMMZ,
    // with the end shown as 1559Z rather than 15:59:59.
    EXPECT_EQ(outsideContestPeriodNote({period, 1}),
              "1 contact is outside the contest period (2026-12-04 2200Z to 2026-12-06 1559Z); the file holds "
              "it all the same.");
    EXPECT_EQ(outsideContestPeriodNote({contestPeriod(2029), 3}),
              "3 contacts are outside the contest period (2029-11-30 2200Z to 2029-12-02 1559Z); the file holds "
              "them all the same.");
}

}  // namespace
}  // namespace topband
