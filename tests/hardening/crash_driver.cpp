// The program's commit, edit, delete and settings rewrites on one folder, drawn from a seed in
// an endless loop until the process is killed; with --each-once, each of them once. What the
// program does at start comes first: the log is loaded and every settings file present is
// read. Every operation is announced on standard output before the call ("begin ...") and
// reported once the call has returned, each line with one write(2), so that no line waits in a
// buffer when the process dies.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "core/file_names.h"
#include "core/log_file.h"
#include "core/recent_contacts.h"
#include "core/contact_commit.h"
#include "core/log_store.h"
#include "tests/hardening/journal.h"
#include "tests/hardening/log_operations.h"
#include "tests/hardening/settings_files.h"

namespace topband::testing {
namespace {

// Deletes grow likelier above this many records, so that the log stays far from full.
constexpr int kRecordsKept = 400;

void journal(std::string line) {
    line += '\n';
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::exit(3);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

class Driver {
public:
    Driver(const std::string& folder, std::uint64_t seed) : folders_{folder, folder, folder}, random_(seed) {}

    bool start() {
        std::string error;
        if (!loadLogFile(logbook_, folders_, files_, error)) return failed(std::string("load ") + kLogFileName, error);
        for (const SettingsFile& file : settings_) {
            if (!files_.exists(pathInFolder(files_, file.folder(folders_), file.name))) continue;
            if (!file.read(files_, folders_, error)) return failed("read " + file.name, error);
        }
        journal(std::string(kReadyPrefix) + std::to_string(logbook_.log.ContactCount()));
        return true;
    }

    // Of a hundred operations, forty commits, twenty-five edits, twenty-five settings rewrites
    // and ten deletes; fifty deletes more while the log is above kRecordsKept.
    bool step() {
        const int count = logbook_.log.ContactCount();
        const int deleteWeight = count > kRecordsKept ? 50 : 10;
        const int draw = between(0, 89 + deleteWeight);
        if (count == 0 || draw < 40) return commit();
        if (draw < 65) return edit();
        if (draw < 90) return rewrite(settings_[static_cast<std::size_t>(draw - 65) % settings_.size()]);
        return remove();
    }

    bool eachOnce() {
        if (!commit() || !edit() || !remove()) return false;
        for (const SettingsFile& file : settings_)
            if (!rewrite(file)) return false;
        return true;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    int anyRecord() { return between(1, logbook_.log.ContactCount()); }

    static bool failed(const std::string& what, const std::string& error) {
        journal(std::string(kFailedPrefix) + what + " " + error);
        std::cerr << "crash_driver: " << what << ": " << error << "\n";
        return false;
    }

    bool run(const Operation& op, const std::function<IoResult()>& call) {
        journal(std::string(kBeginPrefix) + journalText(op));
        if (auto done = call(); !done) return failed(journalText(op), done.error);
        journal(journalText(op));
        return true;
    }

    bool commit() {
        Operation op{Operation::Kind::Commit,
                     logbook_.log.ContactCount() + 1,
                     randomContact(random_, logbook_.sections),
                     {},
                     {}};
        return run(op, [&] {
            const StoreResult stored = storeContact(logbook_, folders_, files_, op.contact);
            if (stored.outcome == StoreOutcome::Stored) return IoResult{};
            return IoResult::failure(stored.outcome == StoreOutcome::LogFull ? "the log is full" : stored.error);
        });
    }

    bool edit() {
        Operation op{Operation::Kind::Edit, anyRecord(), randomContact(random_, logbook_.sections), {}, {}};
        return run(op, [&] {
            return storeRecords(logbook_, folders_, files_, withRecordReplaced(logbook_.log, op.record, op.contact));
        });
    }

    bool remove() {
        Operation op{Operation::Kind::Delete, anyRecord(), {}, {}, {}};
        return run(
            op, [&] { return storeRecords(logbook_, folders_, files_, withRecordRemoved(logbook_.log, op.record)); });
    }

    bool rewrite(const SettingsFile& file) {
        const SettingsRewrite rewrite = file.draw(random_);
        const Operation op{Operation::Kind::Settings, 0, {}, file.name, digestOf(rewrite.content)};
        return run(op, [&] { return rewrite.write(files_, folders_); });
    }

    RealFiles files_;
    Folders folders_;
    Logbook logbook_;
    std::vector<SettingsFile> settings_ = settingsFiles();
    std::mt19937_64 random_;
};

}  // namespace
}  // namespace topband::testing

int main(int argc, char** argv) {
    const bool eachOnce = argc == 4 && std::string_view(argv[3]) == "--each-once";
    if (argc != 3 && !eachOnce) {
        std::cerr << "usage: crash_driver FOLDER SEED [--each-once]\n";
        return 64;
    }
    topband::testing::Driver driver(argv[1], std::strtoull(argv[2], nullptr, 10));
    if (!driver.start()) return 2;
    if (eachOnce) return driver.eachOnce() ? 0 : 1;
    while (driver.step()) {
    }
    return 1;
}
