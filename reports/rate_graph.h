#pragma once
// The contact-rate graph as numbers. For every contact the contacts of the ten minutes up to and
// including it, times 6, land in one of 1500 time slots between the first and the last contact;
// short gaps between slots are bridged, the values smoothed over seven slots and scaled between
// their lowest and highest. The window only draws what these functions return.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/contact_log.h"

namespace topband {

inline constexpr int kGraphSlots = 1500;  // slots 1..1500 are plotted; slot 0 is the zero before them
inline constexpr int kFewestContactsToGraph = 7;
inline constexpr int kTimeMarkCount = 15;
inline constexpr int kValueMarkCount = 17;

inline constexpr const char* kNotEnoughContactsTitle = "Not Enough Contacts to Graph.";
inline constexpr const char* kNotEnoughContactsText =
    "The graph will not display with less than 7 contacts.  The graph becomes more meaningful as several hours of "
    "contest logging are accumulated.";

// The logged times in seconds, earliest first. Contacts logged afterwards in post-contest mode
// sit at the end of the log with earlier times, so the log's order is not the time order.
struct ContactTimes {
    std::vector<std::int64_t> seconds;
    int unreadable = 0;  // records whose date or time cannot be read, left out
};
ContactTimes contactTimes(const ContactLog& log);

using SlotValues = std::array<float, kGraphSlots + 1>;

// The rate of each slot, earliest-first times in: 6 × the contacts less than 600 seconds older
// than a contact, at the slot of its time; a later contact in the same slot overwrites the
// value. Slot 1 holds the contacts of the first one and a half slots, slot 1500 the last contact.
// All zero when the times span no time at all.
SlotValues slotRates(const std::vector<std::int64_t>& seconds);

// The plotted values from the slot rates: an empty stretch of at most 15 slots before a rate is
// bridged by a straight line from the value before it, longer ones stay 0; from slot 7 on a
// value is the mean of the rates above 0 among it and the six slots before it. Slot 1 is 6.
SlotValues plottedValues(SlotValues rates);

// The values at the bottom and the top of the plot.
struct ValueScale {
    float bottom = 0;
    float top = 0;
};

struct RateCurve {
    SlotValues plotted{};
    ValueScale scale;
};

// The curve of earliest-first times; nothing when they span no time (all in one second).
std::optional<RateCurve> rateCurve(const std::vector<std::int64_t>& seconds);

// The 17 value labels from the bottom of the plot to its top, one decimal each ("###0.0").
std::array<std::string, kValueMarkCount> valueLabels(const ValueScale& scale);

struct TimeMark {
    std::string time;  // "hh:mm"
    std::string date;  // "MM/DD"
    friend bool operator==(const TimeMark&, const TimeMark&) = default;
};
// The 15 marks of the time axis, evenly spaced from `first` to `last` (seconds), left to right.
std::array<TimeMark, kTimeMarkCount> timeMarks(std::int64_t first, std::int64_t last);

struct RateGraph {
    std::array<TimeMark, kTimeMarkCount> timeMarks;
    std::optional<RateCurve> curve;  // nothing when every contact has the same time
    int unreadableContacts = 0;
};

// The graph of the log; nothing when fewer than 7 contacts have a readable time.
std::optional<RateGraph> rateGraph(const ContactLog& log);

// What the window says below the graph: contacts left out, or why no curve is drawn. Empty
// when there is nothing to say.
std::string graphNote(const RateGraph& graph);

// Where the curve is drawn, in any unit with y growing downwards: the plot frame's edges, a small
// shift of every point to the right, and the activity strip below the plot.
struct PlotArea {
    double left = 0, top = 0, right = 0, bottom = 0;
    double nudge = 0;
    double stripTop = 0, stripBottom = 0;
};

struct PlotPoint {
    double x = 0, y = 0;
};
// The points of slots 1..1500 in order.
std::vector<PlotPoint> curvePoints(const RateCurve& curve, const PlotArea& area);

// A stretch of the activity strip, from the x of one slot to the x of a later one.
struct StripSpan {
    double left = 0, right = 0;
};
// The stretches of the strip under the curve's segments that have a value above 0 at either end.
std::vector<StripSpan> activityStrip(const RateCurve& curve, const PlotArea& area);

}  // namespace topband
