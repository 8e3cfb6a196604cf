#pragma once
// Sunrise and sunset around one UTC date at every position of the prefix table, worked out
// once for the date so that a keystroke in the call field only looks its position up.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/prefix_table.h"
#include "core/sun_line.h"

namespace topband {

class SunCalendar {
public:
    // Works out the days around `day` (days since 1970-01-01) for every row of the table.
    void fill(const PrefixTable& table, std::int64_t day);
    // The date filled for; nothing before the first fill.
    std::optional<std::int64_t> day() const { return day_; }
    // Works out and keeps the days at a position outside the table, such as the own station's,
    // until the next fill.
    void include(float latitude, float westLongitude);
    // The days around the filled date at a position; one neither in the table nor included is
    // worked out now.
    SunDays at(float latitude, float westLongitude) const;

private:
    static std::uint64_t key(float latitude, float westLongitude);
    std::unordered_map<std::uint64_t, SunDays> byPosition_;
    std::optional<std::int64_t> day_;
};

}  // namespace topband
