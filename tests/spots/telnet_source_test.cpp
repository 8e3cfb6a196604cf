// The cluster connection against a loopback cluster: traffic in any chunking, the log-in at the
// prompt, and a connection that closes, resets or falls silent noticed and opened again.
#include "spots/telnet_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/spots/cluster_server.h"

namespace topband {
namespace {

using namespace std::chrono_literals;
using testing::ClusterServer;
using testing::waitUntil;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A minute scaled down to 600 ms.
TelnetTimings quickTimings() {
    TelnetTimings t;
    t.idleLineEnd = 150ms;
    t.silenceLimit = 150ms;
    t.connectLimit = 2s;
    t.reconnectDelays = {20ms, 80ms, 160ms, 240ms};
    t.triesWindow = 600ms;
    t.maxTriesPerWindow = 3;
    return t;
}

class TelnetSourceTest : public ::testing::Test {
protected:
    TelnetSourceTest() : source(makeQtTcpSocket(), quickTimings()) {
        source.onData = [this](std::string_view bytes) { arrived.append(bytes); };
        source.onError = [this](int code) { errors.push_back(code); };
        source.onLost = [this](const std::string& message) {
            lost.push_back(message);
            lostTimes.push_back(std::chrono::steady_clock::now());
        };
        source.onReconnected = [this] { ++reconnections; };
    }

    void connect() {
        source.open("127.0.0.1", cluster.port());
        ASSERT_TRUE(waitUntil([&] { return source.isConnected() && cluster.hasClient(); }));
    }

    ClusterServer cluster;
    TelnetSource source;
    std::string arrived;
    std::vector<int> errors;
    std::vector<std::string> lost;
    std::vector<std::chrono::steady_clock::time_point> lostTimes;
    int reconnections = 0;
};

// Recorded traffic cut at every size from one byte to all at once arrives whole and in order.
TEST_F(TelnetSourceTest, RecordedTrafficArrivesIntactInAnyChunking) {
    const std::string traffic = testing::clusterRecording("banner_dxspider_2018.txt") +
                                testing::clusterRecording("tlf_test_wwv_lines.txt") +
                                testing::clusterRecording("dxclparser_test_lines.txt");
    connect();
    for (const std::vector<std::size_t>& pieces : std::vector<std::vector<std::size_t>>{{1}, {7, 64, 3}, {500}, {}}) {
        SCOPED_TRACE(pieces.empty() ? std::string("all at once") : "pieces from " + std::to_string(pieces[0]));
        arrived.clear();
        cluster.send(traffic, pieces);
        EXPECT_TRUE(waitUntil([&] { return arrived.size() >= traffic.size(); }));
        EXPECT_EQ(arrived, traffic);
    }
    EXPECT_TRUE(lost.empty());
}

TEST_F(TelnetSourceTest, LogsInAtThePromptOnTheFirstConnectionWhenAsked) {
    source.setLoginCall("N0CALL", true);
    cluster.setGreeting("Hello\r\nlogin: ");
    connect();
    ASSERT_TRUE(waitUntil([&] { return !cluster.received()[0].empty(); }));
    cluster.send("Please enter your call: ");  // a second prompt on the same connection
    testing::runEventsFor(50ms);
    EXPECT_EQ(cluster.received()[0], "N0CALL\r\n");
}

TEST_F(TelnetSourceTest, SendsNothingUntilConnected) {
    EXPECT_FALSE(source.send("SH/DX\r\n"));
    connect();
    EXPECT_TRUE(source.send("SH/DX\r\n"));
    EXPECT_TRUE(waitUntil([&] { return cluster.received()[0] == "SH/DX\r\n"; }));
}

// A close and a reset are both noticed; the source connects again and logs in at the prompt,
// on the reconnection only (the operator logged in on the first connection by hand).
class LostConnectionTest : public TelnetSourceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostConnectionTest, IsReportedAndOpenedAgainWithTheLogIn) {
    const bool reset = GetParam();
    source.setLoginCall("N0CALL", false);
    cluster.setGreeting("login: ");
    connect();
    testing::runEventsFor(30ms);
    EXPECT_EQ(cluster.received()[0], "") << "logged in on the first connection";

