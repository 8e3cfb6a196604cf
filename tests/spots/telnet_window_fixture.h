#pragma once
// The real main window with its spotting window on a loopback cluster: the stored settings name
// the cluster, so that opening the spotting window connects at once.
#include <QTest>
#include <QTreeWidget>
#include <string>

#include "spots/packet_spot_window.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/spots/cluster_server.h"

namespace topband::testing {

// PackSpot.txt for the cluster at 127.0.0.1:`port`, the spots shown in the list.
inline std::string telnetSettings(int port) {
    return "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n#TRUE#\r\n\"03\"\r\n\"" +
           std::to_string(port) + "\"\r\n\"127.0.0.1\"\r\n";
}

class TelnetWindowTest : public MainWindowTest {
protected:
    PacketSpotfrm& openOnCluster(int port) {
        work.write("PackSpot.txt", telnetSettings(port));
        openOn("");
        form.mnuDXSpotting_Click();
        return *form.spottingWindow();
    }
    void typeAndSend(PacketSpotfrm& window, const char* text) {
        QTest::keyClicks(&window.txtSent, QString::fromLatin1(text));
        QTest::keyClick(&window.txtSent, Qt::Key_Return);
    }
    // The row of the spot list whose call is `call`; -1 when none.
    int rowOf(const char* call) const {
        for (int row = 0; row < form.txtDX->spotModel().rowCount(); ++row)
            if (form.txtDX->spotModel().index(row, 0).data().toString() == QString::fromLatin1(call)) return row;
        return -1;
    }

    ClusterServer cluster;
};

}  // namespace topband::testing
