#pragma once
// Sunrise and sunset in UTC for a position and a UTC date, by NOAA's solar calculator method:
// the sun's centre 50′ below the horizon (zenith 90.833°, refraction included), good to about
// a minute between the polar circles.
#include <cstdint>
#include <optional>
#include <string>

namespace topband {

struct SunEvent {
    enum class Kind {
        At,          // the sun rises or sets at `minutes`
        PolarDay,    // the sun stays up: no sunrise or sunset that day
        PolarNight,  // the sun stays down
    };
    Kind kind = Kind::At;
    double minutes = 0;  // when At: minutes after 00:00 UTC of the date, 0 <= minutes < 1440
    friend bool operator==(const SunEvent&, const SunEvent&) = default;
};

struct SunDay {
    SunEvent rise;
    SunEvent set;
    friend bool operator==(const SunDay&, const SunDay&) = default;
};

// The sunrise and sunset that fall within the UTC date `day` (days since 1970-01-01); latitude
// north positive, longitude west positive as the prefix table and the station file hold them.
// Far east or west the date's sunrise may belong to the next local day (Japan's is about 21:40
// UTC): it is the one that happens during the UTC date.
SunDay sunDay(double latitude, double westLongitude, std::int64_t day);

// "06:41" (rounded to the minute), "day" or "night".
std::string sunEventText(const SunEvent& event);

// A UTC date written YYYY-MM-DD, as days since 1970-01-01; nothing when it is not a real date
// between the years 1900 and 2100.
std::optional<std::int64_t> parseIsoDate(const std::string& text);

}  // namespace topband
