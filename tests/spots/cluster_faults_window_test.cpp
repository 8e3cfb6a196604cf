// A DX cluster that misbehaves, over a real loopback connection into the real main window: it
// drops the connection in the middle of a line, floods, sends endless or binary lines, or
// trickles. Each time the spotting window says what happened, what it holds stays within its
// limits, and the operator goes on typing and logging on the main window.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "spots/spot_list.h"
#include "spots/spot_store.h"
#include "spots/traffic_display.h"
#include "tests/mainwin/operator_entry.h"
#include "tests/spots/telnet_window_fixture.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/fixed_point.h"

namespace topband::testing {
namespace {

using namespace std::chrono_literals;

// The event loop never went longer than this without running: the window answered.
constexpr auto kAnswered = 2s;

// A 160 m spot line as a cluster sends it, with its line end.
std::string spotLine(const std::string& call, int n = 0) {
    char line[128];
    std::snprintf(line, sizeof line, "DX de W3LPL:      %s  %-12s CW 20 dB 25 WPM CQ             %02d%02dZ\r\n",
                  testing::fixedPoint(1801.0 + n % 190, 1, 6).c_str(), call.c_str(), (n / 60) % 24, n % 60);
    return line;
}

// The call of spot n of a flood: all different.
std::string floodCall(int n) {
    return "K" + std::to_string(n % 10) +
           std::string{char('A' + n / 676 % 26), char('A' + n / 26 % 26), char('A' + n % 26)};
}

class ClusterFaultTest : public TelnetWindowTest {
protected:
    PacketSpotfrm& connected() {
        PacketSpotfrm& window = openOnCluster(cluster.port());
        EXPECT_TRUE(waitUntil([&] { return cluster.hasClient(); }));
        runEventsFor(50ms);  // the window's side of the connection is up too
        EXPECT_TRUE(backToCallField(form));
        return window;
    }
    // What the operator sees in the traffic display.
    static std::string shownTraffic(const PacketSpotfrm& window) {
        return window.txtUnProcessed.toPlainText().toStdString();
    }
    bool alarmed() const { return form.lblDialog->styleSheet().contains(QStringLiteral("#FF0000")); }
};

// The connection ends after half a spot line, by a close or by a reset. The loss is said on the
// main window and in the traffic with the half line as it came; the half line never becomes a
// spot, nor joins the first line of the next connection.
class LostMidLineTest : public ClusterFaultTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LostMidLineTest, IsSaidAndTheNextConnectionStartsOnAFreshLine) {
    const bool reset = GetParam();
    PacketSpotfrm& window = connected();
    const std::string half = "DX de K1TTT:      1822.0  W1";
    cluster.send(half);
    ASSERT_TRUE(waitUntil([&] { return shownTraffic(window).ends_with(half); }));

    reset ? cluster.resetClient() : cluster.closeClient();
    ASSERT_TRUE(waitUntil(
        [&] { return form.lblDialog->text() == QStringLiteral("DX cluster connection lost: reconnecting."); }));
    EXPECT_TRUE(alarmed());
    EXPECT_GE(fx.ui.beeps, 1);
    EXPECT_NE(window.trafficText().find(
                  half + "\r\n** Cluster connection lost: the cluster closed the connection. Reconnecting in 5 s. **"),
              std::string::npos)
        << window.trafficText();
    EXPECT_TRUE(window.listening());

    // The operator logs on while the window waits to reconnect.
    typeKeys("K1ABC");
    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(commitContact(form, state));

