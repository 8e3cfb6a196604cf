#include <gtest/gtest.h>

#include <string>

#include "core/prefix_table.h"
#include "spots/spot_intake.h"
#include "spots/spot_store.h"

namespace topband {
namespace {

const CivilTime kArrival{2024, 12, 7, 22, 1, 0};

std::string calls(const SpotStore::Slots& slots) {
    std::string text;
    for (const Spot& spot : slots)
        if (!spot.empty()) text += spot.call + (spot.freqMHz == 0 ? "(hidden) " : " ");
    return text;
}

TEST(Bands, HoldAFrequencyStrictlyInsideTheirLimits) {
    struct Case {
        double mhz;
        int band;
    };
    const Case cases[] = {
        {1.8255, 0},         {1.8, kOutOfBand},  {2.0, kOutOfBand}, {1.8001, 0},
        {1.9999, 0},         {3.78, 1},          {10.12, 3},        {10.1, kOutOfBand},
        {10.15, kOutOfBand}, {14.0081, 4},       {18.1, 5},         {24.95, 7},
        {28.5, 8},           {50.099, 9},        {144.3, 10},       {10368.887, kOutOfBand},
        {0, kOutOfBand},     {-1.9, kOutOfBand}, {148, kOutOfBand},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bandOf(c.mhz), c.band) << c.mhz;
        // The store keeps floats: a float edge is no more inside than the exact one.
        EXPECT_EQ(bandOf(static_cast<float>(c.mhz)), c.band) << c.mhz;
    }
}

TEST(SpotStore, KeepsTheFiftyNewestOfEachBand) {
    SpotStore store;
    EXPECT_EQ(store.add("ON7PQ", 1.8165f, kArrival), 0);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(store.add("K" + std::to_string(i), 1.825f, kArrival), 0);
    const SpotStore::Slots& slots = store.band(0);
    EXPECT_EQ(slots[49].call, "K59");
    EXPECT_EQ(slots[49].label, "K59");
    EXPECT_EQ(slots[49].arrival, kArrival);
    EXPECT_EQ(slots[0].call, "K10");
    EXPECT_EQ(calls(slots).find("ON7PQ"), std::string::npos);
}

TEST(SpotStore, AFloodOnTwentyMetresLeavesTheTopBandSpots) {
    SpotStore store;
    store.add("ON7PQ", 1.8165f, kArrival);
    store.add("W1AW", 1.8255f, kArrival);
    for (int i = 0; i < 500; ++i) store.add("DL" + std::to_string(i) + "X", 14.025f, kArrival);
    store.add("JA1XYZ", 10368.887f, kArrival);
    EXPECT_EQ(calls(store.band(0)), "ON7PQ W1AW ");
    EXPECT_EQ(store.band(4)[49].call, "DL499X");
    EXPECT_EQ(store.band(4)[0].call, "DL450X");
    EXPECT_EQ(calls(store.band(kOutOfBand)), "JA1XYZ ");
}

TEST(SpotStore, ASecondSpotHidesOnlyTheNewestEarlierOneOnItsBand) {
    SpotStore store;
    store.add("ON7PQ", 14.02f, kArrival);
    store.add("ON7PQ", 1.8165f, kArrival);
    store.add("K1ABC", 1.83f, kArrival);
    store.add("on7pq", 1.8170f, kArrival);
    // Hidden on 160 m only: the 20 m spot of the same call stays.
    EXPECT_EQ(calls(store.band(0)), "ON7PQ(hidden) K1ABC on7pq ");
    EXPECT_EQ(store.band(0)[49].freqMHz, 1.8170f);
    EXPECT_EQ(store.band(4)[49].freqMHz, 14.02f);
    store.add("ON7PQ", 1.8175f, kArrival);
    // Each new spot hides its predecessor; the older, already hidden one is not looked at.
    EXPECT_EQ(calls(store.band(0)), "ON7PQ(hidden) K1ABC on7pq(hidden) ON7PQ ");
}

TEST(SpotStore, APredecessorThatReachedSlotZeroStaysVisible) {
    SpotStore store;
    store.add("ON7PQ", 1.8165f, kArrival);
    for (int i = 0; i < 48; ++i) store.add("K" + std::to_string(i), 1.825f, kArrival);
    ASSERT_EQ(store.band(0)[1].call, "ON7PQ");
    // The shift moves ON7PQ to slot 0 before the search, which stops at slot 1.
    store.add("ON7PQ", 1.8170f, kArrival);
    EXPECT_EQ(store.band(0)[0].call, "ON7PQ");
    EXPECT_EQ(store.band(0)[0].freqMHz, 1.8165f);
}

TEST(SpotStore, HideTakesOneSpotOffTheMaps) {
    SpotStore store;
    store.add("ON7PQ", 1.8165f, kArrival);
    store.hide(0, 49);
    EXPECT_EQ(store.band(0)[49].freqMHz, 0);
    EXPECT_EQ(store.band(0)[49].call, "ON7PQ");
    EXPECT_THROW(store.hide(0, 50), std::out_of_range);
    EXPECT_THROW(store.band(kOutOfBand + 1), std::out_of_range);
}

PrefixTable smallTable() {
    PrefixTable table;
    table.replaceAll({{"K", "USA", "NA", 0, 0, false},
                      {"KG4", "Guantanamo Bay", "NA", 0, 0, false},
                      {"ON", "Belgium", "EU", 0, 0, false},
                      {"W", "USA", "NA", 0, 0, false}});
    return table;
}

TEST(PostSpot, StoresListsAndAlerts) {
    SpotState state;
    state.LabelUpdateTimeCounter = 200;
    const PrefixTable table = smallTable();
    const PostedSpot posted = postSpot(state, table, "W1XYZ", "ON7PQ", "1816.5",
                                       "de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z\r"
                                       "junk",
                                       kArrival);
    EXPECT_EQ(state.LabelUpdateTimeCounter, 0);
    EXPECT_FALSE(posted.ownCallAlert);
    EXPECT_EQ(posted.band, 0);
    EXPECT_EQ(posted.record, "de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z");
    EXPECT_EQ(posted.mhzText, "1.8165");
    EXPECT_EQ(posted.country, "Belgium");
    EXPECT_EQ(posted.label, "ON7");
    EXPECT_EQ(posted.row,
              (SpotListRow{"ON7PQ", "1.8165", "Belgium", "", "de DL3DTH-#  CW 30 dB 23 WPM CQ", "", "2201", ""}));
    EXPECT_EQ(state.store.band(0)[49].call, "ON7PQ");
    EXPECT_EQ(state.store.band(0)[49].freqMHz, 1.8165f);
}

TEST(PostSpot, AlertsForTheOwnCallInAnyCaseEvenWithoutAFrequency) {
    const PrefixTable table = smallTable();
    struct Case {
        const char* ownCall;
        const char* call;
        const char* frequency;
        bool alert;
        bool stored;
    };
    const Case cases[] = {
        {"W1XYZ", "w1xyz", "1825.0", true, true},  {" W1XYZ ", "W1XYZ", "junk", true, false},
        {"W1XYZ", "W1XYZ", "", true, false},       {"W1XYZ", "W1XYZ/P", "1825.0", false, true},
        {"", "", "1825.0", false, true},           {"", "W1XYZ", "1825.0", false, true},
        {"W1XYZ", "K1ABC", "-1825", false, false}, {"W1XYZ", "K1ABC", "0", false, false},
        {"W1XYZ", "K1ABC", "1e300", false, false},
    };
    for (const Case& c : cases) {
        SpotState state;
        state.LabelUpdateTimeCounter = 7;
        const PostedSpot posted = postSpot(state, table, c.ownCall, c.call, c.frequency, "de K1ABC: x", kArrival);
        SCOPED_TRACE(std::string(c.ownCall) + " / " + c.call + " / " + c.frequency);
        EXPECT_EQ(posted.ownCallAlert, c.alert);
        EXPECT_EQ(posted.band.has_value(), c.stored);
        EXPECT_EQ(state.LabelUpdateTimeCounter, 0);
        EXPECT_EQ(state.store.band(0)[49].freqMHz != 0, c.stored);
        if (!c.stored) {
            EXPECT_EQ(posted.mhzText, "");
        }
    }
}

}  // namespace
}  // namespace topband
