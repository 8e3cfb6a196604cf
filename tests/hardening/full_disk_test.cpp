// A real write failure part-way through a commit and through each whole-file rewrite: under a
// file size limit in a child process (write(2) stops short, then fails with EFBIG) and on a
// small tmpfs filled to the last page (ENOSPC). The call reports the system's error, which the
// window's message begins with; every file is as it was and no temporary file is left; the log
// in memory is unchanged. Once there is room again the same operation and the next commit work.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/log_file.h"
#include "core/recent_contacts.h"
#include "core/contact_commit.h"
#include "core/log_store.h"
#include "tests/hardening/log_operations.h"
#include "tests/hardening/settings_files.h"
#include "tests/support/generated_log.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::SettingsFile;
using testing::TempFolder;

// Longer than any record of the generated log, so that it never fits the room they leave.
const Contact kLongContact{"VP2V/K1ABCD", "579", "", "599", "British Virgin Islands", "2026/12/06", "03:14:15"};
const Contact kNextContact{"W1AW", "599", "CT", "599", "USA", "2026/12/06", "03:15:00"};

// A working folder with a log and every settings file, the log loaded as the program loads it.
struct Workspace {
    explicit Workspace(const std::string& path) : folders{path, path, path} {
        std::filesystem::create_directories(path);
        // Records up to just short of a page: an append must take a page of its own to finish.
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::string log;
        for (const Contact& c : testing::generatedLog(logbook.sections, 200)) {
            const std::string line = formatLogRecord(c).value();
            if (log.size() + line.size() > page) break;
            log += line;
        }
        write(kLogFileName, log);
        for (const SettingsFile& file : testing::settingsFiles())
            if (auto written = file.draw(random).write(files, folders); !written) ADD_FAILURE() << written.error;
        std::string error;
        if (!loadLogFile(logbook, folders, files, error)) ADD_FAILURE() << error;
    }

    std::string path(const std::string& name) const { return joinPath(folders.WorkingFolder, name); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::string error;
        return files.readAll(path(name), error).value_or("(unreadable: " + error + ")");
    }
    // Every entry of the folder with its content.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const std::string& name : files.list(folders.WorkingFolder)) entries[name] = read(name);
        return entries;
    }

    Folders folders;
    RealFiles files;
    Logbook logbook;
    std::mt19937_64 random{23};
};

// One write the program makes, ready to run.
struct PlannedWrite {
    std::string file;
    bool appends = false;      // otherwise it writes a temporary file from its start
    std::string contentAfter;  // the whole file once it has worked
    std::function<IoResult()> run;
};

struct DiskOperation {
    std::string name;
    std::function<PlannedWrite(Workspace&)> plan;
    friend void PrintTo(const DiskOperation& op, std::ostream* os) { *os << op.name; }
};

PlannedWrite logRewrite(Workspace& w, std::vector<Contact> records) {
    return {kLogFileName, false, testing::logFileText(records),
            [&w, records] { return testing::storeRecords(w.logbook, w.folders, w.files, records); }};
}

std::vector<DiskOperation> diskOperations() {
    std::vector<DiskOperation> operations{
        {"commit",
         [](Workspace& w) {
             return PlannedWrite{
                 kLogFileName, true, w.read(kLogFileName) + formatLogRecord(kLongContact).value(), [&w] {
                     const StoreResult stored = storeContact(w.logbook, w.folders, w.files, kLongContact);
                     if (stored.outcome == StoreOutcome::Stored) return IoResult{};
                     return IoResult::failure(stored.error);
                 }};
         }},
        {"edit", [](Workspace& w) { return logRewrite(w, withRecordReplaced(w.logbook.log, 2, kLongContact)); }},
        {"delete", [](Workspace& w) { return logRewrite(w, withRecordRemoved(w.logbook.log, 2)); }}};
    for (const SettingsFile& file : testing::settingsFiles())
        operations.push_back({file.name, [file](Workspace& w) {
                                  const testing::SettingsRewrite rewrite = file.draw(w.random);
                                  return PlannedWrite{file.name, false, rewrite.content, [&w, write = rewrite.write] {
                                                          return write(w.files, w.folders);
                                                      }};
                              }});
    return operations;
}

