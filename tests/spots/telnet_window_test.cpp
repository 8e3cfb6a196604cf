// The spotting window on a DX cluster: a loopback cluster sends recorded traffic in small,
// uneven pieces to the real main window, as a busy node does over a slow link.
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "core/spot_source_mark.h"
#include "tests/spots/telnet_window_fixture.h"

namespace topband::testing {
namespace {

// The cluster's greeting must show before the call is typed, and the call must arrive as "W1XYZ"
// with CR LF from the Return key before any traffic is sent, so the window is known to be
// connected and writing.
TEST_F(TelnetWindowTest, RecordedTrafficInSmallPiecesGivesEverySpotWithItsFrequencyAndCountry) {
    cluster.setGreeting("login: ");
    PacketSpotfrm& window = openOnCluster(cluster.port());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.trafficText().find("login: ") != std::string::npos; }));
    typeAndSend(window, "W1XYZ");
    ASSERT_TRUE(waitUntil([&] { return !cluster.received().empty() && cluster.received()[0] == "W1XYZ\r\n"; }));

    // The cluster echoes the call and greets, as the recorded DXSpider log-in does.
    std::string traffic = "W1XYZ\r\nHello Joe Bloggs, this is MY1CALL-2 in London, England\r\n" +
                          clusterRecording("dxclparser_test_lines.txt") +
                          clusterRecording("pyhamtools_test_lines.txt") + clusterRecording("pydxs_test_lines.txt") +
                          clusterRecording("tlf_test_wwv_lines.txt");
    // This spot of the typed call itself is sent last, after all four recordings.
    traffic += "DX de K1TTT:      1822.0  W1XYZ        CQ TEST                        2205Z\r\n";
    // The piece sizes make the traffic reach the window cut at uneven points, so lines arrive
    // split across several reads.
    cluster.send(traffic, {1, 7, 13, 64, 5, 200, 2});
    // 20 rows in all, W1XYZ's included. On a timeout the message gives the count reached.
    ASSERT_TRUE(waitUntil([&] { return form.txtDX->spotModel().rowCount() == 20; }))
        << form.txtDX->spotModel().rowCount() << " rows";

    // The texts expected in columns 1 and 2 of a spot's row, compared as exact strings.
    struct Expected {
        const char* call;
        const char* megahertz;
        const char* country;
    };
    const Expected spots[] = {
        {"ON7PQ", "1.8165", "Belgium"},          {"OH5Z", "3.78", "Finland"},
        {"3B9FR", "14.025", "Rodriguez Island"}, {"DL7VTX/B", "10368.887", "Fed. Rep. of Germany"},
        {"XE1TNC", "14.0223", "Mexico"},
    };
    // Each call is looked up by its row, not by position, so the order of the recordings does not
    // matter here. A missing call stops the test before its texts are read.
    for (const Expected& spot : spots) {
        const int row = rowOf(spot.call);
        ASSERT_GE(row, 0) << spot.call;
        const SpotListRow& texts = form.txtDX->spotModel().rows().at(row).texts;
        EXPECT_EQ(texts[1], spot.megahertz) << spot.call;
        EXPECT_EQ(texts[2], spot.country) << spot.call;
    }
    // W1XYZ was the last spot sent and stands in row 0, so the newest spot heads the list.
    EXPECT_EQ(form.txtDX->spotModel().index(0, 0).data().toString(), QStringLiteral("W1XYZ"));
    // A spot of the window's own call shows on both labels. The second also names the spotter,
    // K1TTT.
    EXPECT_EQ(form.lblDialog->text(), QStringLiteral("You've been spotted! "));
    EXPECT_TRUE(form.lblDupe->text().startsWith(QStringLiteral("You've been spotted!  de K1TTT:")));
    // "List DX Only" was stored but starts clear: the bulletins and announcements are shown.
    const std::string shown = window.trafficText();
    EXPECT_NE(shown.find("WWV de VE7CC <21>:   SFI=70"), std::string::npos);
    EXPECT_NE(shown.find("To ALL de EA8CEN-9: carnaval de tenerife ea8urt"), std::string::npos);
    // No BEL character from the recordings reaches the shown traffic.
    EXPECT_EQ(shown.find('\a'), std::string::npos);
}

