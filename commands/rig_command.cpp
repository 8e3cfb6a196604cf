/*
 * Reads or tunes a radio through a rigctld client, driving it from short Qt event loops. runRig
 * sets callbacks that record the last problem, the mode read and the tune acknowledgement in local
 * variables. It then waits for each step with waitFor, and treats any recorded problem or an
 * expired wait as a failure.
 */
#include "commands/rig_command.h"

#include <QEventLoop>
#include <QTimer>
#include <ostream>

#include "core/contact_frequency.h"

namespace topband {
namespace {

using namespace std::chrono_literals;

// How long the command waits for each answer of rigctld.
constexpr auto kAnswerWait = 3s;

// Runs the event loop until `done` holds or the wait is over; returns `done()`.
bool waitFor(const std::function<bool()>& done) {
    // The timer checks `done` every 5 ms, and a single shot ends the loop after kAnswerWait. The
    // loop is not entered when `done` already holds. The final `done()` is the result, so an
    // expired wait gives false.
    QEventLoop loop;
    QTimer check;
    check.start(5ms);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(kAnswerWait, &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    return done();
}

// Falls back to the raw number in Hz when storedFrequencyText gives nothing.
std::string khzText(std::int64_t hz) { return storedFrequencyText(hz).value_or(std::to_string(hz) + " Hz"); }

}  // namespace

RigRequest parseRigArguments(const std::vector<std::string>& words) {
    RigRequest request;
    // No words, or "freq" alone, is a read request without tuneHz.
    if (words.empty() || (words.size() == 1 && words[0] == "freq")) return request;
    if (words.size() == 2 && words[0] == "tune") {
        const auto khz = typedFrequencyText(words[1]);
        const auto tenths = khz ? frequencyTenths(*khz) : std::nullopt;
        if (!tenths) {
            request.error = "tune needs a frequency in kHz, such as 1832.5, not \"" + words[1].substr(0, 40) + "\"";
            return request;
        }
        // frequencyTenths gives tenths of a kHz, so multiplying by 100 gives Hz. For example,
        // 1832.5 gives 18325 tenths, which is 1832500 Hz.
        request.tuneHz = *tenths * 100;
        return request;
    }
    request.error = "rig takes \"freq\" or \"tune KHZ\"";
    return request;
}

std::optional<RigAddress> chosenRigAddress(const std::string& override, const SettingsStore& settings,
                                           std::string& error) {
    // The --rig text wins over the stored one. When both are empty, a default RigAddress is used.
    const std::string text = override.empty() ? settings.value("RigctldAddress") : override;
    if (text.empty()) return RigAddress{};
    auto address = parseRigAddress(text, error);
    // The prefix tells whether the bad text came from the settings or from --rig.
    if (!address) error = (override.empty() ? "the stored RigctldAddress: " : "--rig: ") + error;
    return address;
}

int runRig(const RigRequest& request, const RigAddress& address, std::ostream& out, std::ostream& errors) {
    const auto rig = makeRigctldClient();
    std::string problem;
    std::optional<RigMode> mode;
    std::optional<std::int64_t> tuned;
    rig->answeringChanged = [&](bool answering, const std::string& why) {
        if (!answering) problem = why;
    };
    rig->radioError = [&](const std::string& text) { problem = text; };
    rig->modeRead = [&](const RigMode& read) { mode = read; };
    rig->tuned = [&](std::int64_t hz) { tuned = hz; };
    const auto failed = [&] {
        errors << "topband: "
               << (problem.empty() ? "rigctld at " + rigAddressText(address) + " did not answer" : problem) << "\n";
        return 1;
    };
    rig->start(address);
    // A frequency must be read first, which shows that rigctld answers before anything else is
    // asked.
    if (!waitFor([&] { return rig->frequencyHz() || !problem.empty(); }) || !rig->frequencyHz()) return failed();
    if (request.tuneHz) {
        rig->tune(*request.tuneHz);
        // Tuning needs both the tune acknowledgement and a frequency read back equal to the
        // target. A problem reported at any point fails the command.
        if (!waitFor([&] { return tuned || !problem.empty(); }) || !tuned) return failed();
        if (!waitFor([&] { return rig->frequencyHz() == *request.tuneHz || !problem.empty(); }) || !problem.empty())
            return failed();
        out << "Tuned to " << khzText(*rig->frequencyHz()) << " kHz\n";
        return 0;
    }
    rig->readMode();
    if (!waitFor([&] { return mode || !problem.empty(); }) || !mode) return failed();
    out << khzText(*rig->frequencyHz()) << " kHz " << mode->mode << "\n";
    return 0;
}

std::string rigUsageText() {
    return "  rig [freq | tune KHZ]\n"
           "                    print the radio's frequency in kHz and its mode, or tune it to KHZ\n"
           "                    (such as 1832.5), through Hamlib's rigctld at the stored address or\n"
           "                    the one of --rig HOST:PORT (127.0.0.1:4532 by default)\n"
           "  --rig HOST:PORT   the rigctld to use, for this run only\n";
}

}  // namespace topband
