/*
 * Tests the scoring and timing helpers: scoreTotals turns four counts into W/VE contacts,
 * multipliers, DX contacts and a score, and leaves values unset on int32 overflow. isDxContact
 * decides how one contact scores. readContactTime reads the log's date and time text, and
 * contactRates counts recent contacts against a UTC "now" made from local time plus an offset.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/score.h"

namespace topband {
namespace {

// The largest int32 value, used to force an overflow at each step.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();

// From the worked case {12, 2, 8, 2}: W/VE contacts are 12 − 2 = 10, multipliers are 8 + 2 = 10,
// and the score is (2×10 + 5×2)×10 = 300.
TEST(ScoreTotals, TwoPointsPerWVeContactFivePerDxTimesTheMultipliers) {
    // 10 W/VE contacts in 8 sections, 2 DX contacts in 2 countries.
    const ScoreTotals totals = scoreTotals({12, 2, 8, 2});
    EXPECT_EQ(totals.wVeContacts, 10);
    EXPECT_EQ(totals.multipliers, 10);
    EXPECT_EQ(totals.dxContacts, 2);
    EXPECT_EQ(totals.score, 300);

    const ScoreTotals empty = scoreTotals({});
    EXPECT_EQ(empty.wVeContacts, 0);
    EXPECT_EQ(empty.multipliers, 0);
    EXPECT_EQ(empty.dxContacts, 0);
    EXPECT_EQ(empty.score, 0);
}

// A non-W/VE country makes the contact DX. A /MM or /AM call with no country is DX in either
// letter case, but the same call with a section (EMA) is not. With neither a country nor /MM or
// /AM, the contact counts as W/VE.
TEST(ScoreTotals, StationsAtSeaOrInTheAirScoreAsDxWithoutACountry) {
    const struct {
        Contact contact;
        bool dx;
    } cases[] = {
        {{"G3XYZ", "599", "", "599", "England", "2026/12/05", "22:01"}, true},
        {{"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "22:01"}, false},
        {{"W1AW/MM", "599", "", "599", "", "2026/12/05", "22:01"}, true},
        {{"w1aw/am", "599", "", "599", "", "2026/12/05", "22:01"}, true},
        {{"XX9XX", "599", "", "599", "", "2026/12/05", "22:01"}, false},  // neither: counts as W/VE
        {{"W1AW/MM", "599", "EMA", "599", "", "2026/12/05", "22:01"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isDxContact(c.contact), c.dx) << c.contact.call;
}

// Values are computed in order: W/VE contacts, multipliers, DX contacts, score. The first overflow
// leaves it and every later value unset.
TEST(ScoreTotals, AnOverflowLeavesTheRemainingValuesUnset) {
    struct Case {
        ScoreCounts counts;
        int valuesSet;
    };
    const Case cases[] = {
        {{kMax, -1, 0, 0}, 0},                  // W/VE contacts
        {{10, 0, kMax, 1}, 1},                  // multipliers
        {{1'000'000, 0, 1'074, 0}, 3},          // the product
        {{1'500'000'000, 0, 0, 0}, 3},          // twice the W/VE contacts, though the product would be 0
        {{500'000'000, 500'000'000, 0, 0}, 3},  // five times the DX contacts
        {{1'000'000, 0, 1'073, 0}, 4},          // 2'000'000 x 1'073 still fits
    };
    for (const Case& c : cases) {
        const ScoreTotals t = scoreTotals(c.counts);
        const int set = t.wVeContacts.has_value() + t.multipliers.has_value() + t.dxContacts.has_value() +
                        t.score.has_value();
        // Only the first two counts are named in the message, which is enough to tell the cases
        // apart.
        EXPECT_EQ(set, c.valuesSet) << c.counts.ContactCount << " " << c.counts.SectionsWorked;
        // The values are written in order: nothing after the first unset one.
        EXPECT_EQ(t.wVeContacts.has_value(), set >= 1);
        EXPECT_EQ(t.multipliers.has_value(), set >= 2);
        EXPECT_EQ(t.dxContacts.has_value(), set >= 3);
    }
}

// The date must be YYYY/MM/DD with two-digit month and day, and it must be a real date (2024/02/29
// passes, 2023/02/29 fails). The time is H:MM or HH:MM with optional :SS, with hours 0 to 23,
// two-digit minutes and seconds 0 to 59, and no spaces or other separators.
TEST(ContactTime, ReadsOnlyRealDatesAndTimesInTheLogFormat) {
    EXPECT_EQ(readContactTime("2026/12/05", "22:01:07"), (CivilTime{2026, 12, 5, 22, 1, 7}));
    EXPECT_EQ(readContactTime("2024/02/29", "23:59"), (CivilTime{2024, 2, 29, 23, 59, 0}));
    EXPECT_EQ(readContactTime("2026/12/05", "7:05:00"), (CivilTime{2026, 12, 5, 7, 5, 0}));
    EXPECT_EQ(readContactTime("2026/12/05", "7:05"), (CivilTime{2026, 12, 5, 7, 5, 0}));
    const std::pair<const char*, const char*> unreadable[] = {
        {"2023/02/29", "12:00:00"}, {"2026/13/05", "12:00:00"}, {"2026/00/05", "12:00:00"}, {"2026/04/31", "12:00"},
        {"2026/12/5", "12:00:00"},  {"2026-12-05", "12:00:00"}, {"26/12/05", "12:00:00"},   {"", "12:00"},
        {"2026/12/05", "24:00:00"}, {"2026/12/05", "12:60"},    {"2026/12/05", "12:00:60"}, {"2026/12/05", "2:0:00"},
        {"2026/12/05", "12:00:0"},  {"2026/12/05", " 12:00"},   {"2026/12/05", "12.00.00"}, {"2026/12/05", ""},
        {"2026/12/05", "1a:00"},    {"2026/1+/05", "12:00"},    {"2026/12/05", ":12:00"},   {"2026/12/05", "9:5"},
    };
    for (const auto& [date, time] : unreadable) EXPECT_FALSE(readContactTime(date, time)) << date << " " << time;
}

// Local time 12:00:00 with ten hours to add: the program's UTC is 22:00:00.
class Rates : public ::testing::Test {
protected:
    // Local time 12:00:00; with kUtcOffset the UTC "now" is 22:00:00 on the same date as the
    // logged contacts.
    static constexpr CivilTime kLocalNow{2026, 12, 5, 12, 0, 0};
    static constexpr float kUtcOffset = 10;

    // Every record is dated 2026/12/05, so only the time varies.
    static ContactLog logAt(const std::vector<std::string>& utcTimes) {
        ContactLog log;
        for (const std::string& t : utcTimes) log.add({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", t});
        return log;
    }
    static ContactRates ratesOf(const std::vector<std::string>& utcTimes) {
        return contactRates(logAt(utcTimes), kLocalNow, kUtcOffset);
    }
};

// rate20 is three times the count in the last 20 minutes, as an hourly rate. Both windows exclude
// their old edge: 21:40:00 is outside the 20-minute window and 21:00:00 outside the hour. A time
// after now (22:05) still counts, and every record is checked whatever its position in the log.
TEST_F(Rates, CountEveryContactByItsTimeAtTheWindowEdges) {
    struct Case {
        std::vector<std::string> times;  // in log order
        int rate20;
        int rate60;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"21:40:01"}, 3, 1},
        {{"21:40:00"}, 0, 1},  // exactly 20 minutes
        {{"21:40"}, 0, 1},
        {{"21:00:01"}, 0, 1},
        {{"21:00:00"}, 0, 0},  // exactly an hour
        {{"21:50:00", "21:00:00", "21:55:00"}, 6, 2},
        {{"22:05:00"}, 3, 1},  // a clock ahead of ours
        {{"21:30:00", "21:45:00", "21:50:00", "21:59"}, 9, 4},
        // A missed contact put in afterwards with its earlier time hides none before it.
        {{"21:50:00", "21:55:00", "20:00"}, 6, 2},
        {{"21:45:00", "21:50:00", "21:55:00", "21:05:00", "20:00:00"}, 9, 4},
        {{"21:59:00", "20:30:00", "21:45:00"}, 6, 2},
    };
    for (const Case& c : cases) {
        const ContactRates rates = ratesOf(c.times);
        EXPECT_EQ(rates.hourlyRateLast20Minutes, c.rate20) << ::testing::PrintToString(c.times);
        EXPECT_EQ(rates.contactsLast60Minutes, c.rate60) << ::testing::PrintToString(c.times);
    }
}

// A bad time (21:61:00 or "bad") is skipped wherever it sits, and the records after it are still
// read: 21:50:00 alone gives 3 and 1.
TEST_F(Rates, AnUnreadableRecordIsLeftOutAndTheRestCount) {
    for (const std::vector<std::string>& times :
         {std::vector<std::string>{"21:50:00", "21:61:00"}, std::vector<std::string>{"21:50:00", "bad", "20:00:00"},
          std::vector<std::string>{"bad", "20:00:00", "21:50:00"}}) {
        const ContactRates rates = ratesOf(times);
        EXPECT_EQ(rates.hourlyRateLast20Minutes, 3) << ::testing::PrintToString(times);
        EXPECT_EQ(rates.contactsLast60Minutes, 1) << ::testing::PrintToString(times);
    }
}

// The full date is compared, not just the time: 21:59 on the day before is 23 hours back and
// counts in neither window.
TEST(ContactRates, ALateEntryFromAnEarlierDayCountsForNeitherWindow) {
    ContactLog log;
    log.add({"W1AW", "599", "CT", "599", "USA", "2026/12/05", "21:55:00"});
    log.add({"K1ABC", "599", "CT", "599", "USA", "2026/12/05", "21:30:00"});
    // Put in after the contest from a paper log: yesterday, a minute before this hour.
    log.add({"G3XYZ", "599", "", "599", "England", "2026/12/04", "21:59:00"});
    const ContactRates rates = contactRates(log, {2026, 12, 5, 22, 0, 0}, 0);
    EXPECT_EQ(rates.hourlyRateLast20Minutes, 3);
    EXPECT_EQ(rates.contactsLast60Minutes, 2);
}

TEST(ContactRates, UtcIsLocalTimePlusTheOffsetAcrossTheDate) {
    ContactLog log;
    log.add({"G3XYZ", "599", "", "599", "England", "2026/12/31", "23:40:00"});
    log.add({"W1AW", "599", "CT", "599", "USA", "2027/01/01", "00:25:00"});
    // Local 2026/12/31 19:00 plus 5.5 hours is 00:30 UTC on New Year's Day.
    const ContactRates rates = contactRates(log, {2026, 12, 31, 19, 0, 0}, 5.5F);
    // 00:25 on New Year's Day is five minutes back, and 23:40 on the 31st is fifty, so the counts
    // are 3 and 2.
    EXPECT_EQ(rates.hourlyRateLast20Minutes, 3);
    EXPECT_EQ(rates.contactsLast60Minutes, 2);
    // West of Greenwich the offset is negative: local 01:30 minus 1 hour.
    const ContactRates behind = contactRates(log, {2027, 1, 1, 1, 30, 0}, -1.0F);
    EXPECT_EQ(behind.hourlyRateLast20Minutes, 3);
    EXPECT_EQ(behind.contactsLast60Minutes, 2);
}

}  // namespace
}  // namespace topband