// The outcome of a write, and whether the log in memory stayed as it was.
struct Outcome {
    IoResult result;
    bool memoryKept = false;
};

Outcome runKeepingMemory(Workspace& w, const PlannedWrite& planned) {
    const std::vector<Contact> before = w.logbook.log.records();
    Outcome outcome{planned.run(), false};
    outcome.memoryKept = w.logbook.log.records() == before;
    return outcome;
}

// Runs the write in a child process whose files may not grow beyond `limit` bytes.
Outcome runUnderFileSizeLimit(Workspace& w, const PlannedWrite& planned, rlim_t limit) {
    int channel[2];
    if (::pipe(channel) != 0) return {IoResult::failure("no pipe"), false};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const Outcome outcome = runKeepingMemory(w, planned);
        const std::string report = std::string(outcome.result.ok ? "1" : "0") + (outcome.memoryKept ? "1" : "0") +
                                   outcome.result.error;
        const bool sent = ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || report.size() < 2) return {IoResult::failure("the child reported nothing"), false};
    return {{report[0] == '1', report.substr(2)}, report[1] == '1'};
}

enum class Shortage { FileSizeLimit, FullFileSystem };

void PrintTo(Shortage shortage, std::ostream* os) {
    *os << (shortage == Shortage::FileSizeLimit ? "file size limit" : "full file system");
}

class FullDisk : public ::testing::TestWithParam<std::tuple<DiskOperation, Shortage>> {
protected:
    TempFolder scratch;
};

TEST_P(FullDisk, TheFailureIsReportedAndNothingChangesUntilThereIsRoom) {
    const auto& [operation, shortage] = GetParam();
    const bool onTmpfs = shortage == Shortage::FullFileSystem;
    std::string why;
    std::optional<testing::SmallTmpfs> disk;
    if (onTmpfs) {
        disk.emplace(scratch.file("disk"), why);
        if (!disk->mounted()) GTEST_SKIP() << "no tmpfs could be mounted here: " << why;
    }
    Workspace w(onTmpfs ? scratch.file("disk/contest") : scratch.file("contest"));
    ASSERT_FALSE(HasFailure());
    const PlannedWrite planned = operation.plan(w);
    const auto before = w.snapshot();

    Outcome failed;
    if (onTmpfs) {
        ASSERT_TRUE(testing::fillUp(scratch.file("disk/filler")));
        failed = runKeepingMemory(w, planned);
    } else {
        // Half-way through the bytes it writes.
        const std::size_t from = planned.appends ? w.read(planned.file).size() : 0;
        failed = runUnderFileSizeLimit(w, planned, from + (planned.contentAfter.size() - from) / 2);
    }
    EXPECT_FALSE(failed.result.ok);
    EXPECT_EQ(failed.result.error, std::strerror(onTmpfs ? ENOSPC : EFBIG));
    EXPECT_TRUE(failed.memoryKept);
    EXPECT_EQ(w.snapshot(), before) << "every file as it was, and no temporary file left";

    if (onTmpfs) std::filesystem::remove(scratch.file("disk/filler"));
    const Outcome retried = runKeepingMemory(w, planned);
    ASSERT_TRUE(retried.result) << retried.result.error;
    EXPECT_EQ(w.read(planned.file), planned.contentAfter);
    const std::string logBefore = w.read(kLogFileName);
    ASSERT_EQ(storeContact(w.logbook, w.folders, w.files, kNextContact).outcome, StoreOutcome::Stored);
    EXPECT_EQ(w.read(kLogFileName), logBefore + formatLogRecord(kNextContact).value());
    EXPECT_EQ(w.snapshot().size(), before.size()) << "no temporary file left";
    EXPECT_EQ(w.logbook.log.records().back(), kNextContact);
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDisk,
                         ::testing::Combine(::testing::ValuesIn(diskOperations()),
                                            ::testing::Values(Shortage::FileSizeLimit, Shortage::FullFileSystem)));

}  // namespace
}  // namespace topband
