/*
 * Works Hamlib's command-line tools. installedRigModels runs rigctl -l and parseRigModelList reads
 * its column table, rigctldArguments builds a rigctld command line, and RigctldProcess owns at
 * most one rigctld child. Each call blocks the calling thread on QProcess waits bounded by the
 * millisecond constants. start stops any earlier child, waits for the new one to start, then
 * watches briefly for an early exit. stop asks the child to end and kills it if it lingers.
 */
#include "platform/rigctld_process.h"
#include "platform/rigctld_replies.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <charconv>

namespace topband {
namespace {

// Caps the number of entries read from one listing.
constexpr std::size_t kMaxModels = 2000;
constexpr int kListMs = 5000;
constexpr int kStartMs = 2000;
// A rigctld that cannot open the radio's device or its port ends within this time.
constexpr int kEarlyExitMs = 400;
// rigctld takes SIGTERM only once its next client comes, so it is given a moment, then killed.
constexpr int kTermMs = 300;
constexpr int kStopMs = 1000;

// The text between two columns of the line; empty past its end.
std::string_view column(std::string_view line, std::size_t start, std::size_t end) {
    if (start >= line.size()) return {};
    // substr stops at the line's end, so a short line yields only what it has of the last column.
    return withoutOuterSpaces(line.substr(start, end - start));
}

std::string outputText(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes).trimmed().toStdString(); }

}  // namespace

// Skips lines until a header holding "Rig #", "Mfg", "Model" and "Version", with the last three in
// that order, and takes the column starts from it. Each later row gives a number from its start to
// the maker column, a maker up to the model column and a model up to the version column. Rows with
// a non-numeric or non-positive number, or no model, are skipped.
std::vector<RigModelEntry> parseRigModelList(std::string_view text) {
    std::vector<RigModelEntry> models;
    std::size_t makerAt = std::string_view::npos, modelAt = 0, versionAt = 0;
    while (!text.empty() && models.size() < kMaxModels) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may end without a newline, and min keeps remove_prefix inside the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (makerAt == std::string_view::npos) {
            makerAt = line.find("Mfg");
            modelAt = line.find("Model");
            versionAt = line.find("Version");
            if (line.find("Rig #") == std::string_view::npos || modelAt == std::string_view::npos ||
                versionAt == std::string_view::npos || makerAt > modelAt || modelAt > versionAt)
                makerAt = std::string_view::npos;
            continue;
        }
        const std::string_view number = withoutOuterSpaces(line.substr(0, std::min(makerAt, line.size())));
        RigModelEntry entry;
        const auto [numberEnd, ec] = std::from_chars(number.data(), number.data() + number.size(), entry.number);
        if (ec != std::errc() || numberEnd != number.data() + number.size() || entry.number <= 0) continue;
        entry.maker = column(line, makerAt, modelAt);
        entry.model = column(line, modelAt, versionAt);
        if (entry.model.empty()) continue;
        models.push_back(std::move(entry));
    }
    return models;
}

std::vector<RigModelEntry> installedRigModels(std::string& error) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"), {QStringLiteral("-l")});
    // A rigctl that fails to start or outlasts kListMs is killed, and an empty list is returned.
    if (!rigctl.waitForStarted(kStartMs) || !rigctl.waitForFinished(kListMs)) {
        rigctl.kill();
        rigctl.waitForFinished(kStopMs);
        error = "rigctl could not be run (install the package libhamlib-utils): " + rigctl.errorString().toStdString();
        return {};
    }
    auto models = parseRigModelList(rigctl.readAllStandardOutput().toStdString());
    if (models.empty()) error = "rigctl -l listed no radio models";
    return models;
}

std::vector<std::string> rigctldArguments(const RigctldLaunch& launch) {
    std::vector<std::string> arguments{"-m", std::to_string(launch.model)};
    if (!launch.device.empty()) arguments.insert(arguments.end(), {"-r", launch.device});
    if (launch.baud > 0) arguments.insert(arguments.end(), {"-s", std::to_string(launch.baud)});
    arguments.insert(arguments.end(), {"-T", launch.listen.host, "-t", std::to_string(launch.listen.port)});
    return arguments;
}

RigctldProcess::RigctldProcess() = default;

RigctldProcess::~RigctldProcess() { stop(); }

bool RigctldProcess::start(const RigctldLaunch& launch, std::string& error) {
    stop();
    process_ = std::make_unique<QProcess>();
    QStringList arguments;
    for (const std::string& argument : rigctldArguments(launch)) arguments << QString::fromStdString(argument);
    // The child ends with Topband even when Topband is killed outright, so that no rigctld is
    // left holding the radio's port (SIGKILL: rigctld takes SIGTERM only at its next client).
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(QStringLiteral("rigctld"), arguments);
    if (!process_->waitForStarted(kStartMs)) {
        error = "rigctld could not be started (install the package libhamlib-utils): " +
                process_->errorString().toStdString();
        process_.reset();
        return false;
    }
    // Finishing within kEarlyExitMs means rigctld exited, and up to 300 characters of its stderr
    // go into the error. A child still running then counts as started, so every good start costs
    // that wait.
    if (process_->waitForFinished(kEarlyExitMs)) {
        const std::string said = outputText(process_->readAllStandardError());
        error = "rigctld ended at once" + (said.empty() ? std::string(".") : ": " + said.substr(0, 300));
        process_.reset();
        return false;
    }
    return true;
}

void RigctldProcess::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // A child not gone after kTermMs is killed and waited for up to kStopMs more.
        if (!process_->waitForFinished(kTermMs)) {
            process_->kill();
            process_->waitForFinished(kStopMs);
        }
    }
    process_.reset();
}

bool RigctldProcess::running() const { return process_ && process_->state() == QProcess::Running; }

long long RigctldProcess::processId() const { return running() ? process_->processId() : 0; }

}  // namespace topband