    // Connected again, the node has yet to speak: the spots have not come back yet.
    ASSERT_TRUE(waitUntil([&] { return cluster.connections() == 2 && cluster.hasClient(); }, 10s));
    runEventsFor(100ms);
    EXPECT_NE(form.lblDialog->text(), QStringLiteral("DX cluster connection restored."));
    cluster.send(spotLine("VE3XYZ"));
    ASSERT_TRUE(waitUntil([&] { return rowOf("VE3XYZ") >= 0; }));
    EXPECT_EQ(form.lblDialog->text(), QStringLiteral("DX cluster connection restored."));
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), 1) << stdText(form.txtDX->spotModel().index(0, 0).data().toString());
    EXPECT_EQ(form.txtDX->spotModel().index(0, 1).data().toString(), QStringLiteral("1.801"));

    ASSERT_TRUE(backToCallField(form));
    typeKeys("N2XYZ");
    EXPECT_TRUE(commitContact(form, state));
    EXPECT_NE(work.read("Log.txt").find("N2XYZ"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CloseAndReset, LostMidLineTest, ::testing::Bool());

// Traffic that no cluster should send, followed by an ordinary spot. The display, the line still
// arriving and the spot list stay within their limits all along, the window never stops
// answering, and the ordinary spot after it is read as usual.
struct TrafficCase {
    const char* what;
    std::string traffic;
    int rowsBefore;  // the spot rows the traffic gives
};
void PrintTo(const TrafficCase& c, std::ostream* out) { *out << c.what; }

std::string endlessLine() { return "DX de K1TTT:      1822.0  W1AAA        " + std::string(1 << 20, 'X'); }

std::string binaryLines() {
    using namespace std::string_literals;
    return "\0\0\0\xFF\xFE\xFD\r\n"s                                                        // NUL and bytes no text has
           "\x1B[2J\x1B[1;31mWWV de VE7CC <21>: SFI=70\x1B[0m\r\n"                          // terminal escapes
           "To ALL de G4ABC: \xC3\x28 \xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 \xE2\x82\r\n"  // invalid UTF-8
           "DX de K1TTT:      1823.0  \xFF\xFE\x80        CW\r\n"  // a spot of an unreadable call
           "DX de K1TTT:      1824.0  W1\0BB\x1B        CW\r\n"s;  // a spot with NUL and ESC in its call
}

std::string burst() {
    std::string lines;
    for (int n = 0; n < 10'000; ++n) lines += spotLine(floodCall(n), n);
    return lines;
}

class HostileTrafficTest : public ClusterFaultTest, public ::testing::WithParamInterface<TrafficCase> {};

TEST_P(HostileTrafficTest, StaysBoundedAnsweringAndReadable) {
    const TrafficCase& c = GetParam();
    PacketSpotfrm& window = connected();
    const EventLoopWatch loop;
    cluster.send(c.traffic + "\r\n" + spotLine("N1END"));

    std::size_t longestTraffic = 0;
    std::size_t longestShown = 0;
    bool typed = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            longestTraffic = std::max(longestTraffic, window.trafficText().size());
            longestShown = std::max(longestShown, shownTraffic(window).size());
            // The operator types while the traffic still arrives.
            if (!typed && form.txtDX->spotModel().rowCount() > 0) {
                typeKeys("K1ABC");
                typed = true;
            }
            return rowOf("N1END") == 0;
        },
        30s));
    EXPECT_LT(loop.longestGap(), kAnswered);
    EXPECT_LE(longestTraffic, kTrafficMaxLength + kMaxLineLength);
    EXPECT_LE(longestShown, kTrafficMaxLength + kMaxLineLength);
    EXPECT_LE(window.trafficText().size(), kTrafficMaxLength);
    EXPECT_EQ(form.txtDX->spotModel().rowCount(), std::min(c.rowsBefore + 1, kSpotListMaxRows));
    EXPECT_EQ(state.spots.store.band(0).back().call, "N1END");
    EXPECT_TRUE(window.trafficText().ends_with(spotLine("N1END")));
    // Whatever came, the display holds no control character but its line ends.
    const std::string shown = window.trafficText();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20 && ch != '\r' && ch != '\n'; }),
              0);
    EXPECT_TRUE(window.listening());
    EXPECT_FALSE(alarmed());
    EXPECT_EQ(cluster.connections(), 1);

    EXPECT_EQ(form.txtCall->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(commitContact(form, state));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTrafficTest,
                         ::testing::Values(TrafficCase{"a 1 MB line without a line end", endlessLine(), 1},
                                           TrafficCase{"binary bytes", binaryLines(), 2},
                                           TrafficCase{"10 000 lines in one burst", burst(), 10'000}));

// One byte a second: each shows at once as the line still arriving, the connection is kept, and
// the complete line is one spot shown once.
TEST_F(ClusterFaultTest, ATrickleShowsTheHalfLineAsItComes) {
    PacketSpotfrm& window = connected();
    const std::string spot = spotLine("W1XYZ");
    const std::string call = "K1ABC";
    for (std::size_t at = 0; at < 4; ++at) {
        const auto sent = std::chrono::steady_clock::now();
        cluster.send(spot.substr(at, 1));
        EXPECT_TRUE(waitUntil([&] { return shownTraffic(window).ends_with(spot.substr(0, at + 1)); }, 900ms))
            << "byte " << at << ": " << shownTraffic(window);
        typeKeys(call.substr(at, 1).c_str());
        EXPECT_EQ(stdText(form.txtCall->text()), call.substr(0, at + 1));
        runEventsFor(
            std::chrono::duration_cast<std::chrono::milliseconds>(sent + 1s - std::chrono::steady_clock::now()));
    }
    cluster.send(spot.substr(4));
    ASSERT_TRUE(waitUntil([&] { return rowOf("W1XYZ") == 0; }));
    ASSERT_TRUE(waitUntil([&] { return shownTraffic(window).find("W1XYZ") != std::string::npos; }));
    const std::string shown = shownTraffic(window);
    EXPECT_EQ(shown.find("DX de W3LPL"), shown.rfind("DX de W3LPL")) << shown;
    EXPECT_EQ(cluster.connections(), 1);
    EXPECT_TRUE(window.listening());

    typeKeys("C");
    EXPECT_TRUE(commitContact(form, state));
}

}  // namespace
}  // namespace topband::testing
