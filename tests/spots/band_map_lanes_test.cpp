// Stacking band-map labels in lanes: never two overlapping, in order of frequency, the claims
// of the spot stepped to and of multipliers first, and a count of those with no room.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "spots/band_map.h"

namespace topband {
namespace {

// 50 labels 60 wide on a line 1000 long, their centres spread over it as 50 spots across
// 60 kHz are (a few on one frequency), newest in slot 49.
std::vector<LabelClaim> denseClaims() {
    // Centres are 20 + (slot*37 mod 60)*16, spreading over 20 to 964, and widths cycle through 60,
    // 70 and 80. For example, slot 49 gives 1813 mod 60 = 13, so its centre is 228 and its width
    // is 70. Every claim has rank 0.
    std::vector<LabelClaim> claims;
    for (int slot = 0; slot < kSpotSlots; ++slot)
        claims.push_back({slot, 20 + (slot * 37 % 60) * 16.0, 60 + (slot % 3) * 10.0, 0});
    return claims;
}

void expectNoOverlap(const std::vector<LabelClaim>& claims, const LaneLayout& layout, double gap) {
    // Widths are not kept in the layout, so each one is looked up by slot in the claims.
    const auto widthOf = [&](int slot) { return std::ranges::find(claims, slot, &LabelClaim::slot)->width; };
    for (std::size_t i = 0; i < layout.placed.size(); ++i)
        for (std::size_t j = i + 1; j < layout.placed.size(); ++j) {
            const LanedLabel& a = layout.placed[i];
            const LanedLabel& b = layout.placed[j];
            if (a.lane != b.lane) continue;
            // Two labels in one lane are apart only when one ends, plus the gap, at or before the
            // start of the other.
            const bool apart = a.left + widthOf(a.slot) + gap <= b.left || b.left + widthOf(b.slot) + gap <= a.left;
            EXPECT_TRUE(apart) << "slots " << a.slot << " and " << b.slot << " in lane " << a.lane;
        }
}

TEST(BandMapLanes, DenseLabelsNeverOverlapAndEveryOneIsPlacedOrCounted) {
    const std::vector<LabelClaim> claims = denseClaims();
    for (const int lanes : {0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(lanes);
        // The arguments after the lane count are the line's left end 0, its right end 1000, a gap
        // of 4 between labels, and 80 kept for the count of labels with no room.
        const LaneLayout layout = placeInLanes(claims, lanes, 0, 1000, 4, 80);
        expectNoOverlap(claims, layout, 4);
        EXPECT_EQ(layout.placed.size() + layout.leftOver.size(), claims.size());
        for (const LanedLabel& placed : layout.placed) {
            EXPECT_GE(placed.lane, 0);
            EXPECT_LT(placed.lane, lanes);
            EXPECT_GE(placed.left, 0);
            EXPECT_LE(placed.left + std::ranges::find(claims, placed.slot, &LabelClaim::slot)->width, 1000);
        }
        // The count's room at the top lane's right end is left free.
        if (!layout.leftOver.empty() && lanes > 0) {
            // 920 is the line's right end 1000 less the count's room of 80.
            EXPECT_DOUBLE_EQ(layout.countLeft, 920);
            for (const LanedLabel& placed : layout.placed)
                if (placed.lane == lanes - 1) {
                    EXPECT_LE(placed.left + std::ranges::find(claims, placed.slot, &LabelClaim::slot)->width, 920);
                }
        }
    }
    // With no lanes at all, every claim is left over.
    EXPECT_EQ(placeInLanes(claims, 0, 0, 1000, 4, 80).leftOver.size(), claims.size());
    // Enough lanes take them all, and then no room is set aside.
    const LaneLayout roomy = placeInLanes(claims, 20, 0, 1000, 4, 80);
    EXPECT_TRUE(roomy.leftOver.empty());
    EXPECT_EQ(roomy.placed.size(), claims.size());
}

TEST(BandMapLanes, PlacedAndLeftOverLabelsComeInOrderOfFrequency) {
    const std::vector<LabelClaim> claims = denseClaims();
    // Two lanes cannot hold the dense set, so both lists are filled and can be checked for order.
    const LaneLayout layout = placeInLanes(claims, 2, 0, 1000, 4, 80);
    ASSERT_FALSE(layout.leftOver.empty());
    const auto centreOf = [&](int slot) { return std::ranges::find(claims, slot, &LabelClaim::slot)->centre; };
    const auto inOrder = [&](const std::vector<int>& slots) { return std::ranges::is_sorted(slots, {}, centreOf); };
    std::vector<int> placedSlots;
    for (const LanedLabel& placed : layout.placed) placedSlots.push_back(placed.slot);
    EXPECT_TRUE(inOrder(placedSlots));
    EXPECT_TRUE(inOrder(layout.leftOver));
}

TEST(BandMapLanes, EachLabelTakesTheLowestLaneWithRoomCentredOnItsFrequencyWithinTheLine) {
    struct Case {
        const char* what;
        std::vector<LabelClaim> claims;
        std::vector<LanedLabel> placed;  // by frequency
        std::vector<int> leftOver;
    };
    const Case cases[] = {
        {"apart: all on the line's lane", {{49, 100, 50, 0}, {48, 300, 50, 0}}, {{49, 75, 0}, {48, 275, 0}}, {}},
        {"close: the older one goes up a lane", {{49, 100, 50, 0}, {48, 120, 50, 0}}, {{49, 75, 0}, {48, 95, 1}}, {}},
        {"a gap too small counts as an overlap", {{49, 100, 50, 0}, {48, 152, 50, 0}}, {{49, 75, 0}, {48, 127, 1}}, {}},
        {"at the ends: moved inside the line", {{49, 5, 50, 0}, {48, 998, 50, 0}}, {{49, 0, 0}, {48, 950, 0}}, {}},
        {"no lane left: counted, and the count's room kept free",
         {{49, 960, 50, 0}, {48, 960, 50, 0}, {47, 960, 50, 0}},
         {{49, 935, 0}},
         {48, 47}},
        {"a lower rank claims the room first, whatever its age",
         {{49, 500, 50, 2}, {48, 500, 50, 1}, {47, 500, 50, 0}},
         {{47, 475, 0}, {48, 475, 1}},
         {49}},
    };
    for (const Case& c : cases) {
        const LaneLayout layout = placeInLanes(c.claims, 2, 0, 1000, 3, 100);
        ASSERT_EQ(layout.placed.size(), c.placed.size()) << c.what;
        for (std::size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_EQ(layout.placed[i].slot, c.placed[i].slot) << c.what;
            EXPECT_DOUBLE_EQ(layout.placed[i].left, c.placed[i].left) << c.what;
            EXPECT_EQ(layout.placed[i].lane, c.placed[i].lane) << c.what;
        }
        EXPECT_EQ(layout.leftOver, c.leftOver) << c.what;
    }
}

TEST(BandMapSteps, GoThroughTheSpotsByFrequencyAndStopAtTheEnds) {
    std::vector<Spot> spots{
        {"W3LPL", 1.831f, {}, ""}, {"K1ABC", 1.8225f, {}, ""}, {"G3XYZ", 1.831f, {}, ""}, {"VP2EAB", 1.826f, {}, ""}};
    // Sorted by frequency, lowest first. The two spots on 1.831 come out as G3XYZ before W3LPL.
    sortByFrequency(spots);
    std::vector<std::string> order;
    for (const Spot& spot : spots) order.push_back(spot.call);
    EXPECT_EQ(order, (std::vector<std::string>{"K1ABC", "VP2EAB", "G3XYZ", "W3LPL"}));

    const auto step = [&](std::optional<Spot> from, bool up) {
        const auto index = stepByFrequency(spots, from, up);
        return index ? spots[*index].call : std::string("(none)");
    };
    // From no spot, up reaches the lowest and down the highest. At either end the step stays where
    // it is. Spots on one frequency are stepped through one at a time. From a gone spot at 1.828,
    // up reaches G3XYZ on 1.831 and down reaches VP2EAB on 1.826.
    const Spot gone{"N2IC", 1.828f, {}, ""};  // left the map since: the step goes on from its frequency
    const struct {
        std::optional<Spot> from;
        bool up;
        const char* reached;
    } cases[] = {
        {std::nullopt, true, "K1ABC"}, {std::nullopt, false, "W3LPL"}, {spots[0], true, "VP2EAB"},
        {spots[1], true, "G3XYZ"},     {spots[2], true, "W3LPL"},      {spots[3], true, "W3LPL"},
        {spots[3], false, "G3XYZ"},    {spots[0], false, "K1ABC"},     {gone, true, "G3XYZ"},
        {gone, false, "VP2EAB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step(c.from, c.up), c.reached) << (c.from ? c.from->call : "nothing") << (c.up ? " up" : " down");
    // With no spots, every step yields nothing.
    EXPECT_EQ(stepByFrequency({}, std::nullopt, true), std::nullopt);
}

}  // namespace
}  // namespace topband
