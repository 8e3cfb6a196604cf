/*
 * Keeps SunDays for one date per position, keyed on the exact bits of latitude and west longitude.
 * fill clears the map and works out every prefix row and exact-call row, include adds further
 * positions the same way, and at looks a position up, working it out afresh when it is not kept.
 */
#include "core/sun_calendar.h"

#include <bit>

namespace topband {

std::uint64_t SunCalendar::key(float latitude, float westLongitude) {
    // Equal floats from different rows share one key and one entry; 0.0 and -0.0 have different
    // bits and give different keys.
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(latitude)) << 32 |
           std::bit_cast<std::uint32_t>(westLongitude);
}

void SunCalendar::fill(const PrefixTable& table, std::int64_t day) {
    byPosition_.clear();
    day_ = day;
    for (int i = 1; i <= table.PrefixCount(); ++i) include(table.row(i).latitude, table.row(i).longitude);
    for (int i = 1; i <= table.ExactCallCount(); ++i)
        include(table.exactCallRow(i).latitude, table.exactCallRow(i).longitude);
}

void SunCalendar::include(float latitude, float westLongitude) {
    const std::uint64_t position = key(latitude, westLongitude);
    // A position shared by several rows is worked out only once.
    if (!byPosition_.contains(position))
        byPosition_.emplace(position, sunDaysAround(latitude, westLongitude, day_.value_or(0)));
}

SunDays SunCalendar::at(float latitude, float westLongitude) const {
    const auto found = byPosition_.find(key(latitude, westLongitude));
    // Before any fill, day_ is empty and the days are worked out around day 0, which is
    // 1970-01-01.
    return found != byPosition_.end() ? found->second : sunDaysAround(latitude, westLongitude, day_.value_or(0));
}

}  // namespace topband
