// The spot list's rows without the window: identity by id, the cap, changes in place, removals,
// and what a model is told; then the count of newer spots waiting above the rows in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spots/spot_list_rows.h"

namespace topband {
namespace {

SpotListRow rowOf(const std::string& call) { return {call, "1.825", "", "", "", "", "", ""}; }

// What a Qt model would pass on to its views, as "+row", "-row" and "~row".
class Recorder final : public SpotListRows::Observer {
public:
    std::vector<std::string> told;

private:
    void beforeInsert(int row) override { pending_ = "+" + std::to_string(row); }
    void afterInsert() override { told.push_back(pending_); }
    void beforeRemove(int row) override { pending_ = "-" + std::to_string(row); }
    void afterRemove() override { told.push_back(pending_); }
    void changed(int row) override { told.push_back("~" + std::to_string(row)); }
    std::string pending_;
};

std::string calls(const SpotListRows& rows) {
    std::string text;
    for (int row = 0; row < rows.size(); ++row) text += rows.at(row).texts[0] + " ";
    return text;
}

TEST(SpotListRows, PutNewSpotsOnTopAndDropTheOldestOnceFull) {
    Recorder model;
    SpotListRows rows(model, 3);
    for (std::uint64_t id = 1; id <= 4; ++id) rows.upsert(id, rowOf("K" + std::to_string(id)));
    EXPECT_EQ(calls(rows), "K4 K3 K2 ");
    EXPECT_EQ(model.told, (std::vector<std::string>{"+0", "+0", "+0", "-2", "+0"}));
    EXPECT_EQ(rows.rowOf(4), 0);
    EXPECT_EQ(rows.rowOf(2), 2);
    EXPECT_EQ(rows.rowOf(1), std::nullopt);
}

TEST(SpotListRows, HoldTheSpotListsTwoHundredRows) {
    Recorder model;
    SpotListRows rows(model);
    for (std::uint64_t id = 1; id <= 250; ++id) rows.upsert(id, rowOf("K" + std::to_string(id)));
    EXPECT_EQ(rows.size(), kSpotListMaxRows);
    EXPECT_EQ(rows.at(0).id, 250u);
    EXPECT_EQ(rows.at(kSpotListMaxRows - 1).id, 51u);
}

TEST(SpotListRows, UpdateAMergedEntryWhereItStands) {
    Recorder model;
    SpotListRows rows(model, 5);
    for (std::uint64_t id = 1; id <= 3; ++id) rows.upsert(id, rowOf("K" + std::to_string(id)));
    model.told.clear();
    SpotListRow heardAgain = rowOf("K2");
    heardAgain[4] = "2 skimmers";
    rows.upsert(2, heardAgain);
    EXPECT_EQ(calls(rows), "K3 K2 K1 ");
    EXPECT_EQ(rows.at(1).texts[4], "2 skimmers");
    EXPECT_EQ(model.told, std::vector<std::string>{"~1"});
}

TEST(SpotListRows, RemoveTheRowsOfExpiredIdsAndPassOverOthers) {
    struct Case {
        std::vector<std::uint64_t> expired;
        const char* left;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {{}, "K4 K3 K2 K1 ", {}},
        {{3}, "K4 K2 K1 ", {"-1"}},
        {{1, 4}, "K3 K2 ", {"-3", "-0"}},
        {{9, 2, 2}, "K4 K3 K1 ", {"-2"}},
        {{1, 2, 3, 4}, "", {"-3", "-2", "-1", "-0"}},
    };
    for (const Case& c : cases) {
        Recorder model;
        SpotListRows rows(model);
        for (std::uint64_t id = 1; id <= 4; ++id) rows.upsert(id, rowOf("K" + std::to_string(id)));
        model.told.clear();
        rows.remove(c.expired);
        EXPECT_EQ(calls(rows), c.left) << testing::PrintToString(c.expired);
        EXPECT_EQ(model.told, c.told) << testing::PrintToString(c.expired);
    }
}

TEST(NewerSpotsWaiting, CountsTheRowsOnTopUntilTheyAreSeenOrLeave) {
    NewerSpotsWaiting newer;
    EXPECT_EQ(newer.waiting(), 0);
    newer.arrivedAbove(1);
    newer.arrivedAbove(3);
    EXPECT_EQ(newer.waiting(), 4);
    // Rows 0..3 wait: an expired one of them no longer does, a row further down changes nothing.
    newer.removed(0);
    newer.removed(3);
    EXPECT_EQ(newer.waiting(), 3);
    // Scrolled up to row 2: rows 2 and below are in view, two still wait above.
    newer.shownFrom(2);
    EXPECT_EQ(newer.waiting(), 2);
    newer.shownFrom(5);
    EXPECT_EQ(newer.waiting(), 2);
    newer.shownFrom(0);
    EXPECT_EQ(newer.waiting(), 0);
}

}  // namespace
}  // namespace topband
