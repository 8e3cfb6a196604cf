#include "core/sun_times.h"

#include <cmath>
#include <numbers>

#include "platform/clock.h"

namespace topband {
namespace {

constexpr double kMinutesPerDay = 1440;
constexpr double kJulianDayOfEpoch = 2440587.5;  // 1970-01-01 00:00 UTC
constexpr double kJulianDayOfJ2000 = 2451545.0;
constexpr double kDaysPerJulianCentury = 36525.0;
// The sun's centre at 50′ below the horizon: 34′ of refraction and 16′ of the sun's radius.
constexpr double kZenithDegrees = 90.833;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The sun's declination (degrees) and the equation of time (minutes) at a Julian day, by the
// series of NOAA's solar calculator (after Meeus, Astronomical Algorithms).
struct SolarPosition {
    double declination;
    double equationOfTime;
};

SolarPosition solarPosition(double julianDay) {
    const double t = (julianDay - kJulianDayOfJ2000) / kDaysPerJulianCentury;
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double m = radians(meanAnomaly);
    const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
    const double omega = radians(125.04 - 1934.136 * t);
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * std::sin(omega);
    const double seconds = 21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813));
    const double meanObliquity = 23.0 + (26.0 + seconds / 60.0) / 60.0;
    const double obliquity = radians(meanObliquity + 0.00256 * std::cos(omega));
    const double declination = std::asin(std::sin(obliquity) * std::sin(radians(apparentLongitude)));

    const double y = std::pow(std::tan(obliquity / 2), 2);
    const double l0 = radians(meanLongitude);
    const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m) +
                            4 * eccentricity * y * std::sin(m) * std::cos(2 * l0) - 0.5 * y * y * std::sin(4 * l0) -
                            1.25 * eccentricity * eccentricity * std::sin(2 * m);
    return {degrees(declination), degrees(equation) * 4};
}

// One estimate of the event of the solar day whose noon falls on the UTC day the Julian day
// was counted from, taking the sun where it stands at `julianDay`: minutes after 00:00 UTC of
// that day, or the polar state when the sun does not reach the horizon.
SunEvent estimate(bool rise, double latitude, double westLongitude, double julianDay) {
    const SolarPosition sun = solarPosition(julianDay);
    const double phi = radians(latitude);
    const double delta = radians(sun.declination);
    const double cosHourAngle = std::cos(radians(kZenithDegrees)) / (std::cos(phi) * std::cos(delta)) -
                                std::tan(phi) * std::tan(delta);
    if (cosHourAngle > 1) return {SunEvent::Kind::PolarNight, 0};
    if (cosHourAngle < -1) return {SunEvent::Kind::PolarDay, 0};
    const double hourAngle = degrees(std::acos(cosHourAngle));
    // Solar noon is 720 minutes plus four minutes per degree west, less the equation of time.
    const double noon = 720 + 4 * westLongitude - sun.equationOfTime;
    return {SunEvent::Kind::At, rise ? noon - 4 * hourAngle : noon + 4 * hourAngle};
}

// The event of the solar day counted from 00:00 UTC of `anchorDay`, estimated at the day's
// start and refined once at the estimated moment as NOAA's calculator does; minutes after
// 00:00 UTC of `day`.
SunEvent eventAround(bool rise, double latitude, double westLongitude, std::int64_t day, std::int64_t anchorDay) {
    const double anchor = kJulianDayOfEpoch + static_cast<double>(anchorDay);
    const SunEvent first = estimate(rise, latitude, westLongitude, anchor);
    if (first.kind != SunEvent::Kind::At) return first;
    SunEvent refined = estimate(rise, latitude, westLongitude, anchor + first.minutes / kMinutesPerDay);
    if (refined.kind == SunEvent::Kind::At) refined.minutes += static_cast<double>(anchorDay - day) * kMinutesPerDay;
    return refined;
}

bool withinDay(const SunEvent& event) {
    return event.kind != SunEvent::Kind::At || (event.minutes >= 0 && event.minutes < kMinutesPerDay);
}

SunEvent eventOn(bool rise, double latitude, double westLongitude, std::int64_t day) {
    const SunEvent onDay = eventAround(rise, latitude, westLongitude, day, day);
    if (withinDay(onDay)) return onDay;
    // Far from Greenwich the date's own solar day puts the event on the day before or after:
    // the same event of the neighbouring solar day falls within the date.
    const std::int64_t neighbour = onDay.minutes < 0 ? day + 1 : day - 1;
    const SunEvent shifted = eventAround(rise, latitude, westLongitude, day, neighbour);
    if (withinDay(shifted)) return shifted;
    // Near the polar circles an event can skip a date: the nearer one is shown, wrapped into it.
    return {SunEvent::Kind::At, std::fmod(std::fmod(onDay.minutes, kMinutesPerDay) + kMinutesPerDay, kMinutesPerDay)};
}

}  // namespace

SunDay sunDay(double latitude, double westLongitude, std::int64_t day) {
    return {eventOn(true, latitude, westLongitude, day), eventOn(false, latitude, westLongitude, day)};
}

std::string sunEventText(const SunEvent& event) {
    switch (event.kind) {
        case SunEvent::Kind::PolarDay: return "day";
        case SunEvent::Kind::PolarNight: return "night";
        case SunEvent::Kind::At: break;
    }
    const long minute = std::lround(event.minutes) % static_cast<long>(kMinutesPerDay);
    const char text[] = {static_cast<char>('0' + minute / 600), static_cast<char>('0' + minute / 60 % 10), ':',
                         static_cast<char>('0' + minute % 60 / 10), static_cast<char>('0' + minute % 10)};
    return std::string(text, sizeof text);
}

std::optional<std::int64_t> parseIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    int part = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    const auto [year, month, day] = parts;
    if (year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const std::int64_t days = daysFromCivil(year, month, day);
    // 31 April and 29 February of a common year come back as another date.
    const CivilTime back = civilFromSeconds(days * 86400);
    if (back.month != month || back.day != day) return std::nullopt;
    return days;
}

}  // namespace topband
