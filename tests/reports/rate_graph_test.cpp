/*
 * Tests the contact-rate graph chain. contactTimes turns log records into sorted seconds and
 * counts the unreadable ones. slotRates spreads those seconds over numbered slots as rates, and
 * plottedValues bridges short gaps and smooths the result. rateCurve yields plotted values with a
 * value scale, which valueLabels, timeMarks, curvePoints and activityStrip turn into labels and
 * plot coordinates. rateGraph and graphNote run the chain on a whole ContactLog, and the helpers
 * below let expected values be written as offsets from kStart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "reports/rate_graph.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// Reference instant that offsets count from; secondsOf converts a civil time to seconds so
// expected times compare directly with what contactTimes returns.
const std::int64_t kStart = secondsOf({2026, 12, 5, 22, 0, 0});

// `count` times `step` seconds apart from kStart.
std::vector<std::int64_t> every(std::int64_t step, int count, std::int64_t from = kStart) {
    std::vector<std::int64_t> times;
    // With step 0 every entry equals `from`, which the no-span cases rely on; 301 times at step
    // 120 span 300 × 120 = 36000 seconds, ten hours.
    for (int i = 0; i < count; ++i) times.push_back(from + i * step);
    return times;
}

// `a` is taken by value and `b` is appended unsorted, so the result is in order only if `b` starts
// after `a` ends.
std::vector<std::int64_t> joined(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Minimum over the inclusive range first..last; `last + 1` is the end iterator, so `last` must
// itself be a valid slot, as kGraphSlots is in the callers.
float lowest(const SlotValues& values, std::size_t first, std::size_t last) {
    return *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                             values.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// Every field but date and time is fixed, since only those two vary between the tests.
Contact contactAt(const std::string& date, const std::string& time) {
    return {"K1ABC", "599", "CT", "599", "USA", date, time};
}

// A contact logged at `seconds`, with its date and time as the log keeps them.
Contact contactAt(std::int64_t seconds) {
    // Zero-padded fields give the full date and time form that contactTimes reads, unlike the
    // malformed texts in the first test.
    const CivilTime t = civilFromSeconds(seconds);
    char date[40], time[40];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", t.year, t.month, t.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return contactAt(date, time);
}

// --- The contacts' times -------------------------------------------------------------------

TEST(ContactTimes, ALateEntryIsSortedInAndUnreadableRecordsAreCountedNotKept) {
    // Five of the eight records parse: a time without seconds and a one-digit hour are accepted.
    // The day 32, the empty time and the date written day first are the three counted as
    // unreadable.
    ContactLog log;
    for (const auto& [date, time] : std::vector<std::pair<std::string, std::string>>{
             {"2026/12/05", "22:00:00"},
             {"2026/12/05", "23:10:30"},
             {"2026/12/06", "01:00:00"},
             {"2026/12/05", "22:30"},     // logged afterwards in post-contest mode
             {"2026/12/05", "7:15:00"},   // hour typed with one digit
             {"2026/12/32", "22:40:00"},  // no such day
             {"2026/12/05", ""},
             {"05/12/2026", "22:45:00"},
         })
        log.add(contactAt(date, time));

    // The readable times come back ascending whatever the entry order, so the late 22:30 entry
    // lands between 22:00 and 23:10:30, and the 7:15 one comes first.
    const ContactTimes times = contactTimes(log);
    const auto at = [](int day, int hour, int minute, int second) {
        return secondsOf({2026, 12, day, hour, minute, second});
    };
    EXPECT_EQ(times.seconds, (std::vector<std::int64_t>{at(5, 7, 15, 0), at(5, 22, 0, 0), at(5, 22, 30, 0),
                                                        at(5, 23, 10, 30), at(6, 1, 0, 0)}));
    EXPECT_EQ(times.unreadable, 3);
}

// --- The rate of each slot -----------------------------------------------------------------

struct SlotCase {
    const char* what;
    std::vector<std::int64_t> offsets;   // seconds after the first contact
    std::map<std::size_t, float> rates;  // every other slot is 0
    // Gives each parameter its `what` text as its name in failure output.
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.what; }
};

class SlotRates : public ::testing::TestWithParam<SlotCase> {};

// Each contact's slot gets 6 × the contacts at most 599 seconds older than it, itself included.
TEST_P(SlotRates, SixTimesTheContactsOfTheTenMinutesUpToEachContact) {
    const SlotCase& c = GetParam();
    std::vector<std::int64_t> times;
    for (const std::int64_t offset : c.offsets) times.push_back(kStart + offset);
    // Worked case {0, 1400, 1401, 3000}: the span is 3000, so one slot is two seconds. 1400 → slot
    // 700, and 1401 → 700.5 rounds to even 700. The later contact there counts 1400 and 1401 (0 is
    // too old), giving 12, while 3000 → slot 1500 gets 6.
    const SlotValues rates = slotRates(times);
    for (std::size_t slot = 0; slot < rates.size(); ++slot) {
        const auto expected = c.rates.find(slot);
        // Slots missing from the map must be exactly 0, which also checks slot 0 and every slot no
        // contact reached.
        EXPECT_EQ(rates[slot], expected == c.rates.end() ? 0 : expected->second) << "slot " << slot;
    }
}

// Over 1500 seconds a slot is one second; over 3000 seconds two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotRates,
    ::testing::Values(
        SlotCase{"the first and the last contact take the end slots", {0, 1500}, {{1, 6}, {1500, 6}}},
        SlotCase{"each contact counts those less than 600 seconds older",
                 {0, 100, 200, 599, 700, 1500},
                 {{1, 6}, {100, 12}, {200, 18}, {599, 24}, {700, 18}, {1500, 6}}},
        SlotCase{"a contact exactly 600 seconds older is not counted", {0, 600, 1500}, {{1, 6}, {600, 6}, {1500, 6}}},
        SlotCase{"the later of two contacts in one slot counts", {0, 1400, 1401, 3000}, {{1, 6}, {700, 12}, {1500, 6}}},
        SlotCase{"halves of a slot go to the even one", {0, 5, 7, 3000}, {{1, 6}, {2, 12}, {4, 18}, {1500, 6}}},
        SlotCase{"contacts in the first contact's second stay in slot 1", {0, 0, 0, 1500}, {{1, 18}, {1500, 6}}},
        SlotCase{"no span, no rates", {0, 0, 0}, {}}));

// --- Bridging and smoothing ----------------------------------------------------------------

// Rates of 30 on every slot but an empty stretch of `gap` slots after slot 100.
SlotValues steadyWithGap(std::size_t gap) {
    // Slot 0 stays 0; slots 101 to 100 + gap stay 0 and form the gap.
    SlotValues rates{};
    for (std::size_t slot = 1; slot < rates.size(); ++slot)
        if (slot <= 100 || slot > 100 + gap) rates[slot] = 30;
    return rates;
}

// A 30-to-30 bridge keeps every gap slot at 30 up to 15 slots. From 16 to 20 the gap is left
// unbridged, yet smoothing still lifts each gap slot above 0. From 21 on, some gap slot is 0.
TEST(PlottedValues, AGapOfFifteenSlotsIsBridgedALongerOneFallsToZero) {
    const auto inGap = [](std::size_t gap) { return lowest(plottedValues(steadyWithGap(gap)), 101, 100 + gap); };
    EXPECT_EQ(inGap(15), 30) << "bridged from 30 to 30";
    EXPECT_GT(inGap(16), 0) << "not bridged, but the mean of the seven slots still reaches into it";
    EXPECT_LT(inGap(16), 30);
    EXPECT_GT(inGap(20), 0);
    EXPECT_EQ(inGap(21), 0) << "seven empty slots in a row";
    EXPECT_EQ(inGap(100), 0);
}

// Slots 2 to 5 are empty. The bridge climbs (36 − 6) / 4 = 7.5 per slot: slot 2 repeats 6, then
// 13.5, 21 and 28.5, reaching 36 at slot 6. Smoothing starts at slot 7, so these values come
// through unchanged.
TEST(PlottedValues, ABridgeStartsFromTheValueBeforeTheGap) {
    SlotValues rates{};
    rates[1] = 6;
    rates[6] = 36;
    const SlotValues plotted = plottedValues(rates);
    const std::vector<float> firstSlots(plotted.begin() + 1, plotted.begin() + 7);
    EXPECT_EQ(firstSlots, (std::vector<float>{6, 6, 13.5f, 21, 28.5f, 36}));
}

// plotted[16] is the mean of slots 10 to 16, all above zero: 120 / 7. Slot 23 lies inside the
// 13-slot bridge, so it sits between its two ends.
TEST(PlottedValues, SlotOneIsSixAndFromSlotSevenOnTheMeanOfTheRatesAboveZero) {
    SlotValues rates{};
    rates[1] = 60;
    for (std::size_t slot = 10; slot <= 16; ++slot) rates[slot] = slot % 2 == 0 ? 12 : 24;
    rates[30] = 48;  // 13 empty slots before it: bridged
    const SlotValues plotted = plottedValues(rates);
    EXPECT_EQ(plotted[1], 6) << "whatever the rate of the first slot";
    EXPECT_FLOAT_EQ(plotted[16], (12 + 24 + 12 + 24 + 12 + 24 + 12) / 7.0f);
    EXPECT_GT(plotted[23], 12) << "on the bridge from 12 to 48";
    EXPECT_LT(plotted[23], 48);
}

// --- The whole curve -----------------------------------------------------------------------

TEST(RateCurve, OneContactEveryTwoMinutesPlotsThirty) {
    // Span 36000 / 1500 slots = 24 seconds per slot, so 600 seconds is 25 slots. Once past that,
    // each contact sees itself and four more within 599 seconds: 5 × 6 = 30. The scale runs from
    // slot 1's fixed 6 up to 30.
    const auto curve = rateCurve(every(120, 301));  // ten hours
    ASSERT_TRUE(curve);
    // Five contacts in ten minutes once the first ten minutes have passed (slot 25).
    EXPECT_EQ(lowest(curve->plotted, 30, kGraphSlots), 30);
    EXPECT_EQ(curve->scale.bottom, 6);
    EXPECT_EQ(curve->scale.top, 30);
    const auto labels = valueLabels(curve->scale);
    EXPECT_EQ(labels.front(), "6.0");
    EXPECT_EQ(labels.back(), "30.0");
}

TEST(RateCurve, APauseLeavesAStretchAtZeroAndTheScaleStartsThere) {
    // Four hours, two hours' pause, four hours: the pause is a fifth of the span.
    const auto curve = rateCurve(joined(every(120, 121), every(120, 121, kStart + 6 * 3600)));
    ASSERT_TRUE(curve);
    EXPECT_EQ(lowest(curve->plotted, 700, 800), 0);
    EXPECT_EQ(curve->scale.bottom, 0);
    EXPECT_EQ(valueLabels(curve->scale).front(), "0.0");
    EXPECT_EQ(activityStrip(*curve, {0, 0, 1500, 1000, 0, 1010, 1020}).size(), 2u);
}

TEST(RateCurve, AFlatCurveSitsAtTheTopOfAScaleFromZero) {
    // 700 seconds apart: every rate is 6, and every gap is short enough to bridge.
    const auto curve = rateCurve(every(700, 101));
    ASSERT_TRUE(curve);
    EXPECT_EQ(lowest(curve->plotted, 1, kGraphSlots), 6);
    EXPECT_EQ(curve->scale.bottom, 0);
    EXPECT_EQ(curve->scale.top, 6);
    const auto points = curvePoints(*curve, {0, 0, 1500, 1000, 0, 1010, 1020});
    ASSERT_EQ(points.size(), std::size_t{kGraphSlots});
    for (const PlotPoint& p : points) EXPECT_NEAR(p.y, 2.5, 1e-9);
}

TEST(RateCurve, NothingToPlotWhenAllContactsShareOneSecond) {
    // Both a zero span and an empty list give no curve.
    EXPECT_FALSE(rateCurve(every(0, 10)));
    EXPECT_FALSE(rateCurve({}));
}

// --- Labels ---------------------------------------------------------------------------------

TEST(ValueLabels, SeventeenValuesFromTheBottomOfTheScaleToItsTopWithOneDecimal) {
    // Label k is bottom + k × (top − bottom) / 16. For 0..48 the step is 3; for 6..30 it is 1.5,
    // so label 8 is 18; for 0..100 it is 6.25, rounded to one decimal.
    const struct {
        ValueScale scale;
        std::size_t index;
        const char* label;
    } cases[] = {
        {{0, 48}, 0, "0.0"},           {{0, 48}, 1, "3.0"},  {{0, 48}, 16, "48.0"},
        {{6, 30}, 1, "7.5"},           {{6, 30}, 8, "18.0"}, {{0, 100}, 1, "6.3"},  // 6.25: halves away from 0
        {{0, 1234.56f}, 16, "1234.6"},                                              // no thousands separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueLabels(c.scale)[c.index], c.label) << c.scale.bottom << ".." << c.scale.top << " #" << c.index;
}

TEST(TimeMarks, FifteenEvenlySpacedMarksWithTimeAndMonthAndDay) {
    // Fifteen marks over 14 hours are one hour apart, and the date changes after midnight. In the
    // second call 1400 / 14 = 100 seconds a step, so mark 14 is 23:50 plus 1400 seconds =
    // 00:13:20. It shows as 00:13, and its date rolls over with the year.
    const auto marks = timeMarks(kStart, kStart + 14 * 3600);
    EXPECT_EQ(marks[0], (TimeMark{"22:00", "12/05"}));
    EXPECT_EQ(marks[1], (TimeMark{"23:00", "12/05"}));
    EXPECT_EQ(marks[2], (TimeMark{"00:00", "12/06"}));
    EXPECT_EQ(marks[14], (TimeMark{"12:00", "12/06"}));

    const std::int64_t newYearsEve = secondsOf({2026, 12, 31, 23, 50, 0});
    EXPECT_EQ(timeMarks(newYearsEve, newYearsEve + 1400)[14], (TimeMark{"00:13", "01/01"}));
}

TEST(TimeMarks, NoSpanGivesFifteenEqualMarks) {
    // Equal start and end put all fifteen marks on the start time.
    for (const TimeMark& mark : timeMarks(kStart, kStart)) EXPECT_EQ(mark, (TimeMark{"22:00", "12/05"}));
}

// --- The graph of a log ----------------------------------------------------------------------

class LogGraph : public ::testing::Test {
protected:
    // Each test builds its own log through the fixture's fresh instance.
    ContactLog log;

    // `count` contacts two minutes apart from 22:00.
    void addEveryTwoMinutes(int count) {
        // Always starts at kStart, so a second call repeats times already in the log.
        for (const std::int64_t t : every(120, count)) log.add(contactAt(t));
    }
};

// The 25:00:00 record counts as unreadable, not toward the seven. The final single call adds a
// seventh readable contact, again at kStart.
TEST_F(LogGraph, SevenReadableContactsAreNeeded) {
    addEveryTwoMinutes(6);
    EXPECT_FALSE(rateGraph(log));
    log.add(contactAt("2026/12/05", "25:00:00"));
    EXPECT_FALSE(rateGraph(log)) << "seven records, but one cannot be placed";
    addEveryTwoMinutes(1);
    const auto graph = rateGraph(log);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->curve);
    EXPECT_EQ(graph->unreadableContacts, 1);
    EXPECT_EQ(graphNote(*graph), "1 contact with an unreadable time left out.");
}

TEST_F(LogGraph, AContactLoggedAfterwardsDrawsAsIfLoggedInTurn) {
    addEveryTwoMinutes(200);
    const auto inTurn = rateGraph(log);
    // The same contacts, the one of 22:30 entered last.
    std::vector<Contact> records = log.records();
    // Record 15 is 15 × 120 = 1800 seconds after the first, 22:30. The rotation moves it to the
    // end, where it is rewritten without seconds. Sorting by time puts it back in turn.
    std::rotate(records.begin() + 15, records.begin() + 16, records.end());
    records.back().time = "22:30";
    log.replaceAll(records);
    const auto late = rateGraph(log);
    ASSERT_TRUE(inTurn && late && inTurn->curve && late->curve);
    EXPECT_EQ(late->curve->plotted, inTurn->curve->plotted);
    EXPECT_EQ(late->timeMarks, inTurn->timeMarks);
}

TEST_F(LogGraph, AYearMistypedByDecadesStillGivesABoundedGraph) {
    addEveryTwoMinutes(20);
    // One stray record decades later still yields a curve. The last time mark carries that
    // contact's time, and every slot between the two groups plots 0.
    log.add(contactAt("2062/12/05", "22:00:00"));
    const auto graph = rateGraph(log);
    ASSERT_TRUE(graph && graph->curve);
    EXPECT_EQ(graph->timeMarks[14], (TimeMark{"22:00", "12/05"}));
    EXPECT_EQ(lowest(graph->curve->plotted, 100, 1400), 0) << "nothing between the contest and the stray contact";
}

TEST(GraphNote, SaysWhatWasLeftOutAndWhyNothingIsDrawn) {
    // A default curve suffices: graphNote only checks whether a curve is present.
    const RateCurve curve{};
    const struct {
        int unreadable;
        bool drawn;
        const char* note;
    } cases[] = {
        {0, true, ""},
        {1, true, "1 contact with an unreadable time left out."},
        {12, true, "12 contacts with an unreadable time left out."},
        {0, false, "Every contact has the same time, so there is no rate to draw."},
        {2, false,
         "2 contacts with an unreadable time left out.  Every contact has the same time, so there is no rate to draw."},
    };
    for (const auto& c : cases) {
        // Time marks are left empty because the note depends only on the curve and the unreadable
        // count.
        const RateGraph graph{{}, c.drawn ? std::optional(curve) : std::nullopt, c.unreadable};
        EXPECT_EQ(graphNote(graph), c.note);
    }
}

// --- Where the curve goes -------------------------------------------------------------------

TEST(CurvePoints, SlotsStepAcrossThePlotAndValuesSpanItsHeight) {
    // The frame is left 100, bottom 1050, 1500 wide and 1000 high, with a 0.5 x nudge. So
    // points[i] belongs to slot i + 1 at x = 100 + (slot − 2) + 0.5. A value of 30 on the 10..50
    // scale is halfway, hence 0.995 × 500 above the bottom offset.
    RateCurve curve{};
    curve.scale = {10, 50};
    curve.plotted[1] = 10;
    curve.plotted[750] = 30;
    curve.plotted[1500] = 50;
    // A plot of 1500 × 1000 units: one unit per slot.
    const auto points = curvePoints(curve, {100, 50, 1600, 1050, 0.5, 1060, 1070});
    ASSERT_EQ(points.size(), std::size_t{kGraphSlots});
    EXPECT_DOUBLE_EQ(points[0].x, 100 - 1 + 0.5) << "slot 1 sits one slot left of the frame, nudged right";
    EXPECT_DOUBLE_EQ(points[0].y, 1050 - 2.5) << "the bottom of the scale just above the frame";
    EXPECT_DOUBLE_EQ(points[749].x, 100 + 748 + 0.5);
    EXPECT_DOUBLE_EQ(points[749].y, 1050 - 2.5 - 0.995 * 500);
    EXPECT_DOUBLE_EQ(points[1499].y, 1050 - 2.5 - 0.995 * 1000) << "the top of the scale just below the frame";
}

TEST(CurvePoints, NoPointsWithoutARangeOfValues) {
    // A scale whose bottom equals its top gives no points at all.
    RateCurve curve{};
    curve.scale = {6, 6};
    EXPECT_TRUE(curvePoints(curve, {0, 0, 1500, 1000, 0, 1010, 1020}).empty());
}

TEST(ActivityStrip, CoversTheSegmentsWithAValueAboveZeroAtEitherEnd) {
    // With left 0 and no nudge, slot k is at x = k − 2. Slots 1–3 make segments 1→2, 2→3 and 3→4,
    // spanning −1 to 2. Slot 10 makes 9→10 and 10→11, spanning 7 to 9. Slot 1500 makes 1499→1500,
    // spanning 1497 to 1498.
    RateCurve curve{};
    curve.scale = {0, 6};
    for (const std::size_t slot : {1u, 2u, 3u, 10u, 1500u}) curve.plotted[slot] = 6;
    const auto spans = activityStrip(curve, {0, 0, 1500, 1000, 0, 1010, 1020});
    // Slot k is at x = k - 2.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_DOUBLE_EQ(spans[0].left, -1);
    EXPECT_DOUBLE_EQ(spans[0].right, 2);  // slot 1 to slot 4, whose segment starts at a value
    EXPECT_DOUBLE_EQ(spans[1].left, 7);   // slot 9 to slot 11
    EXPECT_DOUBLE_EQ(spans[1].right, 9);
    EXPECT_DOUBLE_EQ(spans[2].left, 1497);
    EXPECT_DOUBLE_EQ(spans[2].right, 1498);
}

}  // namespace
}  // namespace topband
