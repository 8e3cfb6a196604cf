// The spot session with no window at all: a loopback cluster, a TNC on a pty and a fake packet
// engine opened, read, lost, reconnected, written to and closed, everything it says recorded
// from its events.
#include "spots/spot_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fakes/fake_packet_engine.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/spots/cluster_server.h"
#include "tests/spots/fake_tnc.h"

namespace topband {
namespace {

using namespace std::chrono_literals;
using testing::ClusterServer;
using testing::waitUntil;
using ::testing::HasSubstr;

// Two spot lines with distinct calls, N1NEW and VE3XYZ, so the recorded calls show which spot
// arrived and in what order; sending kSpot1 a second time must not add a call.
const std::string kSpot1 = "DX de K1TTT:      1825.0  N1NEW        CW                             2201Z";
const std::string kSpot2 = "DX de W3LPL:      1831.5  VE3XYZ       CW                             2202Z";

// A single 20 ms reconnect delay keeps the lost-and-reconnected test short; answerQuiet of 300 ms
// is the silence that ends a typed command's answer, which the last test outlasts by waiting 500
// ms.
SpotSessionOptions quickOptions() {
    SpotSessionOptions options;
    options.telnet.reconnectDelays = {std::chrono::milliseconds(20)};
    options.answerQuiet = 300ms;
    return options;
}

class SpotSessionTest : public ::testing::Test {
protected:
    // Events are set in the constructor, before any test opens a source, so nothing raised during
    // open is missed; every event lands in a vector or counter that tests assert on instead of a
    // window.
    SpotSessionTest() {
        SpotSessionEvents events;
        events.spotReceived = [this](const ReceivedSpot& spot) { calls.push_back(spot.call); };
        events.sourceOpened = [this](const std::string& source) { opened.push_back(source); };
        events.sourceFailed = [this](const SourceFailure& failure) { failures.push_back(failure); };
        events.connectionLost = [this](const std::string& message) { lost.push_back(message); };
        events.connectionRestored = [this] { ++restored; };
        events.stationChanged = [this](const std::string& call) { stations.push_back(call); };
        events.notice = [this](const std::string& title, const std::string&) { notices.push_back(title); };
        session.setEvents(std::move(events));
    }

    static SpotSettings cluster(int port) {
        SpotSettings s;
        s.SpotSource = "Telnet";
        s.telnetHost = "127.0.0.1";
        s.telnetPort = std::to_string(port);
        return s;
    }
    // open returns before the connection exists, so this waits for both the server's client and
    // the sourceOpened event; without it a send from the server could go nowhere.
    void openOnCluster() {
        session.open(cluster(server.port()), station);
        ASSERT_TRUE(waitUntil([&] { return server.hasClient() && !opened.empty(); }));
    }

    // The packet engine factory captures this same script, so the test sets reachable and arriving
    // and reads startedAs, sent and closes on the engine the session itself creates; engine,
    // settings and spots are declared before session because members initialise in declaration
    // order.
    std::shared_ptr<testing::EngineScript> engine = std::make_shared<testing::EngineScript>();
    testing::FakeSettingsStore settings;
    SpotState spots;
    SpotSession session{
        {[] { return makeTermiosSerialPort(); }, [] { return makeQtTcpSocket(); },
         [script = engine](const SettingsStore&) { return std::make_unique<testing::FakePacketEngine>(script); }},
        settings,
        spots,
        quickOptions()};
    SpotStation station{"W1XYZ", "Topband"};
    ClusterServer server;
    std::vector<std::string> calls, opened, lost, stations, notices;
    std::vector<SourceFailure> failures;
    int restored = 0;
};

TEST_F(SpotSessionTest, AClusterIsReadLostReconnectedWrittenToAndClosed) {
    openOnCluster();
    EXPECT_EQ(opened, std::vector<std::string>{"Telnet"});
    EXPECT_TRUE(session.listening());
    server.send(kSpot1 + "\r\n");
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0], "N1NEW");

    // The server drops the client; the session reports the loss with a reconnect message and dials
    // again, which the server counts as its second connection.
    server.resetClient();
    ASSERT_TRUE(waitUntil([&] { return !lost.empty(); }));
    EXPECT_THAT(lost[0], HasSubstr("Reconnecting in"));
    ASSERT_TRUE(waitUntil([&] { return server.connections() == 2 && server.hasClient(); }));
    // A bare connection is not yet a cluster that answers.
    testing::runEventsFor(100ms);
    // The new connection alone raises no connectionRestored; only the first data on it, kSpot2,
    // makes restored 1.
    EXPECT_EQ(restored, 0);
    server.send(kSpot2 + "\r\n");
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(opened.size(), 1u) << "a reconnection is no new source";

    session.send("SH/DX");
    ASSERT_TRUE(waitUntil([&] { return server.received()[1] == "SH/DX\r\n"; }));

    session.close();
    EXPECT_FALSE(session.listening());
    EXPECT_FALSE(session.polling());
    EXPECT_TRUE(session.traffic().text().ends_with("** Port Closed **"));
    EXPECT_TRUE(failures.empty());
    testing::runEventsFor(100ms);
    // A further 100 ms with the count still 2 shows that close also stops any reconnection.
    EXPECT_EQ(server.connections(), 2) << "closed, and still connecting";
}

TEST_F(SpotSessionTest, ARefusedClusterFailsOnceWhileOpening) {
    // Nothing listens on a free loopback port, so the connection is refused; the failure has
    // opening set and an empty title, which means no message box.
    session.open(cluster(testing::freeLoopbackPort()), station);
    ASSERT_TRUE(waitUntil([&] { return !failures.empty(); }));
    EXPECT_TRUE(failures[0].opening);
    EXPECT_TRUE(failures[0].title.empty()) << "no message box";
    EXPECT_THAT(failures[0].text, HasSubstr("ERROR: Connection is forcefully rejected."));
    EXPECT_FALSE(session.listening());
    EXPECT_TRUE(opened.empty());
}

