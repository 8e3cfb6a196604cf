/*
 * Computes the score panel's totals and the contact rates. scoreTotals widens the counters to 64
 * bits and checks every step against the 32-bit range, stopping at the first overflow so the later
 * totals stay unset; scoreTotalsOf feeds it the logbook's counters. contactRates reads each
 * record's stored date and time, turns it and the local now shifted by the UTC offset into
 * seconds, and counts contacts by age.
 */
#include "core/score.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/logbook.h"
#include "core/prefix_lookup.h"

namespace topband {
namespace {

std::optional<std::int32_t> fitting(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Reads exactly `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    // Callers check the lengths first, so the digits lie within the text. A sign, a blank or any
    // other character gives nothing.
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year divisible by 100 but not by 400 has a 28-day February. The month must be 1 to 12,
    // which readContactTime checks before calling.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Offsets beyond any time zone only need to stay clear of overflow.
std::int64_t offsetSeconds(float utcOffset) {
    constexpr double kLimitHours = 1e6;
    // A NaN or infinite offset counts as 0, and any other is clamped to a million hours. Rounding
    // to whole minutes keeps quarter-hour zones exact: 5.75 hours gives 345 minutes, which is
    // 20700 seconds.
    const double hours =
        std::isfinite(utcOffset) ? std::clamp(static_cast<double>(utcOffset), -kLimitHours, kLimitHours) : 0;
    return std::llround(hours * 60.0) * 60;
}

}  // namespace

bool isDxContact(const Contact& contact) {
    return contact.section.empty() && (!contact.country.empty() || isMobileAtSeaOrInAir(contact.call));
}

ScoreTotals scoreTotals(const ScoreCounts& counts) {
    ScoreTotals totals;
    // W/VE contacts are all contacts less the DX ones. If this does not fit in 32 bits, every
    // total stays unset.
    const std::int64_t wVe = std::int64_t{counts.ContactCount} - counts.DXContactCount;
    if (!(totals.wVeContacts = fitting(wVe))) return totals;
    const std::int64_t multipliers = std::int64_t{counts.SectionsWorked} + counts.WorkedCountryCount;
    if (!(totals.multipliers = fitting(multipliers))) return totals;
    totals.dxContacts = counts.DXContactCount;
    // Every intermediate result has to fit in 32 bits, not only the score.
    const auto twice = fitting(2 * wVe);
    const auto dxPoints = fitting(5 * std::int64_t{counts.DXContactCount});
    if (!twice || !dxPoints) return totals;
    const auto points = fitting(std::int64_t{*twice} + *dxPoints);
    if (!points) return totals;
    totals.score = fitting(std::int64_t{*points} * multipliers);
    return totals;
}

ScoreTotals scoreTotalsOf(const Logbook& logbook) {
    return scoreTotals({logbook.log.ContactCount(), logbook.tallies.DXContactCount, logbook.sections.SectionsWorked(),
                        logbook.workedCountries.WorkedCountryCount()});
}

std::string totalText(std::int32_t total) { return std::to_string(total); }

std::optional<std::string> claimedScoreText(const Logbook& logbook) {
    const auto score = scoreTotalsOf(logbook).score;
    if (!score) return std::nullopt;
    return totalText(*score);
}

std::optional<CivilTime> readContactTime(std::string_view date, std::string_view time) {
    // The slashes are checked by position; the digits between them are checked below.
    if (date.size() != 10 || date[4] != '/' || date[7] != '/') return std::nullopt;
    // A log edited by hand may hold the hour with one digit ("7:05:00").
    std::string padded;
    // "7:05" or "7:05:00" becomes "07:05" or "07:05:00". `padded` lives on to the end of the
    // function, so the view pointing at it stays valid.
    if ((time.size() == 4 || time.size() == 7) && time[1] == ':') {
        padded = "0";
        padded += time;
        time = padded;
    }
    if ((time.size() != 5 && time.size() != 8) || time[2] != ':' || (time.size() == 8 && time[5] != ':'))
        return std::nullopt;
    const auto year = digits(date, 0, 4), month = digits(date, 5, 2), day = digits(date, 8, 2);
    const auto hour = digits(time, 0, 2), minute = digits(time, 3, 2);
    const auto second = time.size() == 8 ? digits(time, 6, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Rejects days past the month's end, such as a 30th of February, with leap years taken into
    // account.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return CivilTime{*year, *month, *day, *hour, *minute, *second};
}

ContactRates contactRates(const ContactLog& log, const CivilTime& localNow, float utcOffset) {
    // Local now plus the offset gives UTC on the same seconds scale as the stored times.
    const std::int64_t now = secondsOf(localNow) + offsetSeconds(utcOffset);
    ContactRates rates;
    for (const Contact& c : log.records()) {
        const auto logged = readContactTime(c.date, c.time);
        if (!logged) continue;
        const std::int64_t age = now - secondsOf(*logged);
        // A contact under 1200 seconds old adds 3 to the hourly rate. One under 3600 seconds adds
        // 1 to the 60-minute count.
        if (age < 1200) rates.hourlyRateLast20Minutes += 3;
        if (age < 3600) ++rates.contactsLast60Minutes;
    }
    return rates;
}

}  // namespace topband
