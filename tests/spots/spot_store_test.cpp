#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/prefix_table.h"
#include "spots/band_map.h"
#include "spots/spot_intake.h"
#include "spots/spot_line.h"
#include "spots/spot_store.h"
#include "tests/fakes/fake_clock.h"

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
    EXPECT_EQ(posted.id, 1u);
    EXPECT_FALSE(posted.merged);
    EXPECT_EQ(posted.row,
              (SpotListRow{"ON7PQ", "1.8165", "Belgium", "", "1 skimmer  30 dB  23 WPM  CQ", "", "2201", "DL3DTH-#"}));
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

// Times as the fake clock gives them: its local time, minutes and seconds later.
const CivilTime kClockStart = testing::FakeClock().local;
CivilTime after(int minutes, int seconds = 0) {
    return civilFromSeconds(secondsOf(kClockStart) + minutes * 60 + seconds);
}

// One spot for the store: a skimmer's when `spotter` is given.
struct Heard {
    int minute;
    int second;
    const char* call;
    double kHz;
    const char* spotter;  // nullptr: a human spot
    std::optional<int> snrDb{};
    std::optional<int> wpm{};
};

StoredSpot hear(SpotStore& store, const Heard& h) {
    std::optional<SkimmerReport> skimmer;
    if (h.spotter) skimmer = SkimmerReport{h.spotter, h.snrDb, h.wpm};
    return store.addSpot(h.call, static_cast<float>(h.kHz / 1000), after(h.minute, h.second), skimmer);
}

const Spot* entryWithId(const SpotStore& store, std::uint64_t id) {
    for (int band = 0; band <= kOutOfBand; ++band)
        for (const Spot& spot : store.band(band))
            if (spot.id == id) return &spot;
    return nullptr;
}

TEST(SkimmerEntries, JoinTheCallsEntryWithinAKilohertzAndTenMinutes) {
    struct Step {
        Heard heard;
        std::uint64_t id;  // the entry it went to
        bool merged;
        std::size_t skimmers;  // the entry's count afterwards; 0 for a human spot
    };
    const Step steps[] = {
        {{0, 0, "K1ABC", 1822.0, "KM3T-2-#"}, 1, false, 1},
        {{2, 0, "K1ABC", 1822.5, "DL3DTH-#"}, 1, true, 2},
        // The same skimmer again counts once; 1 kHz from the latest frequency still joins.
        {{4, 0, "K1ABC", 1823.5, "km3t-2-#"}, 1, true, 2},
        {{5, 0, "K1ABC", 1824.6, "K5QQ-#"}, 2, false, 1},     // 1.1 kHz away: an entry of its own
        {{5, 0, "W1XYZ", 1824.6, "K5QQ-#"}, 3, false, 1},     // another call
        {{6, 0, "K1ABC", 3524.6, "K5QQ-#"}, 4, false, 1},     // another band
        {{15, 0, "k1abc", 1824.0, "DL3DTH-#"}, 2, true, 2},   // 10 minutes after its latest spot
        {{25, 1, "K1ABC", 1824.0, "KM3T-2-#"}, 5, false, 1},  // 10 minutes and a second
        // A human spot never joins; it hides the skimmer entry from the maps, and the next
        // skimmer spot starts a new entry rather than joining the hidden one.
        {{26, 0, "K1ABC", 1824.0, nullptr}, 6, false, 0},
        {{27, 0, "K1ABC", 1824.0, "KM3T-2-#"}, 7, false, 1},
        {{28, 0, "K1ABC", 1824.1, nullptr}, 8, false, 0},
    };
    SpotStore store;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.heard.call) + " at minute " + std::to_string(step.heard.minute));
        const StoredSpot stored = hear(store, step.heard);
        EXPECT_EQ(stored.id, step.id);
        EXPECT_EQ(stored.merged, step.merged);
        EXPECT_EQ(stored.band, bandOf(step.heard.kHz / 1000));
        // New or joined, the entry is the band's newest.
        const Spot& newest = store.band(stored.band).back();
        EXPECT_EQ(newest.id, step.id);
        EXPECT_EQ(newest.skimmers.size(), step.skimmers);
        EXPECT_EQ(newest.arrival, after(step.heard.minute, step.heard.second));
    }
    EXPECT_EQ(calls(store.band(0)),
              "K1ABC(hidden) W1XYZ K1ABC(hidden) K1ABC(hidden) K1ABC(hidden) K1ABC(hidden) K1ABC ");
}

