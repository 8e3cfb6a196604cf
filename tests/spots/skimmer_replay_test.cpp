// A recorded-format skimmer stream through the receiver and the intake, as the main window
// takes it: one entry per call, counting the skimmers that heard it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/prefix_table.h"
#include "spots/spot_intake.h"
#include "spots/spot_receiver.h"
#include "tests/fakes/fake_clock.h"
#include "tests/spots/cluster_fixtures.h"

namespace topband {
namespace {

using testing::clusterFixture;

struct Replay {
    SpotState spots;
    PrefixTable prefixes;
    testing::FakeClock clock;
    std::vector<PostedSpot> posted;
    TrafficDisplay display;
    SpotReceiver receiver{display, [this](const ReceivedSpot& spot) {
                              // The clock reads the minute the line gives, as if it had just arrived.
                              const std::string time = readSpotLine(spot.line).time;
                              clock.local.hour = std::stoi(time.substr(0, 2));
                              clock.local.minute = std::stoi(time.substr(2, 2));
                              posted.push_back(postSpot(spots, prefixes, "W2XYZ", spot.call, spot.frequencyText,
                                                        spot.record, clock.localNow()));
                          }};
};

TEST(SkimmerStream, GivesOneEntryPerCallWithItsCountOfSkimmers) {
    Replay replay;
    // As a cluster sends it: CR LF, in pieces that end anywhere.
    std::string stream;
    for (const char c : clusterFixture("constructed_skimmer_stream.txt"))
        stream += c == '\n' ? "\r\n" : std::string(1, c);
    for (std::size_t at = 0; at < stream.size(); at += 37) replay.receiver.receiveText(stream.substr(at, 37), true);
    ASSERT_EQ(replay.posted.size(), 20u);

    // Each call's last row, and how often a row was new.
    std::map<std::string, PostedSpot> lastRow;
    int newRows = 0;
    for (const PostedSpot& p : replay.posted) {
        EXPECT_EQ(p.band, 0);
        newRows += p.merged ? 0 : 1;
        if (lastRow.contains(p.call)) {
            EXPECT_EQ(p.id, lastRow[p.call].id) << p.record;
        }
        lastRow[p.call] = p;
    }
    EXPECT_EQ(newRows, 3);
    EXPECT_EQ(lastRow["W1ABC"].row,
              (SpotListRow{"W1ABC", "1.822", "", "", "4 skimmers  26 dB  23 WPM  CQ", "", "2213", "KM3T-2-#"}));
    EXPECT_EQ(lastRow["ON7PQ"].row,
              (SpotListRow{"ON7PQ", "1.8166", "", "", "2 skimmers  31 dB  24 WPM  CQ", "", "2214", "DL3DTH-#"}));
    EXPECT_EQ(lastRow["N4XYZ"].row,
              (SpotListRow{"N4XYZ", "1.8347", "", "", "3 skimmers  22 dB  29 WPM  CQ", "", "2215", "K5QQ-#"}));

    // The maps hold the three entries, newest last, nothing hidden.
    std::string onTheMap;
    for (const Spot& spot : replay.spots.store.band(0))
        if (!spot.empty()) onTheMap += spot.call + "/" + std::to_string(spot.skimmers.size()) + " ";
    EXPECT_EQ(onTheMap, "W1ABC/4 ON7PQ/2 N4XYZ/3 ");

    // Twenty minutes after their latest spots the first two leave, the last one stays.
    replay.clock.local.minute = 34;
    replay.clock.local.second = 30;
    EXPECT_EQ(replay.spots.store.expire(replay.clock.localNow()),
              (std::vector<std::uint64_t>{lastRow["ON7PQ"].id, lastRow["W1ABC"].id}));
}

}  // namespace
}  // namespace topband
