// A cluster flooding the program: 1000 spots a second over loopback for ten seconds, into the
// real main window with the band-map strip on, while an operator types calls at 40 ms a key.
// Reports the longest stall of the event loop, the time each typed key took, the spots stored
// and the memory before, during and after. Figures only: nothing here passes or fails.
//
// With --screen-reader it runs as a screen reader's user runs the program, under
// tests/support/with_accessibility_bus.sh (Qt's AT-SPI bridge on): the spot list shown instead
// of the strip, a row of it clicked once the first spots are in, and 60 seconds of flood
// (60,000 spots), reporting the accessible objects alive besides the memory.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/event_loop_probe.h"
#include "bench/flooding_cluster.h"
#include "mainwin/main_window.h"
#include "mainwin/spot_list_view.h"
#include "mainwin/station_window.h"
#include "spots/packet_spot_window.h"
#include "bench/event_loop_probe.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/live_accessibles.h"
#include "tests/support/modal.h"
#include "tests/support/temp_folder.h"
#include "window/qt_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::TempFolder;

constexpr int kSpotsPerSecond = 1000;
constexpr int kSeconds = 10, kScreenReaderSeconds = 60;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

struct Figures {
    std::vector<double> stallsMs;
    std::vector<double> keysMs;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

int run(int argc, char** argv) {
    const bool screenReader = argc > 1 && std::string(argv[1]) == "--screen-reader";
    // `--rig HOST:PORT`: rig control on, polling that rigctld (running, stopped or gone) throughout.
    const std::string rig = argc > 2 && std::string(argv[1]) == "--rig" ? argv[2] : "";
    if (!screenReader) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TempFolder work;
    FakeServices fx;
    fx.screen.setPixels(1920, 1080);
    if (!rig.empty()) {
        fx.settings.setValue("RigControl", "1");
        fx.settings.setValue("RigctldAddress", rig);
    }
    const int seconds = screenReader ? kScreenReaderSeconds : kSeconds;
    bench::FloodingCluster cluster(kSpotsPerSecond, std::chrono::seconds(seconds));
    work.write("arrlpre2.txt", readFile(std::string(TOPBAND_DATA_DIR) + "/arrlpre2.txt"));
    work.write("160pref.txt",
               "\"W1XYZ\"\r\n\"EMA\"\r\n5\r\n\"USA\"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n");
    work.write("Log.txt", "");
    work.write(
        "PackSpot.txt",
        "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n\"" +
            std::to_string(cluster.port()) + "\"\r\n\"127.0.0.1\"\r\n");
    AppState state;
    state.folders = {work.path(), work.path(), work.path()};
    Form1 form(state, fx.services, fx.keying);
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    testing::whenModalOpens([](QWidget& modal) { dynamic_cast<frmStationID&>(modal).accept(); });
    if (!form.Form_Load()) return 1;
    form.show();
    if (screenReader && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) {
        std::printf("Qt's accessibility bridge did not come up: run under with_accessibility_bus.sh\n");
        return 1;
    }
    long memoryBefore = residentKilobytes();
    form.mnuDXSpotting_Click();  // the stored cluster was opened at start-up
    form.spottingWindow()->cmdDone_Click();
    if (screenReader) form.PacketResize({false, true});
    int accessiblesBefore = 0;
    if (screenReader) {
        // A row clicked once the first spots are in; the figures start from there.
        QTimer::singleShot(1000, [&] {
            SpotListView& list = *form.txtDX;
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(list.spotModel().index(2, 0)).center());
            memoryBefore = residentKilobytes();
            accessiblesBefore = testing::liveAccessibleInterfaces();
        });
    }

    Figures figures;
    const bench::EventLoopProbe clock(figures.stallsMs);
    const std::string typed = "K1ABC";
    std::size_t key = 0;
    QTimer typist;
    typist.setInterval(40);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QElapsedTimer keyTime;
        keyTime.start();
        if (key == typed.size())
            QTest::keyClick(form.txtCall, Qt::Key_Escape);
        else
            QTest::keyClick(form.txtCall, typed[key]);
        key = (key + 1) % (typed.size() + 1);
        figures.keysMs.push_back(static_cast<double>(keyTime.nsecsElapsed()) / 1e6);
    });
    typist.start();
    long memoryMid = 0;
    QTimer::singleShot(seconds * 500, [&] { memoryMid = residentKilobytes(); });
    QTimer::singleShot((seconds + 2) * 1000, &app, &QApplication::quit);
    app.exec();

    int stored = 0;
    for (int band = 0; band <= kOutOfBand; ++band)
        for (const Spot& spot : state.spots.store.band(band)) stored += spot.empty() ? 0 : 1;
    std::printf("spots sent %d, list rows %d, store slots filled %d\n", cluster.sent(),
                form.txtDX->spotModel().rowCount(), stored);
    std::printf("event-loop gaps (1 ms probe): median %.2f ms, p99 %.2f ms, max %.2f ms, over 20 ms: %ld\n",
                percentile(figures.stallsMs, 0.5), percentile(figures.stallsMs, 0.99),
                percentile(figures.stallsMs, 1.0),
                static_cast<long>(std::count_if(figures.stallsMs.begin(), figures.stallsMs.end(),
                                                [](double ms) { return ms > 20; })));
    std::printf("typed keys (%zu): median %.3f ms, p99 %.3f ms, max %.3f ms\n", figures.keysMs.size(),
                percentile(figures.keysMs, 0.5), percentile(figures.keysMs, 0.99), percentile(figures.keysMs, 1.0));
    std::printf("resident memory: before %ld kB, halfway %ld kB, after %ld kB\n", memoryBefore, memoryMid,
                residentKilobytes());
    std::printf("traffic display %zu characters\n", form.spottingWindow()->trafficText().size());
    if (!rig.empty())
        std::printf("rig at %s: %s, last message \"%s\"\n", rig.c_str(),
                    form.rig().answering() ? "answering" : "not answering", qPrintable(form.lblDialog->text()));
    if (screenReader)
        std::printf("accessible objects alive: after the click %d, after the flood %d\n", accessiblesBefore,
                    testing::liveAccessibleInterfaces());
    return 0;
}

}  // namespace
}  // namespace topband

int main(int argc, char** argv) { return topband::run(argc, argv); }