// The stored cluster is read from start-up on, with no spotting window made; the window, once
// shown, closed or hidden, leaves the spots coming.
TEST_F(TelnetWindowTest, AStoredClusterIsReadFromStartUpWhateverTheWindowDoes) {
    // The settings are written before the main window opens, so the connection is made at
    // start-up.
    work.write("PackSpot.txt", telnetSettings(cluster.port()));
    openOn("");
    EXPECT_EQ(form.spottingWindow(), nullptr);
    // Spots are sent only once the cluster has a client, or they would be lost.
    ASSERT_TRUE(waitUntil([&] { return cluster.hasClient(); }));
    cluster.send("DX de K1TTT:      1825.0  N1NEW        CW                             2201Z\r\n");
    ASSERT_TRUE(waitUntil([&] { return rowOf("N1NEW") >= 0; }));
    EXPECT_TRUE(form.txtDX->isVisible()) << "the stored spot area";
    // Opened during the contest: the log is an assisted entry from now on.
    EXPECT_NE(work.read(kSpotSourceMarkFileName).find("\"Telnet\""), std::string::npos);

    // The window opened now joins the connection already up. It shows N1NEW, which came before the
    // window existed.
    form.mnuDXSpotting_Click();
    PacketSpotfrm& window = *form.spottingWindow();
    EXPECT_TRUE(window.listening());
    EXPECT_NE(window.trafficText().find("N1NEW"), std::string::npos);
    // Closing the window must not stop the spots.
    window.close();
    cluster.send("DX de W3LPL:      1831.5  VE3XYZ       CW                             2202Z\r\n");
    ASSERT_TRUE(waitUntil([&] { return rowOf("VE3XYZ") >= 0; }));
    form.mnuDXSpotting_Click();
    // Reopened and then hidden, the window still leaves the spots coming.
    window.hide();
    cluster.send("DX de W3LPL:      1832.5  K1ABC        CW                             2203Z\r\n");
    ASSERT_TRUE(waitUntil([&] { return rowOf("K1ABC") >= 0; }));
    // One connection for the whole test: opening, closing or hiding the window never reconnected.
    EXPECT_EQ(cluster.connections(), 1);
}

// A port with no listener makes the connect fail. The test waits until the window stops listening,
// then looks for the error, the closed-port line and at least one beep.
TEST_F(TelnetWindowTest, ARefusedConnectionShowsItsErrorAndClosesThePort) {
    PacketSpotfrm& window = openOnCluster(freeLoopbackPort());
    ASSERT_TRUE(waitUntil([&] { return !window.listening(); }));
    EXPECT_NE(window.trafficText().find("ERROR: Connection is forcefully rejected."), std::string::npos);
    EXPECT_NE(window.trafficText().find("** Port Closed **"), std::string::npos);
    EXPECT_GE(fx.ui.beeps, 1);
}

// With the cluster not listening, the connection cannot come up, so the typed command gets the
// message at once, with no wait.
TEST_F(TelnetWindowTest, TextTypedBeforeTheConnectionIsUpIsRefusedWithAMessage) {
    cluster.stopListening();
    const int port = cluster.port();
    PacketSpotfrm& window = openOnCluster(port);
    window.show();
    typeAndSend(window, "SH/DX");
    EXPECT_NE(window.trafficText().find("**  Connection not yet established.  Please wait a moment and try again."),
              std::string::npos);
}

// resetClient drops the connection from the cluster's side. The main window's label says so, while
// the window keeps listening.
TEST_F(TelnetWindowTest, ALostConnectionIsSaidOnTheMainWindowAndTheSourceStaysOpen) {
    PacketSpotfrm& window = openOnCluster(cluster.port());
    ASSERT_TRUE(waitUntil([&] { return cluster.hasClient(); }));
    cluster.resetClient();
    ASSERT_TRUE(waitUntil([&] { return form.lblDialog->text().contains(QStringLiteral("lost")); }))
        << stdText(form.lblDialog->text());
    EXPECT_TRUE(window.listening());
    EXPECT_NE(window.trafficText().find("lost"), std::string::npos);
}

}  // namespace
}  // namespace topband::testing