TEST(SkimmerEntries, KeepTheBestSnrAndTheLatestSpeedFrequencyAndArrival) {
    SpotStore store;
    hear(store, {0, 0, "K1ABC", 1822.0, "KM3T-2-#", 12, 22});
    hear(store, {1, 0, "W1XYZ", 1830.0, "KM3T-2-#", 20, 30});
    hear(store, {2, 0, "K1ABC", 1822.3, "DL3DTH-#", 27, std::nullopt});
    const StoredSpot last = hear(store, {3, 0, "K1ABC", 1822.1, "K5QQ-#", 9, 24});
    EXPECT_TRUE(last.merged);
    const Spot& entry = store.band(0)[49];
    EXPECT_EQ(entry.skimmers, (std::vector<std::string>{"KM3T-2-#", "DL3DTH-#", "K5QQ-#"}));
    EXPECT_EQ(entry.snrDb, 27);
    EXPECT_EQ(entry.wpm, 24);
    EXPECT_EQ(entry.freqMHz, 1.8221f);
    EXPECT_EQ(entry.arrival, after(3));
    // The entry moved up: W1XYZ, heard in between, is below it now.
    EXPECT_EQ(store.band(0)[48].call, "W1XYZ");
    EXPECT_EQ(calls(store.band(0)), "W1XYZ K1ABC ");
}

TEST(SkimmerEntries, CountAtMostNinetyNineSkimmers) {
    SpotStore store;
    for (int i = 0; i < 150; ++i)
        hear(store, {0, i, "K1ABC", 1822.0, ("S" + std::to_string(i) + "-#").c_str(), i % 40, 22});
    EXPECT_EQ(store.band(0)[49].skimmers.size(), kMaxSkimmersCounted);
    EXPECT_EQ(store.band(0)[49].snrDb, 39);
    EXPECT_EQ(calls(store.band(0)), "K1ABC ");
}

