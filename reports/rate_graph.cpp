/*
 * Turns a contact log into the rate graph's numbers and plot coordinates. contactTimes collects
 * and sorts the readable times. rateCurve runs them through slotRates (a ten-minute rate per
 * slot), plottedValues (gap bridging and smoothing) and valueScale, and rateGraph adds the time
 * marks and the count of unreadable records. curvePoints and activityStrip map a finished curve
 * into a PlotArea for the window, while valueLabels and graphNote supply its texts. Every function
 * taking seconds expects them earliest first, the order contactTimes returns.
 */
#include "reports/rate_graph.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "core/score.h"
#include "platform/clock.h"

namespace topband {
namespace {

constexpr std::size_t kSlots = kGraphSlots;
constexpr std::int64_t kRateWindowSeconds = 600;
constexpr float kRatePerContact = 6;  // ten minutes' contacts times 6 is an hourly rate
constexpr std::size_t kLongestBridgedGap = 15;
constexpr std::size_t kSmoothedSlots = 7;
// The curve keeps a little off the frame at both ends of the scale.
constexpr double kPlotHeightUsed = 0.995;
constexpr double kPlotLift = 0.0025;

// Only the last two digits are kept: 123 gives "23".
std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// One decimal, halves away from zero; rates are never negative.
std::string oneDecimal(double value) {
    // Example: 12.25 becomes 122.5 tenths, rounded to 123 and written "12.3"; 6 gives 60 and
    // "6.0".
    const std::int64_t tenths = std::llround(value * 10);
    return formatInteger(tenths / 10) + "." + static_cast<char>('0' + tenths % 10);
}

ValueScale valueScale(const SlotValues& plotted) {
    // Slot 0 is left out because it is the zero before the plotted slots and would pull every
    // bottom to 0. Example: values of 6 throughout give bottom 6 and top 6, so the bottom drops to
    // 0 and the scale runs from 0 to 6.
    const auto [lowest, highest] = std::minmax_element(plotted.begin() + 1, plotted.end());
    ValueScale scale{*lowest, *highest};
    // A flat curve has no range of its own: it sits at the top of a scale from 0. (Slot 1 is
    // always 6, so the top is above 0.)
    if (scale.top <= scale.bottom) scale.bottom = 0;
    return scale;
}

double slotX(const PlotArea& area, std::size_t slot) {
    // The width is split into 1500 steps, with slot 2 on the left edge. With left 0, right 1500
    // and no nudge, slot 1 is at −1, slot 2 at 0 and slot 1500 at 1498.
    const double step = (area.right - area.left) / kGraphSlots;
    return area.left + (static_cast<double>(slot) - 2) * step + area.nudge;
}

}  // namespace

ContactTimes contactTimes(const ContactLog& log) {
    ContactTimes times;
    times.seconds.reserve(log.records().size());
    for (const Contact& contact : log.records()) {
        if (const auto logged = readContactTime(contact.date, contact.time))
            times.seconds.push_back(secondsOf(*logged));
        else
            ++times.unreadable;
    }
    // The ten-minute window in slotRates and the first and last times taken by rateGraph rely on
    // this ascending order.
    std::ranges::sort(times.seconds);
    return times;
}

SlotValues slotRates(const std::vector<std::int64_t>& seconds) {
    SlotValues rates{};
    if (seconds.empty()) return rates;
    const std::int64_t first = seconds.front();
    const double span = static_cast<double>(seconds.back() - first);
    if (!(span > 0)) return rates;
    std::size_t oldest = 0;  // the earliest contact less than ten minutes before the current one
    // Because the times ascend, oldest only moves forward and each contact is passed over once. A
    // contact exactly 600 seconds older has already left the window, and oldest never passes i
    // because a contact is 0 seconds from itself.
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        while (seconds[i] - seconds[oldest] >= kRateWindowSeconds) ++oldest;
        // Example: over a span of 3000 seconds, a contact 1000 seconds after the first sits at
        // position 500, which is slot 500; the first contact, at 0, is lifted to slot 1.
        const double position = static_cast<double>(seconds[i] - first) * kGraphSlots / span;
        const double slot = std::clamp(std::nearbyint(position), 1.0, double{kGraphSlots});
        // The count includes the contact itself, so three contacts within ten minutes give 18 an
        // hour.
        rates[static_cast<std::size_t>(slot)] = kRatePerContact * static_cast<float>(i - oldest + 1);
    }
    return rates;
}