// A TNC that ends its lines with CR alone gives every spot, and what is typed reaches it.
TEST_F(SpotSessionTest, ATncIsReadAndWrittenToUntilItVanishes) {
    testing::FakeTnc tnc;
    // The fake TNC's device path is stored under ComPort2, the key CommPortNumber 2 selects;
    // hexText "1B" is the byte sendCommandModeCharacter writes.
    settings.values["ComPort2"] = tnc.device();
    SpotSettings s;
    s.SpotSource = "TNC";
    s.CommPortNumber = 2;
    s.hexText = "1B";
    session.open(s, station);
    ASSERT_TRUE(session.listening());
    EXPECT_EQ(opened, std::vector<std::string>{"TNC"});
    tnc.send(kSpot1 + "\r" + kSpot2 + "\r");
    // poll reads what the TNC wrote synchronously, so the calls are checked right after it with no
    // event loop.
    session.poll();
    EXPECT_EQ(calls, (std::vector<std::string>{"N1NEW", "VE3XYZ"}));

    session.send("CONNECT W1AW");
    // To the TNC a command ends with a lone CR, unlike the CR LF the cluster receives.
    EXPECT_EQ(tnc.received(), "CONNECT W1AW\r");
    EXPECT_TRUE(session.sendCommandModeCharacter());
    EXPECT_EQ(tnc.received(), "\x1B");

    // After the device vanishes, the next poll reports a failure with opening false, listening
    // stops and the command-mode character can no longer be sent.
    tnc.vanish();
    session.poll();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].opening);
    EXPECT_THAT(failures[0].text, HasSubstr("The TNC serial port was lost: "));
    EXPECT_FALSE(session.listening());
    EXPECT_FALSE(session.sendCommandModeCharacter());
}

TEST_F(SpotSessionTest, ThePacketEngineTakesCommandsAndReportsTheStation) {
    SpotSettings s;
    s.SpotSource = "AGW Packet Engine";
    session.open(s, station);
    EXPECT_EQ(engine->startedAs, "W1XYZ");
    EXPECT_EQ(opened, std::vector<std::string>{"AGW Packet Engine"});
    session.send(":c k1ttt");
    // The typed call is upper-cased and goes out as a 'c' frame followed by a 'P' frame.
    EXPECT_EQ(engine->sent, (std::vector<testing::SentFrame>{{"K1TTT", "", 'c'}, {"K1TTT", "", 'P'}}));
    session.send(":C");
    EXPECT_EQ(notices, std::vector<std::string>{"Call sign Required"});

    AgwFrame link;
    link.kind = 'c';
    link.callFrom = "K1TTT";
    link.data = "*** CONNECTED With Station K1TTT\r";
    // Queued frames are delivered on poll in order, so the link frame makes K1TTT the connected
    // station before its data frame is read.
    engine->arriving.push_back(link);
    AgwFrame data;
    data.kind = 'D';
    data.callFrom = "K1TTT";
    data.data = kSpot1 + "\r";
    engine->arriving.push_back(data);
    session.poll();
    EXPECT_EQ(stations, std::vector<std::string>{"K1TTT"});
    EXPECT_EQ(session.connectedCall(), "K1TTT");
    EXPECT_EQ(calls, std::vector<std::string>{"N1NEW"});

    engine->sent.clear();
    session.close();
    // close disconnects the connected station with a 'd' frame, reports an empty station and
    // closes the engine once.
    EXPECT_EQ(engine->sent, (std::vector<testing::SentFrame>{{"K1TTT", "", 'd'}}));
    EXPECT_EQ(stations.back(), "");
    EXPECT_EQ(engine->closes, 1);
}

TEST_F(SpotSessionTest, AnUnreachableEngineOrAMissingCallFailsWithAMessageBox) {
    SpotSettings s;
    s.SpotSource = "AGW Packet Engine";
    // With an empty call the open fails with a titled message; the second open, with the engine
    // unreachable, fails while opening.
    session.open(s, {"", "Topband"});
    engine->reachable = false;
    session.open(s, station);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].title, "Call Sign Required!");
    EXPECT_EQ(failures[1].title, "Unable to connect to the AGW Packet Engine.");
    EXPECT_TRUE(failures[1].opening);
    EXPECT_FALSE(session.listening());
    EXPECT_FALSE(session.polling());
}

// The answer to a typed command lists spots already shown; it is shown whole, and the prompt
// after it too, but no spot is handed on twice.
TEST_F(SpotSessionTest, TheAnswerToATypedLineIsShownWholeUntilTheNodeFallsQuiet) {
    openOnCluster();
    server.send(kSpot1 + "\r\n" + kSpot2 + "\r\nW1XYZ de GB7DXC >\r\n");
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    // The node repeats both spots in answer; the expected text begins with the end of the prompt
    // line, so ends_with checks the prompt and both repeats are shown.
    session.send("SH/DX 2");
    server.send(kSpot1 + "\r\n" + kSpot2 + "\r\n");
    const std::string answer = "GB7DXC >\r\n" + kSpot1 + "\r\n" + kSpot2 + "\r\n";
    ASSERT_TRUE(waitUntil([&] { return session.traffic().text().ends_with(answer); }));
    // Quiet: the answer is over, and a repeat is hidden again.
    testing::runEventsFor(500ms);
    server.send(kSpot1 + "\r\n");
    testing::runEventsFor(100ms);
    EXPECT_TRUE(session.traffic().text().ends_with(answer));
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace topband