TEST(SkimmerEntries, LeaveTheStoreTwentyMinutesAfterTheirLatestSpot) {
    struct Case {
        int nowMinute;
        int nowSecond;
        std::vector<std::uint64_t> left;
        const char* remaining;  // band 0, oldest first
    };
    // Each case expires a store holding, oldest first: a human spot (id 1, minute 0), skimmer
    // entries W1XYZ (3, minute 5) and K1ABC (2, latest spot at minute 3, which moved it above
    // W1XYZ), N4XYZ (4, minute 6, hidden by the human spot 5 of the same call at minute 7).
    // The ids come newest first.
    const Case cases[] = {
        {20, 0, {}, "N0AX W1XYZ K1ABC N4XYZ(hidden) N4XYZ "},
        {23, 0, {}, "N0AX W1XYZ K1ABC N4XYZ(hidden) N4XYZ "},
        {23, 1, {2}, "N0AX W1XYZ N4XYZ(hidden) N4XYZ "},
        {25, 1, {2, 3}, "N0AX N4XYZ(hidden) N4XYZ "},
        {26, 1, {4, 2, 3}, "N0AX N4XYZ "},
        {90, 0, {4, 2, 3}, "N0AX N4XYZ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("now minute " + std::to_string(c.nowMinute) + ":" + std::to_string(c.nowSecond));
        SpotStore store;
        hear(store, {0, 0, "N0AX", 1810.0, nullptr});
        hear(store, {0, 0, "K1ABC", 1822.0, "KM3T-2-#"});
        hear(store, {5, 0, "W1XYZ", 1830.0, "KM3T-2-#"});
        hear(store, {3, 0, "K1ABC", 1822.0, "DL3DTH-#"});
        hear(store, {6, 0, "N4XYZ", 1834.0, "KM3T-2-#"});
        hear(store, {7, 0, "N4XYZ", 1834.5, nullptr});
        EXPECT_EQ(store.expire(after(c.nowMinute, c.nowSecond)), c.left);
        EXPECT_EQ(calls(store.band(0)), c.remaining);
        // What stays closes up towards slot 49, empty slots below it, in the order it had.
        const auto& slots = store.band(0);
        const auto firstFilled = std::find_if(slots.begin(), slots.end(), [](const Spot& s) { return !s.empty(); });
        EXPECT_TRUE(std::all_of(firstFilled, slots.end(), [](const Spot& s) { return !s.empty(); }));
        EXPECT_TRUE(std::all_of(slots.begin(), firstFilled, [](const Spot& s) { return s.id == 0; }));
        EXPECT_EQ(store.expire(after(c.nowMinute, c.nowSecond)), std::vector<std::uint64_t>{});
    }
}

TEST(SkimmerEntries, ThatLeaveTakeNoOlderSpotOffTheBandMapWindow) {
    // The band-map window ends its pass at the first empty slot: an expired entry must not
    // leave a gap above the spots that stay.
    SpotStore store;
    hear(store, {0, 0, "N0AX", 1810.0, nullptr});
    hear(store, {0, 0, "K1ABC", 1822.0, "KM3T-2-#"});
    hear(store, {15, 0, "W1XYZ", 1830.0, "KM3T-2-#"});
    ASSERT_EQ(store.expire(after(25)), std::vector<std::uint64_t>{2});
    std::vector<std::string> drawn;
    for (const PlacedLabel& placed : drawingPass(store.band(0), 0, 0, 1000, 1.8, 2.0, 10, after(25), true))
        drawn.push_back(store.band(0)[static_cast<std::size_t>(placed.slot)].call);
    EXPECT_EQ(drawn, (std::vector<std::string>{"W1XYZ", "N0AX"}));
}

TEST(SkimmerEntries, PushedOutOfTheirBandAreAmongTheNextExpiresIds) {
    SpotStore store;
    hear(store, {0, 0, "K1ABC", 1822.0, "KM3T-2-#"});
    hear(store, {0, 0, "N0AX", 1810.0, nullptr});
    for (int i = 0; i < 49; ++i) hear(store, {1, 0, ("W" + std::to_string(i) + "XYZ").c_str(), 1830.0, nullptr});
    EXPECT_EQ(entryWithId(store, 1), nullptr);
    // The human spot pushed out after it is not reported: the list keeps human rows.
    hear(store, {1, 0, "W99XYZ", 1830.0, nullptr});
    EXPECT_EQ(store.expire(after(2)), std::vector<std::uint64_t>{1});
    EXPECT_EQ(store.expire(after(2)), std::vector<std::uint64_t>{});

    // Remembered up to a bound when expire is not called.
    for (int i = 0; i < 1100; ++i) hear(store, {3, 0, ("K" + std::to_string(i) + "AB").c_str(), 1840.0, "KM3T-2-#"});
    const std::vector<std::uint64_t> left = store.expire(after(3));
    EXPECT_EQ(left.size(), 1000u);
    EXPECT_EQ(left.back(), store.band(0)[0].id - 1) << "the newest pushed out is kept";
}

TEST(PostSpot, ASkimmerSpotOfAListedCallUpdatesItsRow) {
    SpotState state;
    const PrefixTable table = smallTable();
    const auto post = [&](const char* line, int minute) {
        const SpotLineItems items = readSpotLine(line);
        return postSpot(state, table, "W1XYZ", items.call, items.frequencyText, items.record, after(minute));
    };
    const PostedSpot first = post("DX de KM3T-2-#: 1822.0 K1ABC CW 24 dB 22 WPM CQ 2259Z", 0);
    const PostedSpot second = post("DX de DL3DTH-#:   1822.2  K1ABC        CW 30 dB 23 WPM CQ             2301Z", 2);
    EXPECT_EQ(first.id, second.id);
    EXPECT_FALSE(first.merged);
    EXPECT_TRUE(second.merged);
    EXPECT_EQ(second.row,
              (SpotListRow{"K1ABC", "1.8222", "USA", "", "2 skimmers  30 dB  23 WPM  CQ", "", "2301", "DL3DTH-#"}));
    const PostedSpot human = post("DX de N0AX:     1822.2  K1ABC        big signal                     2302Z", 3);
    EXPECT_NE(human.id, first.id);
    EXPECT_FALSE(human.merged);
    EXPECT_EQ(human.row, (SpotListRow{"K1ABC", "1.8222", "USA", "", "big signal", "", "2302", "N0AX"}));
}

}  // namespace
}  // namespace topband
