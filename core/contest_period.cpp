/*
 * Works out a year's contest period by arithmetic on days since 1970 and checks times against it.
 * outsideContestPeriod picks the year most times fall in, builds that year's period and counts the
 * times outside it. outsideContestPeriodNote turns that count into the operator's message.
 */
#include "core/contest_period.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

namespace topband {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// 0 for Sunday to 6 for Saturday; 1970-01-01 was a Thursday.
int weekday(std::int64_t days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

}  // namespace

std::string minuteText(const CivilTime& t) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02dZ", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

bool inContestPeriod(const CivilTime& t, const ContestPeriod& period) {
    const std::int64_t at = secondsOf(t);
    return at >= secondsOf(period.start) && at <= secondsOf(period.end);
}

ContestPeriod contestPeriod(int year) {
    const std::int64_t december1 = daysFromCivil(year, 12, 1);
    // This adds the days to the first Saturday, 0 when 1 December is one. When 1 December is a
    // Wednesday (3), the Saturday is 4 December and the Friday 3 December.
    const std::int64_t saturday = december1 + (6 - weekday(december1));
    const std::int64_t friday = saturday - 1, sunday = saturday + 1;
    // Both ends are built from whole days plus seconds, so no time zone enters.
    return {civilFromSeconds(friday * kSecondsPerDay + 22 * 3600),
            civilFromSeconds(sunday * kSecondsPerDay + 15 * 3600 + 59 * 60 + 59)};
}

OutsideContestPeriod outsideContestPeriod(const std::vector<CivilTime>& times) {
    // No times give a default period with count 0, so the note is empty.
    if (times.empty()) return {};
    std::map<int, int> perYear;
    for (const CivilTime& t : times) ++perYear[t.year];
    int year = 0, most = 0;
    for (const auto& [y, count] : perYear) {  // the years run upwards: a later year wins a tie
        // Equal counts do not skip, so a later year replaces an earlier one.
        if (count < most) continue;
        year = y;
        most = count;
    }
    OutsideContestPeriod outside{contestPeriod(year), 0};
    outside.count = static_cast<int>(std::count_if(
        times.begin(), times.end(), [&](const CivilTime& t) { return !inContestPeriod(t, outside.period); }));
    return outside;
}

std::string outsideContestPeriodNote(const OutsideContestPeriod& outside) {
    if (outside.count == 0) return {};
    const std::string count = std::to_string(outside.count);
    return (outside.count == 1 ? "1 contact is" : count + " contacts are") + " outside the contest period (" +
           minuteText(outside.period.start) + " to " + minuteText(outside.period.end) + "); the file holds " +
           (outside.count == 1 ? "it" : "them") + " all the same.";
}

}  // namespace topband
