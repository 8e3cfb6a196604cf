// An F-key message keyed from the real main window while the window is busy: the operator types
// a call every 40 ms and a cluster floods 1000 spots a second. The keying is the program's own
// (the keying session and its thread, the real clock, the real serial port given on the command
// line, its DTR line); every other service is faked. Run it under bench/cwtiming's shim, which
// stamps the line writes: the timing figures come from there. This program reports what the
// window went through meanwhile, and ends normally once the message is keyed, so the shim
// writes its log. Figures only: nothing here passes or fails.
//
//   window_keying_bench --device /dev/pts/N [--wpm 20] [--message TEXT] [--key 2]
//                       [--contacts 2000] [--no-typing] [--no-flood]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/event_loop_probe.h"
#include "bench/flooding_cluster.h"
#include "cw/cw_settings_file.h"
#include "cw/cw_window.h"
#include "cw/element_clock.h"
#include "mainwin/main_window.h"
#include "mainwin/spot_list_view.h"
#include "mainwin/station_window.h"
#include "platform/key_ports.h"
#include "platform/winkeyer.h"
#include "spots/packet_spot_window.h"
#include "tests/fakes/fake_services.h"
#include "tests/support/generated_log.h"
#include "tests/support/modal.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::TempFolder;

constexpr int kSpotsPerSecond = 1000;
constexpr int kTypingIntervalMs = 40;
// The flood and the typing run this long before the function key, so the key comes into a
// window already busy.
constexpr int kLeadInMs = 1000;
// Longer than any message of the bench takes: a message that never ends is reported, not waited for.
constexpr int kGiveUpMs = 300'000;

struct Options {
    std::string device;
    int wpm = 20;
    std::string message = "PARIS PARIS CQ TEST DE W1AW";
    int key = 2;  // F2 .. F11: F1 repeats its message
    int contacts = 2000;
    bool typing = true;
    bool flood = true;
};

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::optional<int> number;
        if (arg == "--no-typing") {
            options.typing = false;
        } else if (arg == "--no-flood") {
            options.flood = false;
        } else if (arg == "--device" && hasValue) {
            options.device = argv[++i];
        } else if (arg == "--message" && hasValue) {
            options.message = argv[++i];
        } else if (arg == "--wpm" && hasValue && (number = wholeNumber(argv[++i]))) {
            options.wpm = *number;
        } else if (arg == "--key" && hasValue && (number = wholeNumber(argv[++i])) && *number >= 2 && *number <= 11) {
            options.key = *number;
        } else if (arg == "--contacts" && hasValue && (number = wholeNumber(argv[++i])) && *number >= 0) {
            options.contacts = *number;
        } else {
            std::fprintf(stderr, "window_keying_bench: cannot use %s\n", argv[i]);
            return std::nullopt;
        }
    }
    if (options.device.empty()) {
        std::fprintf(stderr, "window_keying_bench: --device is needed\n");
        return std::nullopt;
    }
    return options;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// The function key for message `n`: F10 and F11 hold messages 10 and 11.
Qt::Key functionKey(int n) { return static_cast<Qt::Key>(Qt::Key_F1 + n - 1); }

// CW.txt: `message` on the key's slot, keyed on DTR of port 1 at `wpm`.
std::string cwSettingsFile(const Options& options) {
    CwSettings settings;
    settings.messages[static_cast<std::size_t>(options.key - 1)] = options.message;
    settings.port = "1";
    settings.speed = std::to_string(options.wpm);
    settings.interface = static_cast<std::uint8_t>(CwInterfaceKind::Dtr);
    return formatCwSettings(settings).value_or("");
}

// PackSpot.txt: a telnet cluster at 127.0.0.1:`port`, with the band-map strip on.
std::string clusterSettingsFile(int port) {
    return "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n\"" +
           std::to_string(port) + "\"\r\n\"127.0.0.1\"\r\n";
}

// The keys an operator types into the call field: a call, then back over it.
std::vector<int> typedKeys() {
    const std::string call = "K1ABC";
    std::vector<int> keys(call.begin(), call.end());
    keys.insert(keys.end(), call.size(), Qt::Key_Backspace);
    return keys;
}

struct Figures {
    std::vector<double> stallsMs;  // between ticks of a 1 ms timer: how long the event loop was held
    std::vector<double> keysMs;    // each typed key, from press to handled
    qint64 pressedNs = -1;
    qint64 endedNs = -1;
};