SlotValues plottedValues(SlotValues rates) {
    SlotValues plotted{};
    // Slot 1 is fixed at 6 whatever its rate, and it keeps that value because the smoothing below
    // starts at slot 7.
    plotted[1] = kRatePerContact;
    for (std::size_t i = 2; i <= kSlots; ++i) {
        if (rates[i] != 0) {
            plotted[i] = rates[i];
            continue;
        }
        // A zero is bridged only when a slot with a positive rate lies within the next 15;
        // otherwise its plotted value stays 0.
        const std::size_t last = std::min(i + kLongestBridgedGap, kSlots);
        std::size_t next = i + 1;
        while (next <= last && !(rates[next] > 0)) ++next;
        if (next > last) continue;
        // The bridge is written into the rates too, so the rest of the gap copies it.
        const float before = rates[i - 1];
        // Example: with rates[9] at 12, slots 10 to 12 empty and rates[13] at 24, the slope is
        // 12/3 = 4, so slots 10, 11 and 12 get 12, 16 and 20. rates is this function's own copy,
        // so the caller's values are untouched.
        const float slope = (rates[next] - before) / static_cast<float>(next - i);
        for (std::size_t k = i; k < next; ++k) plotted[k] = rates[k] = before + static_cast<float>(k - i) * slope;
    }
    // The smoothing reads the bridged rates, not the smoothed values, so each mean covers seven
    // slots of rates. Example: 12, 12 and 18 among four zeros average to 14. A window with no
    // positive rate leaves the slot as it was, and slots 2 to 6 are never smoothed.
    for (std::size_t i = kSmoothedSlots; i <= kSlots; ++i) {
        float sum = 0;
        int counted = 0;
        for (std::size_t k = i + 1 - kSmoothedSlots; k <= i; ++k) {
            if (rates[k] > 0) {
                sum += rates[k];
                ++counted;
            }
        }
        if (counted > 0) plotted[i] = sum / static_cast<float>(counted);
    }
    return plotted;
}

std::optional<RateCurve> rateCurve(const std::vector<std::int64_t>& seconds) {
    // This is the same test slotRates makes: with no times or no span there is no curve, and
    // rateGraph passes that on as an empty curve.
    if (seconds.empty() || seconds.back() <= seconds.front()) return std::nullopt;
    RateCurve curve{plottedValues(slotRates(seconds)), {}};
    curve.scale = valueScale(curve.plotted);
    return curve;
}

std::array<std::string, kValueMarkCount> valueLabels(const ValueScale& scale) {
    std::array<std::string, kValueMarkCount> labels;
    // Sixteen bands lie between 17 labels, both ends included: a scale of 0 to 48 gives bands of 3
    // and labels "0.0", "3.0" up to "48.0".
    const double band = (double{scale.top} - scale.bottom) / (kValueMarkCount - 1);
    for (std::size_t k = 0; k < labels.size(); ++k)
        labels[k] = oneDecimal(scale.bottom + static_cast<double>(k) * band);
    return labels;
}

std::array<TimeMark, kTimeMarkCount> timeMarks(std::int64_t first, std::int64_t last) {
    std::array<TimeMark, kTimeMarkCount> marks;
    // Fourteen intervals lie between 15 marks, so the first mark is the first contact and the last
    // is the last contact; llround keeps each mark on a whole second.
    const double interval = static_cast<double>(last - first) / (kTimeMarkCount - 1);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const CivilTime t = civilFromSeconds(first + std::llround(static_cast<double>(k) * interval));
        marks[k] = {twoDigits(t.hour) + ":" + twoDigits(t.minute), twoDigits(t.month) + "/" + twoDigits(t.day)};
    }
    return marks;
}

std::optional<RateGraph> rateGraph(const ContactLog& log) {
    const ContactTimes times = contactTimes(log);
    // Only readable times count towards the 7.
    if (times.seconds.size() < kFewestContactsToGraph) return std::nullopt;
    // The time marks are built even when the curve is empty; when every time is equal, all marks
    // show that one time.
    return RateGraph{timeMarks(times.seconds.front(), times.seconds.back()), rateCurve(times.seconds),
                     times.unreadable};
}

std::string graphNote(const RateGraph& graph) {
    std::string note;
    if (graph.unreadableContacts > 0) {
        note = formatInteger(graph.unreadableContacts) + (graph.unreadableContacts == 1 ? " contact" : " contacts") +
               " with an unreadable time left out.";
    }
    if (!graph.curve) {
        if (!note.empty()) note += "  ";
        note += "Every contact has the same time, so there is no rate to draw.";
    }
    return note;
}

std::vector<PlotPoint> curvePoints(const RateCurve& curve, const PlotArea& area) {
    const ValueScale& scale = curve.scale;
    // A flat scale would divide by zero below, so it yields no points.
    if (!(scale.top > scale.bottom)) return {};
    const double height = area.bottom - area.top;
    // Example: a plot 400 high on a scale of 0 to 48 gives a yScale of 400/48 × 0.995 ≈ 8.29 and a
    // lift of 1, so 0 sits 1 above the bottom and 48 sits 399 above it.
    const double yScale = height / (double{scale.top} - scale.bottom) * kPlotHeightUsed;
    std::vector<PlotPoint> points;
    points.reserve(kSlots);
    for (std::size_t k = 1; k <= kSlots; ++k) {
        const double above = (double{curve.plotted[k]} - scale.bottom) * yScale + kPlotLift * height;
        points.push_back({slotX(area, k), area.bottom - above});
    }
    return points;
}

std::vector<StripSpan> activityStrip(const RateCurve& curve, const PlotArea& area) {
    std::vector<StripSpan> spans;
    bool open = false;
    // Segment k runs from slot k−1 to slot k and counts when either end is above 0, and a run of
    // such segments extends one span. Example: values above 0 only in slots 3 to 5 make segments 3
    // to 6 active, giving one span from the x of slot 2 to the x of slot 6.
    for (std::size_t k = 2; k <= kSlots; ++k) {
        const bool active = curve.plotted[k] > 0 || curve.plotted[k - 1] > 0;
        if (active && open)
            spans.back().right = slotX(area, k);
        else if (active)
            spans.push_back({slotX(area, k - 1), slotX(area, k)});
        open = active;
    }
    return spans;
}

}  // namespace topband