    reset ? cluster.resetClient() : cluster.closeClient();
    ASSERT_TRUE(waitUntil([&] { return !lost.empty(); }));
    EXPECT_THAT(lost[0], StartsWith("Cluster connection lost: "));
    EXPECT_THAT(lost[0], HasSubstr("Reconnecting in 1 s."));
    EXPECT_FALSE(source.isConnected());

    ASSERT_TRUE(waitUntil([&] { return reconnections == 1 && cluster.connections() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return cluster.received()[1] == "N0CALL\r\n"; }));
    cluster.send("\r\nlogin: ");
    testing::runEventsFor(50ms);
    EXPECT_EQ(cluster.received()[1], "N0CALL\r\n") << "logged in twice on one connection";
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(lost.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(CloseAndReset, LostConnectionTest, ::testing::Bool());

TEST_F(TelnetSourceTest, NeverTriesMoreThanThreeTimesAMinute) {
    connect();
    cluster.setHangUpAtOnce(true);  // every reconnection is accepted and dropped at once
    cluster.closeClient();
    testing::runEventsFor(1500ms);
    const auto& times = cluster.connectionTimes();
    ASSERT_GE(times.size(), 5u) << "the source stopped trying";
    // Connection 0 was the first; the retries are 1..n. Any four retries span a whole window.
    for (std::size_t i = 1; i + 3 < times.size(); ++i)
        EXPECT_GE(times[i + 3] - times[i], quickTimings().triesWindow - 20ms) << "retries " << i << " to " << i + 3;
    source.close();
    const int tries = cluster.connections();
    testing::runEventsFor(300ms);
    EXPECT_EQ(cluster.connections(), tries) << "closed, and still trying";
}

TEST_F(TelnetSourceTest, RetriesBackOffWhileTheClusterRefuses) {
    connect();
    cluster.stopListening();
    cluster.closeClient();
    ASSERT_TRUE(waitUntil([&] { return lost.size() >= 4; }, 2s));
    EXPECT_THAT(lost[0], HasSubstr("the cluster closed the connection."));
    EXPECT_THAT(lost[1], HasSubstr("ERROR: Connection is forcefully rejected."));
    // The waits grow: 20, 80, 160 ms.
    EXPECT_GE(lostTimes[2] - lostTimes[1], 75ms);
    EXPECT_GE(lostTimes[3] - lostTimes[2], 155ms);
    EXPECT_EQ(reconnections, 0);
}

TEST_F(TelnetSourceTest, ASilentClusterGetsALineEndAndIsThenDeclaredLost) {
    connect();
    ASSERT_TRUE(waitUntil([&] { return cluster.received()[0] == "\r\n"; }, 1s));
    EXPECT_TRUE(lost.empty()) << "lost before the line end had its chance";
    ASSERT_TRUE(waitUntil([&] { return !lost.empty(); }, 1s));
    EXPECT_THAT(lost[0], HasSubstr("no data for 1 s."));
}

TEST_F(TelnetSourceTest, AClusterThatAnswersTheLineEndStaysConnected) {
    connect();
    for (std::size_t lineEnds = 1; lineEnds <= 4; ++lineEnds) {
        ASSERT_TRUE(waitUntil([&] { return cluster.received()[0].size() == 2 * lineEnds; }, 1s));
        cluster.send("N0CALL de GB7DXC >\r\n");
    }
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(cluster.connections(), 1);
}

// The first connection's failure is the operator's to mend: reported once, never retried.
TEST_F(TelnetSourceTest, ARefusedFirstConnectionIsAnErrorAndNotRetried) {
    source.open("127.0.0.1", testing::freeLoopbackPort());
    ASSERT_TRUE(waitUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int>{kSocketRefused});
    testing::runEventsFor(200ms);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(source.state(), kSocketClosed);
}

}  // namespace
}  // namespace topband
