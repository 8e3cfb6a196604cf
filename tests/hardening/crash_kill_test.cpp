// The crash driver killed with SIGKILL at random moments, a thousand times on one folder:
// after every kill the log and the settings files hold everything that had returned and, of
// the operation under way, either all or nothing; then the driver starts again on what is
// there. TOPBAND_CRASH_KILLS sets the number of kills, TOPBAND_CRASH_SEED the seed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hardening/folder_reading.h"
#include "tests/hardening/journal.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using namespace std::chrono;
using testing::FolderReading;
using testing::FolderState;
using testing::Operation;
using testing::TempFolder;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

struct DriverRun {
    std::string journal;
    bool killed = false;  // false: it ended by itself
    int exitCode = -1;
};

// Starts the driver, kills it with SIGKILL `delay` after it reported ready (unless it ends
// first) and collects all it wrote on its standard output. Counting from the ready line puts
// the kills among the operations however long the start takes (a sanitizer build starts slowly).
DriverRun runAndKill(const std::vector<std::string>& arguments, const std::string& errorsFile,
                     std::optional<microseconds> delay) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    DriverRun run;
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    std::optional<steady_clock::time_point> killAt;
    char buffer[65536];
    for (bool open = true; open;) {
        if (killAt && steady_clock::now() >= *killAt) {
            ::kill(child, SIGKILL);
            killAt.reset();
            delay.reset();  // then read on to the end
        }
        const auto wait = killAt ? std::max(nanoseconds(0), *killAt - steady_clock::now()) : nanoseconds(seconds(1));
        const timespec timeout{static_cast<time_t>(wait.count() / 1000000000),
                               static_cast<long>(wait.count() % 1000000000)};
        pollfd readable{out[0], POLLIN, 0};
        if (::ppoll(&readable, 1, &timeout, nullptr) <= 0) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            run.journal.append(buffer, static_cast<std::size_t>(n));
            if (delay && !killAt && run.journal.starts_with(testing::kReadyPrefix))
                killAt = steady_clock::now() + *delay;
        } else if (n == 0) {
            open = false;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

struct Tally {
    int kills = 0;
    std::map<Operation::Kind, int> returned;  // operations whose call returned
    int cutShort = 0;                         // operations under way at a kill
    int cutShortButDone = 0;                  // of those, found complete in the files
    std::map<std::string, int> rewrites;      // settings rewrites that returned, by file
};

// Follows the journal of one run from the state the folder held when it started. Returns the
// state once every returned operation has taken effect; `pending` is the operation begun last
// and not reported done. A fault ends the test.
FolderState followJournal(const std::string& journal, FolderState state, std::optional<Operation>& pending,
                          Tally& tally) {
    pending.reset();
    std::istringstream lines(journal);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view text(line);
        if (text.starts_with(testing::kReadyPrefix)) {
            EXPECT_EQ(line.substr(testing::kReadyPrefix.size()), std::to_string(state.log.size()))
                << "the driver loaded another number of records than the log holds";
            continue;
        }
        const bool begun = text.starts_with(testing::kBeginPrefix);
        const auto op = testing::parseOperation(begun ? text.substr(testing::kBeginPrefix.size()) : text);
        if (!op) {
            ADD_FAILURE() << "the driver reported: " << line;
            return state;
        }
        if (begun) {
            pending = *op;
            continue;
        }
        if (pending != op) ADD_FAILURE() << "reported without being begun: " << line;
        auto next = testing::applied(state, *op);
        if (!next) {
            ADD_FAILURE() << "the record number does not fit the log of " << state.log.size() << ": " << line;
            return state;
        }
        state = std::move(*next);
        pending.reset();
        ++tally.returned[op->kind];
        if (op->kind == Operation::Kind::Settings) ++tally.rewrites[op->file];
    }
    return state;
}

std::string describe(const FolderState& state) {
    std::ostringstream text;
    text << state.log.size() << " records";
    for (const auto& [file, digest] : state.settings) text << ", " << file << " " << digest;
    return text.str();
}

