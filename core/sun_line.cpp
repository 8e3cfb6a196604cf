/*
 * Builds the main window's sunrise and sunset text and finds the grayline event nearest now.
 * nearestGrayline passes the rise and set of the day before, the date and the day after to
 * consider, which turns each into minutes from now. It keeps only the closest one within
 * kGraylineMinutes. describe and riseAndSet format the results, with kSeparator joining the two
 * ends.
 */
#include "core/sun_line.h"

#include <cmath>
#include <cstdlib>

namespace topband {
namespace {

constexpr int kMinutesPerDay = 1440;
constexpr const char* kSeparator = " \u00b7 ";  // a middle dot between the two ends

std::string riseAndSet(const SunDay& day) { return "SR " + sunEventText(day.rise) + " SS " + sunEventText(day.set); }

void consider(const SunEvent& event, bool sunrise, int dayOffset, int minuteOfDay,
              std::optional<GraylineEvent>& nearest) {
    if (event.kind != SunEvent::Kind::At) return;
    // The time is rounded first so that it agrees with the minute shown. Yesterday's sunset at
    // 1430 minutes becomes 1430 - 1440 = -10, and at minuteOfDay 15 it is 25 minutes ago.
    const int at = static_cast<int>(std::lround(event.minutes)) + dayOffset * kMinutesPerDay;
    const int fromNow = at - minuteOfDay;
    // An event exactly 30 minutes away still counts; polar states were already passed over above.
    if (std::abs(fromNow) > kGraylineMinutes) return;
    // Because the test is strictly less than, a tie keeps the event considered first, in the order
    // of the day before's rise and set, then the date's, then the next day's.
    if (!nearest || std::abs(fromNow) < std::abs(nearest->minutesFromNow)) nearest = GraylineEvent{sunrise, fromNow};
}

std::string describe(const char* end, const GraylineEvent& event) {
    std::string text = std::string(end) + (event.sunrise ? " sunrise " : " sunset ");
    // Zero reads "now" rather than "in 0 min".
    if (event.minutesFromNow == 0) return text + "now";
    if (event.minutesFromNow > 0) return text + "in " + std::to_string(event.minutesFromNow) + " min";
    return text + std::to_string(-event.minutesFromNow) + " min ago";
}

}  // namespace

SunDays sunDaysAround(double latitude, double westLongitude, std::int64_t day) {
    return {sunDay(latitude, westLongitude, day - 1), sunDay(latitude, westLongitude, day),
            sunDay(latitude, westLongitude, day + 1)};
}

std::optional<GraylineEvent> nearestGrayline(const SunDays& days, int minuteOfDay) {
    std::optional<GraylineEvent> nearest;
    const SunDay* byOffset[] = {&days.before, &days.today, &days.after};
    for (int offset = -1; offset <= 1; ++offset) {
        const SunDay& day = *byOffset[offset + 1];
        consider(day.rise, true, offset, minuteOfDay, nearest);
        consider(day.set, false, offset, minuteOfDay, nearest);
    }
    return nearest;
}

std::string sunLineText(const std::optional<SunDay>& dx, const SunDay& own) {
    const std::string here = "here " + riseAndSet(own);
    // The DX end comes first; the own end is marked "here" and stands alone when there is no DX
    // position.
    return dx ? riseAndSet(*dx) + kSeparator + here : here;
}

std::string graylineText(const std::optional<GraylineEvent>& dx, const std::optional<GraylineEvent>& own) {
    if (!dx && !own) return {};
    std::string text = "grayline: ";
    if (dx) text += describe("DX", *dx);
    // The separator is added only when both ends have an event.
    if (dx && own) text += kSeparator;
    if (own) text += describe("here", *own);
    return text;
}

}  // namespace topband
