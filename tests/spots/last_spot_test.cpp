// The last spot as the message line says it.
#include <gtest/gtest.h>

#include "spots/last_spot.h"

namespace topband {
namespace {

CivilTime at(int hour, int minute, int second = 0) { return {2026, 12, 5, hour, minute, second}; }

TEST(LastSpot, SaysNoSpotsOnAnEmptyStore) { EXPECT_EQ(lastSpotText(SpotStore{}, at(22, 0)), "No spots"); }

// The newest arrival over every band wins, whatever band it is on and in whatever order the bands
// were filled; the frequency in kHz to a tenth, the age in whole minutes.
TEST(LastSpot, SaysTheNewestSpotOfAnyBandWithItsKilohertzAndAge) {
    SpotStore store;
    store.add("K1ABC", 1.8325f, at(21, 57, 10));
    store.add("G3XYZ", 7.0105f, at(21, 50));
    store.add("W1AW", 1.830f, at(21, 40));
    EXPECT_EQ(lastSpotText(store, at(22, 0)), "Last spot K1ABC 1832.5 kHz, 2 minutes ago");
    store.add("N0XX", 5.3570f, at(21, 59, 30));  // on no band of the maps
    EXPECT_EQ(lastSpotText(store, at(22, 0, 40)), "Last spot N0XX 5357 kHz, 1 minute ago");
}

TEST(LastSpot, SaysTheAgeInPlainWords) {
    const struct {
        CivilTime now;
        const char* said;
    } cases[] = {
        {at(22, 0, 59), "Last spot K1ABC 1830 kHz, just now"},
        {at(22, 1), "Last spot K1ABC 1830 kHz, 1 minute ago"},
        {at(23, 15), "Last spot K1ABC 1830 kHz, 75 minutes ago"},
        {at(21, 59), "Last spot K1ABC 1830 kHz, just now"},  // the clock was set back
    };
    SpotStore store;
    store.add("K1ABC", 1.830f, at(22, 0));
    for (const auto& c : cases) EXPECT_EQ(lastSpotText(store, c.now), c.said);
}

// Of two spots in one second the one stored later is the last; a spot hidden from the maps by a
// click is passed over.
TEST(LastSpot, TakesTheLaterOfOneSecondAndPassesOverAHiddenSpot) {
    SpotStore store;
    store.add("K1ABC", 1.8301f, at(22, 0));
    store.add("K2DEF", 1.8402f, at(22, 0));
    EXPECT_EQ(lastSpotText(store, at(22, 3)), "Last spot K2DEF 1840.2 kHz, 3 minutes ago");
    store.hide(0, kSpotSlots - 1);
    EXPECT_EQ(lastSpotText(store, at(22, 3)), "Last spot K1ABC 1830.1 kHz, 3 minutes ago");
}

}  // namespace
}  // namespace topband