TEST(CrashSafety, EveryReturnedWriteSurvivesAKillAndNoneIsTorn) {
    const std::uint64_t seed = fromEnvironment("TOPBAND_CRASH_SEED", std::random_device{}());
    const auto kills = static_cast<int>(fromEnvironment("TOPBAND_CRASH_KILLS", 1000));
    std::cout << "crash seed " << seed << " (TOPBAND_CRASH_SEED), " << kills << " kills (TOPBAND_CRASH_KILLS)\n";
    TempFolder scratch;
    const std::string folder = scratch.file("contest");
    std::filesystem::create_directory(folder);
    const std::string errors = scratch.file("driver-errors.txt");
    std::mt19937_64 random(seed);
    // From 1 ms to 100 ms, as many below 10 ms as above: the first operations after a start are
    // cut as often as those of a longer run.
    std::uniform_real_distribution<double> logDelays(std::log(1000.0), std::log(100000.0));

    const auto started = steady_clock::now();
    Tally tally;
    FolderState expected;
    std::size_t mostTemporaries = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const std::uint64_t driverSeed = random();
        const microseconds delay(std::llround(std::exp(logDelays(random))));
        const std::string what = "kill " + std::to_string(kill) + ", " + std::to_string(delay.count()) +
                                 " us after the driver was ready, driver seed " + std::to_string(driverSeed);
        const DriverRun run = runAndKill({TOPBAND_CRASH_DRIVER, folder, std::to_string(driverSeed)}, errors, delay);
        ASSERT_TRUE(run.killed) << what << ": the driver ended by itself with " << run.exitCode << ": "
                                << scratch.read("driver-errors.txt") << "\n"
                                << run.journal;
        ++tally.kills;
        std::optional<Operation> pending;
        const FolderState returned = followJournal(run.journal, expected, pending, tally);
        ASSERT_FALSE(::testing::Test::HasFailure()) << what << "\n" << run.journal;

        const FolderReading found = testing::readFolder(folder);
        for (const std::string& fault : found.faults) ADD_FAILURE() << what << ": " << fault;
        const auto withPending = pending ? testing::applied(returned, *pending) : std::nullopt;
        const bool asReturned = found.state == returned;
        const bool pendingDone = withPending && found.state == *withPending;
        ASSERT_TRUE(asReturned || pendingDone)
            << what << ": the folder holds " << describe(found.state) << "; returned: " << describe(returned)
            << (pending ? "; under way: " + testing::journalText(*pending) : std::string()) << "\n"
            << run.journal;
        if (pending) {
            ++tally.cutShort;
            if (pendingDone) ++tally.cutShortButDone;
        }
        ASSERT_FALSE(::testing::Test::HasFailure());
        mostTemporaries = std::max(mostTemporaries, found.temporaries.size());
        expected = found.state;
    }

    // One clean run of every operation clears what the kills left behind.
    const DriverRun last =
        runAndKill({TOPBAND_CRASH_DRIVER, folder, std::to_string(random()), "--each-once"}, errors, std::nullopt);
    ASSERT_EQ(last.exitCode, 0) << scratch.read("driver-errors.txt") << "\n" << last.journal;
    std::optional<Operation> pending;
    const FolderState returned = followJournal(last.journal, expected, pending, tally);
    const FolderReading found = testing::readFolder(folder);
    EXPECT_TRUE(found.faults.empty()) << found.faults.front();
    EXPECT_EQ(found.state, returned);
    EXPECT_TRUE(found.temporaries.empty()) << found.temporaries.front();

    int rewrites = 0;
    for (const auto& [file, count] : tally.rewrites) rewrites += count;
    std::cout << "kills " << tally.kills << ", returned: commits " << tally.returned[Operation::Kind::Commit]
              << ", edits " << tally.returned[Operation::Kind::Edit] << ", deletes "
              << tally.returned[Operation::Kind::Delete] << ", settings rewrites " << rewrites << " (";
    for (const auto& [file, count] : tally.rewrites) std::cout << file << " " << count << " ";
    std::cout << "); cut short by a kill " << tally.cutShort << " (" << tally.cutShortButDone
              << " found complete); most temporary files at once " << mostTemporaries << "; log of "
              << found.state.log.size() << " records; " << duration<double>(steady_clock::now() - started).count()
              << " s\n";
}

}  // namespace
}  // namespace topband