int run(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TempFolder work;
    FakeServices fx;
    fx.screen.setPixels(1920, 1080);
    fx.settings.setValue("ComPort1", options->device);
    // The flood starts once the window connects; stopped when the message has been keyed.
    bench::FloodingCluster cluster(kSpotsPerSecond, std::chrono::milliseconds(kGiveUpMs));
    work.write("arrlpre2.txt", readFile(std::string(TOPBAND_DATA_DIR) + "/arrlpre2.txt"));
    work.write("160pref.txt",
               "\"W1XYZ\"\r\n\"EMA\"\r\n5\r\n\"USA\"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n");
    work.write("Log.txt", testing::logFileText(testing::generatedLog(SectionTable(), options->contacts)));
    work.write("CW.txt", cwSettingsFile(*options));
    work.write("PackSpot.txt", clusterSettingsFile(cluster.port()));
    AppState state;
    state.folders = {work.path(), work.path(), work.path()};

    // The devices main() gives the window.
    RealKeyPorts keyPorts;
    const std::unique_ptr<WinKeyer> winKeyer = makeSerialWinKeyer();
    Form1 form(state, fx.services, {keyPorts, monotonicElementClock(), *winKeyer});
    form.endProgram = [](int) {};
    fx.ui.messageAnswers.push_back(MessageAnswer::Yes);
    testing::whenModalOpens([](QWidget& modal) { dynamic_cast<frmStationID&>(modal).accept(); });
    if (!form.Form_Load()) return 1;
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "the main window did not become active\n");
    form.txtCall->setFocus();
    if (options->flood) {
        form.mnuDXSpotting_Click();  // the stored cluster was opened at start-up
        form.spottingWindow()->cmdDone_Click();
    }
    CWFrm& cw = *form.cwWindow();

    Figures figures;
    const bench::EventLoopProbe clock(figures.stallsMs);

    const std::vector<int> keys = typedKeys();
    std::size_t nextKey = 0;
    QTimer typist;
    typist.setInterval(kTypingIntervalMs);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QElapsedTimer keyTime;
        keyTime.start();
        const int key = keys[nextKey];
        if (key == Qt::Key_Backspace)
            QTest::keyClick(form.txtCall, Qt::Key_Backspace);
        else
            QTest::keyClick(form.txtCall, static_cast<char>(key));
        nextKey = (nextKey + 1) % keys.size();
        figures.keysMs.push_back(static_cast<double>(keyTime.nsecsElapsed()) / 1e6);
    });
    if (options->typing) typist.start();

    bool keyed = false;
    QTimer endWatch;
    endWatch.setInterval(5);
    QObject::connect(&endWatch, &QTimer::timeout, [&] {
        if (cw.sending()) return;
        figures.endedNs = clock.elapsedNs();
        keyed = true;
        endWatch.stop();
        typist.stop();
        cluster.stop();
        // The session's last events handled before the window goes.
        QTimer::singleShot(100, &app, &QApplication::quit);
    });
    QTimer::singleShot(kLeadInMs, [&] {
        figures.pressedNs = clock.elapsedNs();
        QTest::keyClick(form.txtCall, functionKey(options->key));
        endWatch.start();
    });
    QTimer::singleShot(kGiveUpMs, &app, &QApplication::quit);
    app.exec();

    std::printf("window: F%d at %d WPM, %s in %.0f ms; %zu keys typed, %d spots sent, %d listed; contacts %d\n",
                options->key, options->wpm, keyed ? "keyed" : "NOT ENDED",
                static_cast<double>(figures.endedNs - figures.pressedNs) / 1e6, figures.keysMs.size(), cluster.sent(),
                form.txtDX ? form.txtDX->spotModel().rowCount() : 0, options->contacts);
    std::printf(
        "window: event-loop gaps (1 ms probe) median %.2f p99 %.2f max %.2f ms; typed key median %.3f "
        "p99 %.3f max %.3f ms\n",
        percentile(figures.stallsMs, 0.5), percentile(figures.stallsMs, 0.99), percentile(figures.stallsMs, 1.0),
        percentile(figures.keysMs, 0.5), percentile(figures.keysMs, 0.99), percentile(figures.keysMs, 1.0));
    for (const testing::ShownMessage& shown : fx.ui.messages)
        std::printf("window: message box \"%s\": %s\n", shown.title.c_str(), shown.text.c_str());
    return keyed ? 0 : 1;
}

}  // namespace
}  // namespace topband

int main(int argc, char** argv) { return topband::run(argc, argv); }
