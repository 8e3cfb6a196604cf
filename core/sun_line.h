#pragma once
// The main window's line of sunrise and sunset at both ends of the path, and the grayline note
// while either end is near its sunrise or sunset.
#include <cstdint>
#include <optional>
#include <string>

#include "core/sun_times.h"

namespace topband {

// The day before, the date and the day after: near midnight UTC the grayline nearest now may
// be yesterday's sunset or tomorrow's sunrise.
struct SunDays {
    SunDay before;
    SunDay today;
    SunDay after;
    friend bool operator==(const SunDays&, const SunDays&) = default;
};

SunDays sunDaysAround(double latitude, double westLongitude, std::int64_t day);

// Minutes either side of a sunrise or sunset that count as the grayline.
inline constexpr int kGraylineMinutes = 30;

struct GraylineEvent {
    bool sunrise = true;
    int minutesFromNow = 0;  // negative: that many minutes ago
    friend bool operator==(const GraylineEvent&, const GraylineEvent&) = default;
};

// The sunrise or sunset nearest `minuteOfDay` (minutes after 00:00 UTC of the date) when it is
// within the grayline; times are rounded to the minute as the line shows them.
std::optional<GraylineEvent> nearestGrayline(const SunDays& days, int minuteOfDay);

// "SR 06:41 SS 16:02 · here SR 11:58 SS 21:24"; only the own end without a DX position.
std::string sunLineText(const std::optional<SunDay>& dx, const SunDay& own);

// "grayline: DX sunrise in 12 min · here sunset 5 min ago"; empty when neither end is near.
std::string graylineText(const std::optional<GraylineEvent>& dx, const std::optional<GraylineEvent>& own);

}  // namespace topband
