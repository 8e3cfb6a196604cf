/*
 * Tests the pure band-map helpers: picking the frequency range a band's strip shows (nominalRange,
 * then narrowedRange, whose ticks tickCaptions writes), writing megahertz captions, centring a
 * label on its frequency, colouring spots by age, and drawingPass, which turns a band's slots into
 * placed labels. The helpers build slot arrays as a store holds them, with the newest spot in the
 * last slot. Every spot is dated back from a fixed kNow, so each age is an exact number of
 * seconds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "spots/band_map.h"

namespace topband {
namespace {

const CivilTime kNow{2024, 12, 7, 22, 30, 0};

// The age is subtracted in whole seconds and then turned back into civil time, so an age of 3700
// gives 21:28:20 on the same day.
CivilTime secondsBefore(std::int64_t seconds) { return civilFromSeconds(secondsOf(kNow) - seconds); }

// Slots filled from 49 down, as a store holding these spots newest first would hold them.
SpotStore::Slots slotsOf(const std::vector<Spot>& newestFirst) {
    // Value-initialised, so the slots the loop does not reach hold default, empty spots.
    SpotStore::Slots slots{};
    // Spot i lands in slot kSpotSlots - 1 - i, so three spots fill slots 49, 48 and 47; at most
    // kSpotSlots spots may be given.
    for (std::size_t i = 0; i < newestFirst.size(); ++i) slots[kSpotSlots - 1 - i] = newestFirst[i];
    return slots;
}

// The default age of 60 s falls in the newest colour band.
Spot spot(const char* call, float mhz, std::int64_t age = 60) { return {call, mhz, secondsBefore(age), call}; }

std::array<std::string, 5> ticksOf(const SpotStore::Slots& slots, int band) {
    return tickCaptions(narrowedRange(slots, nominalRange(band)));
}

// A range narrows only when at least two different frequencies lie strictly inside the band; a
// repeated frequency counts once.
TEST(BandMapRange, StaysNominalWithFewerThanTwoDifferentFrequenciesInside) {
    const std::array<std::string, 5> nominal{"1.800", "1.850", "1.900", "1.950", "2.000"};
    EXPECT_EQ(ticksOf(slotsOf({}), 0), nominal);
    EXPECT_EQ(ticksOf(slotsOf({spot("ON7PQ", 1.8165f)}), 0), nominal);
    EXPECT_EQ(ticksOf(slotsOf({spot("ON7PQ", 1.8165f), spot("K1ABC", 1.8165f)}), 0), nominal);
    // Spots at the very limits, or on other bands, are not inside.
    EXPECT_EQ(ticksOf(slotsOf({spot("A1A", 1.8f), spot("B1B", 2.0f), spot("C1C", 3.5f)}), 0), nominal);
}

TEST(BandMapRange, NarrowsToTheSpotsWithAKilohertzMarginEachSide) {
    const auto slots = slotsOf({spot("ON7PQ", 1.821f), spot("K1ABC", 1.839f), spot("W1AW", 1.83f)});
    // 1.821 to 1.839 widened by 1 kHz each side gives 1.820 to 1.840, with a tick every 5 kHz.
    EXPECT_EQ(ticksOf(slots, 0), (std::array<std::string, 5>{"1.820", "1.825", "1.830", "1.835", "1.840"}));
    // 14.0081 - 0.001 = 14.0071 and 14.3 + 0.001 = 14.301, so the step is 0.07350 and the middle
    // ticks round to 14.081, 14.154 and 14.228; the margin is not rounded to whole kilohertz.
    EXPECT_EQ(ticksOf(slotsOf({spot("A1A", 14.0081f), spot("B1B", 14.3f)}), 4),
              (std::array<std::string, 5>{"14.007", "14.081", "14.154", "14.228", "14.301"}));
}

TEST(BandMapRange, LeavesSlotZeroOut) {
    std::vector<Spot> newestFirst;
    // These 49 spots fill slots 49 down to 1, leaving the 1.95 MHz spot in slot 0, which the
    // narrowing ignores.
    for (int i = 0; i < kSpotSlots - 1; ++i) newestFirst.push_back(spot("ON7PQ", i % 2 == 0 ? 1.821f : 1.839f));
    newestFirst.push_back(spot("W1AW", 1.95f));
    const SpotStore::Slots slots = slotsOf(newestFirst);
    const FrequencyRange range = narrowedRange(slots, nominalRange(0));
    EXPECT_EQ(tickCaptions(range)[4], "1.840");
    // The strip does not draw slot 0 outside the range; the band-map window draws it beyond the ticks.
    const auto strip = drawingPass(slots, 0, 100, 900, 1.82, 1.84, 40, kNow, false);
    ASSERT_EQ(strip.size(), 49u);
    EXPECT_EQ(strip.back().slot, 1);
    const auto window = drawingPass(slots, 0, 100, 900, 1.82, 1.84, 40, kNow, true);
    ASSERT_EQ(window.size(), 50u);
    EXPECT_EQ(window.back().slot, 0);
    // 1.95 lies 0.13 / 0.02 = 6.5 range widths past 1.82, so the left edge is 100 + 5200 - 20 =
    // 5280, far beyond the line's right end.
    EXPECT_NEAR(window.back().left, 100 + (1.95 - 1.82) / 0.02 * 800 - 20, 0.01);
}

TEST(BandMapCaptions, WriteThreeDecimalsWithADigitBeforeThePoint) {
    EXPECT_EQ(megahertzCaption(1.8254), "1.825");
    EXPECT_EQ(megahertzCaption(1.8256), "1.826");
    EXPECT_EQ(megahertzCaption(1.82 + 0.25 * 0.02), "1.825");
    // Rounding is to the nearest thousandth of the value actually held.
    EXPECT_EQ(megahertzCaption(1.8165f), "1.816");  // the float lies just below 1.8165
    EXPECT_EQ(megahertzCaption(0.5), "0.500");
    EXPECT_EQ(megahertzCaption(14), "14.000");
    EXPECT_EQ(megahertzCaption(10368.887f), "10368.887");
    EXPECT_EQ(megahertzCaption(-0.0001), "0.000");
}

TEST(BandMapPlacement, CentresTheLabelOnItsFrequency) {
    // 480 = 100 + (1.9 - 1.8) / 0.2 * 800 - 40 / 2.
    EXPECT_NEAR(labelLeft(100, 900, 1.8, 2.0, 1.9, 40), 480, 1e-9);
    EXPECT_NEAR(labelLeft(100, 900, 1.8, 2.0, 1.8, 40), 80, 1e-9);
    EXPECT_NEAR(labelLeft(100, 900, 1.8, 2.0, 2.0, 40), 880, 1e-9);
    // A range without a span puts the label at the line's start rather than dividing by 0.
    EXPECT_NEAR(labelLeft(100, 900, 1.8, 1.8, 1.9, 40), 80, 1e-9);
}

TEST(BandMapColours, FollowTheAgeAndEndAtAnHour) {
    struct Case {
        std::int64_t age;
        std::optional<std::uint32_t> colour;
    };
    // Ages below 600 s, negative ones included, take the first colour; 600 to 1799 take the
    // second; 1800 to 3599 take the third; from 3600 there is no colour.
    const Case cases[] = {{-30, 0xFFFF80},  {0, 0xFFFF80},    {300, 0xFFFF80},      {599, 0xFFFF80},
                          {600, 0xFFFFFF},  {1200, 0xFFFFFF}, {1799, 0xFFFFFF},     {1800, 0xC0C0C0},
                          {2400, 0xC0C0C0}, {3599, 0xC0C0C0}, {3600, std::nullopt}, {4000, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ageColour(c.age), c.colour) << c.age;
    // The age is now minus the spot's arrival.
    EXPECT_EQ(ageSeconds(spot("ON7PQ", 1.8165f, 1234), kNow), 1234);
}

TEST(BandMapPass, PlacesNewestFirstWithTheirAgeColours) {
    // Slots 49 to 44 in order; D1D is on another band and is skipped, and E1E at 3700 s ends the
    // pass, so the fresh F1F in slot 44 is never placed.
    const auto slots = slotsOf({spot("A1A", 1.83f, 300), spot("B1B", 1.85f, 1200), spot("C1C", 1.9f, 2400),
                                spot("D1D", 3.6f, 60), spot("E1E", 1.95f, 3700), spot("F1F", 1.96f, 100)});
    for (const bool window : {false, true}) {
        const auto placed = drawingPass(slots, 0, 0, 1000, 1.8, 2.0, 0, kNow, window);
        ASSERT_EQ(placed.size(), 3u) << window;
        EXPECT_EQ(placed[0].slot, 49);
        EXPECT_EQ(placed[0].colour, 0xFFFF80u);
        EXPECT_EQ(placed[1].colour, 0xFFFFFFu);
        EXPECT_EQ(placed[2].slot, 47);
        EXPECT_EQ(placed[2].colour, 0xC0C0C0u);
        // 1.9 is the middle of 1.8 to 2.0 on a 0 to 1000 line, and a zero width moves nothing.
        EXPECT_NEAR(placed[2].left, 500, 1e-3);
    }
}

TEST(BandMapPass, AnHourOldNewestSpotEndsThePassAtOnce) {
    const auto inside = slotsOf({spot("A1A", 1.83f, 4000), spot("B1B", 1.85f, 60)});
    // The newest slot is checked first, so its hour-old spot stops the pass before the fresh one
    // in slot 48.
    EXPECT_TRUE(drawingPass(inside, 0, 0, 1000, 1.8, 2.0, 0, kNow, false).empty());
    EXPECT_TRUE(drawingPass(inside, 0, 0, 1000, 1.8, 2.0, 0, kNow, true).empty());
    // Hidden or outside the strip's range, it ends only the band-map window's pass.
    const auto hidden = slotsOf({spot("A1A", 0, 4000), spot("B1B", 1.85f, 60)});
    EXPECT_EQ(drawingPass(hidden, 0, 0, 1000, 1.8, 2.0, 0, kNow, false).size(), 1u);
    EXPECT_TRUE(drawingPass(hidden, 0, 0, 1000, 1.8, 2.0, 0, kNow, true).empty());
}

TEST(BandMapPass, EndsAtTheFirstEmptySlotOnTheBandMapWindow) {
    SpotStore::Slots slots = slotsOf({spot("A1A", 1.83f)});
    slots[10] = spot("B1B", 1.85f);  // cannot happen in a store; shows that the pass stopped
    // Slot 49 is placed, slot 48 is empty, and slot 10 is never reached.
    EXPECT_EQ(drawingPass(slots, 0, 0, 1000, 1.8, 2.0, 0, kNow, true).size(), 1u);
}

TEST(BandMapPass, DrawsThirtyMetresOnItsOwnLine) {
    SpotStore store;
    // add returns the band index, 3 for 10.12 MHz.
    ASSERT_EQ(store.add("K1ABC", 10.12f, secondsBefore(10)), 3);
    // A single spot leaves the nominal range in place.
    const FrequencyRange range = narrowedRange(store.band(3), nominalRange(3));
    EXPECT_EQ(tickCaptions(range)[0], "10.100");
    const auto placed = drawingPass(store.band(3), 3, 0, 1000, 10.1, 10.15, 0, kNow, true);
    ASSERT_EQ(placed.size(), 1u);
    // (10.12 - 10.1) / 0.05 * 1000 = 400.
    EXPECT_NEAR(placed[0].left, 400, 0.01);
}

TEST(BandMapToolTip, GivesTheArrivalInUtc) {
    Spot s = spot("ON7PQ", 1.825f);
    s.arrival = {2024, 12, 7, 17, 1, 5};
    // The offset is added in hours and wraps at midnight (17 + 8 gives 01); a NaN or an absurd
    // offset leaves the arrival time unchanged.
    EXPECT_EQ(spotTimeUtc(s, 5), "22:01:05");
    EXPECT_EQ(spotTimeUtc(s, -3.5f), "13:31:05");
    EXPECT_EQ(spotTimeUtc(s, 8), "01:01:05");
    EXPECT_EQ(spotTimeUtc(s, std::numeric_limits<float>::quiet_NaN()), "17:01:05");
    EXPECT_EQ(spotTimeUtc(s, 1e30f), "17:01:05");
}

TEST(BandMapCaptions, WriteFourDecimalsForTheSpokenFrequency) {
    // The second argument is the number of decimals.
    EXPECT_EQ(megahertzCaption(1.8225f, 4), "1.8225");
    EXPECT_EQ(megahertzCaption(1.83f, 4), "1.8300");
    EXPECT_EQ(megahertzCaption(14.02549, 4), "14.0255");
}

}  // namespace
}  // namespace topband
