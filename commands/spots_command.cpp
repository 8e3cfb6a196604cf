/*
 * Reads DX spots from standard input or a telnet cluster and prints each as postSpot stores it.
 * Both paths feed one printSpot callback, which posts into a shared SpotState using the working
 * folder's own call and prefix table. Standard input is polled together with the
 * termination-signal descriptor. The cluster is read in a Qt event loop that ends on a source
 * failure, the deadline or that descriptor.
 */
#include "commands/spots_command.h"

#include <poll.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "commands/option_value.h"
#include "commands/working_folder.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "spots/spot_intake.h"
#include "spots/spot_session.h"

namespace topband {
namespace {

using Ms = std::chrono::milliseconds;
// Worked bound: 2,000,000 s × 1000 is 2,000,000,000 ms, below 2,147,483,647.
constexpr int kMaxSeconds = 2'000'000;  // keeps the time in milliseconds an int
constexpr std::size_t kStdinChunk = 4096;

// The bounds keep the parsed value within int range before the cast.
std::optional<int> numberIn(const std::string& text, int low, int high) {
    const auto number = parseInteger(text, low, high);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// "host:port", "[::1]:port".
bool readHostAndPort(const std::string& text, SpotsRequest& request) {
    // The last colon is used, so the colons of an IPv6 host stay in it. For example, "[::1]:7300"
    // gives the host "::1" and the port 7300. ":7300", with no host, is refused. The request
    // changes only on success.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const auto port = numberIn(text.substr(colon + 1), 1, 65535);
    if (!port) return false;
    request.host = host;
    request.port = *port;
    return true;
}

// The working folder's station and prefix table, as the main window loads them.
struct Station {
    std::string ownCall;
    PrefixTable prefixes;
};

// Without 160pref.txt there is no own call to watch for, and nothing else is missing.
bool loadStation(Files& files, const std::string& installedDataFolder, Station& station, std::ostream& errors) {
    WorkingFolderReader folder(files, installedDataFolder, errors);
    station.ownCall = folder.stationOrNeutral("").OwnCall;
    auto prefixes = folder.prefixes();
    // A missing prefix table is the only thing that fails; a missing 160pref.txt leaves only the
    // own call as stationOrNeutral gives it.
    if (!prefixes) return false;
    station.prefixes = std::move(*prefixes);
    return true;
}

// Standard input until its end, the deadline or an interrupt; at its end a last line without
// a line end counts too.
void readStandardInput(SpotReceiver& receiver, std::optional<Ms> limit, int interruptFd) {
    const auto deadline = std::chrono::steady_clock::now() + limit.value_or(Ms::zero());
    char chunk[kStdinChunk];
    for (;;) {
        // -1 makes poll wait without a limit when no --seconds was given.
        int wait = -1;
        if (limit) {
            // Rounded up, so that less than a millisecond left still waits one millisecond rather
            // than polling with a zero wait.
            const auto left = std::chrono::ceil<Ms>(deadline - std::chrono::steady_clock::now());
            if (left <= Ms::zero()) return;
            wait = static_cast<int>(left.count());
        }
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptFd, POLLIN, 0}};
        // With no interrupt descriptor only standard input is watched, and watched[1].revents then
        // stays at its initial 0. A poll error other than EINTR ends the reading.
        if (::poll(watched, interruptFd >= 0 ? 2 : 1, wait) < 0 && errno != EINTR) return;
        // Any event on the interrupt descriptor ends reading, even when input is waiting.
        if (watched[1].revents != 0) return;
        if (watched[0].revents == 0) continue;
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // At end of input, finish hands on a last line that has no line end. A read error other
        // than EINTR or EAGAIN returns without it.
        if (n == 0) receiver.finish(false);
        if (n <= 0) return;
        receiver.receiveText(std::string_view(chunk, static_cast<std::size_t>(n)), false);
    }
}

// The cluster through a spot session, as the main window reads it, until the connection ends
// (or, with a time limit, until the limit: a lost connection is then opened again), or an
// interrupt.
int readCluster(const SpotsRequest& request, const std::string& loginCall, SpotState& spots,
                const std::function<void(const ReceivedSpot&)>& onSpot, int interruptFd, std::ostream& errors) {
    QEventLoop loop;
    int exitCode = 0;
    const QtSettingsStore userSettings;
    SpotSessionOptions options;
    options.logInOnFirstConnection = true;
    // Reconnecting is on only with a time limit. Without one, a lost connection ends the command.
    options.reconnecting = request.seconds.has_value();
    SpotSession session(realSpotDevices(), userSettings, spots, options);
    SpotSessionEvents events;
    events.spotReceived = onSpot;
    // Only a failure while opening gives exit code 1. Later failures are printed, and both kinds
    // end the loop.
    events.sourceFailed = [&](const SourceFailure& failure) {
        if (failure.opening) {
            errors << "topband: " << request.host << ":" << request.port << ": " << failure.text << "\n";
            exitCode = 1;
        } else {
            errors << "topband: " << failure.text << "\n";
        }
        loop.quit();
    };
    events.connectionLost = [&](const std::string& message) { errors << "topband: " << message << "\n"; };
    events.connectionRestored = [&] { errors << "topband: the cluster connection is back\n"; };
    session.setEvents(std::move(events));
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Seconds are turned into milliseconds here; kMaxSeconds keeps the product within int range.
    if (request.seconds) deadline.start(Ms(*request.seconds * 1000));
    std::unique_ptr<QSocketNotifier> interrupt;
    if (interruptFd >= 0) {
        interrupt = std::make_unique<QSocketNotifier>(interruptFd, QSocketNotifier::Read);
        QObject::connect(interrupt.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    SpotSettings cluster;
    cluster.SpotSource = "Telnet";
    cluster.telnetHost = request.host;
    cluster.telnetPort = std::to_string(request.port);
    session.open(cluster, {loginCall, "topband spots"});
    // The loop runs only when the session is listening after open. Otherwise it is closed at once
    // with the exit code as it stands.
    if (session.listening()) loop.exec();
    session.close();
    return exitCode;
}

}  // namespace

// Each option may appear anywhere, and a repeated one overwrites the earlier value.
SpotsRequest parseSpotsArguments(const std::vector<std::string>& words) {
    SpotsRequest request;
    std::string& error = request.error;
    bool telnet = false;
    for (std::size_t i = 0; i < words.size() && error.empty(); ++i) {
        if (words[i] == "--stdin") {
            request.fromStdin = true;
        } else if (auto address = optionValue(words, i, "--telnet", error)) {
            telnet = true;
            // Checking `error` first keeps the "needs a value" message from optionValue instead of
            // replacing it.
            if (error.empty() && !readHostAndPort(*address, request)) error = "--telnet takes HOST:PORT";
        } else if (auto call = optionValue(words, i, "--login", error)) {
            request.loginCall = *call;
        } else if (auto seconds = optionValue(words, i, "--seconds", error)) {
            request.seconds = numberIn(*seconds, 1, kMaxSeconds);
            if (!request.seconds && error.empty()) error = "--seconds takes a whole number of seconds from 1";
        } else {
            error = "unknown argument \"" + words[i] + "\" for spots";
        }
    }
    // Exactly one source is required. For example, "--telnet host:7300 --stdin" is refused, as is
    // neither.
    if (error.empty() && telnet == request.fromStdin) error = "spots needs either --telnet HOST:PORT or --stdin";
    return request;
}

int runSpots(const SpotsRequest& request, Files& files, const std::string& installedDataFolder, std::ostream& out,
             std::ostream& errors, const TerminationSignals& signals) {
    Station station;
    if (!loadStation(files, installedDataFolder, station, errors)) return 1;
    RealClock clock;
    SpotState spots;
    const auto printSpot = [&](const ReceivedSpot& spot) {
        // Each spot is posted with the local time, into the SpotState shared across all spots of
        // the run.
        const PostedSpot posted = postSpot(spots, station.prefixes, station.ownCall, spot.call, spot.frequencyText,
                                           spot.record, clock.localNow());
        // An own-call alert prints a SPOTTED line, and a spot with a band prints its own line, so
        // one spot may print both, either or neither.
        if (posted.ownCallAlert) out << "SPOTTED\t" << posted.record << "\n";
        if (posted.band)
            out << posted.call << '\t' << posted.mhzText << '\t' << posted.country << '\t' << posted.label << "\n";
        // Flushed after each spot, so output reaches a pipe as spots arrive.
        out.flush();
    };
    if (request.fromStdin) {
        TrafficDisplay display;  // not printed; it holds what the repeat test looks at
        SpotReceiver receiver(display, printSpot);
        readStandardInput(receiver, request.seconds ? std::optional<Ms>(Ms(*request.seconds * 1000)) : std::nullopt,
                          signals.fd());
        // Reading standard input always ends with exit code 0, whether it stops at end of input,
        // the deadline or a signal.
        return 0;
    }
    // Without --login, the cluster's log-in uses the own call from the working folder.
    return readCluster(request, request.loginCall.value_or(station.ownCall), spots, printSpot, signals.fd(), errors);
}

std::string spotsUsageText() {
    return "  spots --telnet HOST:PORT [--login CALL] [--seconds N]\n"
           "  spots --stdin [--seconds N]\n"
           "                    read a DX cluster (or cluster text on standard input) as the spotting\n"
           "                    window does and print each spot as it is stored: call, MHz, country and\n"
           "                    band-map label, tab-separated; \"SPOTTED\" and the spot when the own call\n"
           "                    is spotted. --login CALL answers the cluster's log-in prompt (default:\n"
           "                    the own call of 160pref.txt). Ends when the cluster closes or standard\n"
           "                    input ends, on Ctrl+C, or after N seconds; with --seconds a lost cluster\n"
           "                    connection is opened again as the spotting window does\n";
}

}  // namespace topband
