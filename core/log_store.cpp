/*
 * Keeps the working folder's log file and the in-memory Logbook in step. loadLogFile replaces the
 * records and rebuilds the tallies. The backup functions copy the file into a BACKUP folder under
 * a minute-stamped name, and eraseLog and rewriteLogFromMemory replace the file. Paths are
 * resolved without regard to letter case on every call. backupBaseline lets Backup skip a copy
 * while the contact count is unchanged, and logLoadedThisRun gates every whole-file rewrite.
 */
#include "core/log_store.h"

#include <cstdio>
#include <optional>

#include "core/file_names.h"
#include "core/log_file.h"
#include "core/score.h"

namespace topband {
namespace {

// yyyymmddhhnn.log of the local time; a second copy in the same minute takes yyyymmddhhnn-2.log
// and so on, so that no backup replaces an earlier one (a new log and the exit in one minute
// would otherwise keep only the short new log).
std::optional<std::string> freeBackupName(const Files& files, const std::string& folder, const CivilTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    constexpr int kCopiesPerMinute = 99;
    for (int copy = 1; copy <= kCopiesPerMinute; ++copy) {
        // Copy 1 takes the bare stamp and later copies add "-2" up to "-99", so the third copy in
        // a minute is the stamp followed by "-3.log".
        const std::string name = std::string(stamp) + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".log";
        if (!files.exists(joinPath(folder, name))) return name;
    }
    // Once all 99 names are taken, the caller refuses the copy rather than overwrite one.
    return std::nullopt;
}

}  // namespace

std::string logPath(const Files& files, const Folders& folders) {
    return pathInFolder(files, folders.WorkingFolder, kLogFileName);
}

bool loadLogFile(Logbook& logbook, const Folders& folders, Files& files, std::string& error) {
    const std::string path = logPath(files, folders);
    std::vector<Contact> records;
    // A missing file leaves `records` empty, so the log in memory is cleared just as it would be
    // for an empty file.
    if (files.exists(path)) {
        const auto content = files.readAll(path, error);
        if (!content) return false;
        auto parsed = parseLog(*content, error);
        if (!parsed) return false;
        records = std::move(*parsed);
    }
    logbook.log.replaceAll(std::move(records));
    logbook.logLoadedThisRun = true;
    rebuildTallies(logbook);
    // The baseline is set only while it is 0. A load that finds no contacts leaves it at 0, so a
    // later load can still set it.
    if (logbook.backupBaseline == 0) logbook.backupBaseline = logbook.log.ContactCount();
    return true;
}

void rebuildTallies(Logbook& logbook) {
    logbook.tallies = {};
    for (const Contact& c : logbook.log.records())
        if (isDxContact(c)) ++logbook.tallies.DXContactCount;
    logbook.sections.rebuild(logbook.log.records());
    logbook.workedCountries.rebuild(logbook.log.records());
}

std::string backupFolderPath(const Files& files, const Folders& folders) {
    return pathInFolder(files, folders.DataFolder, "BACKUP");
}

IoResult copyLogToBackup(const Folders& folders, Files& files, const Clock& clock) {
    const std::string folder = backupFolderPath(files, folders);
    if (auto made = createFolderPath(files, folder); !made) return made;
    const auto name = freeBackupName(files, folder, clock.localNow());
    if (!name)
        return IoResult::failure("The backup folder " + folder + " already holds a copy for every try this minute");
    return files.copyFile(logPath(files, folders), joinPath(folder, *name));
}

IoResult Backup(const Logbook& logbook, const Folders& folders, Files& files, const Clock& clock) {
    const int count = logbook.log.ContactCount();
    // With a baseline of 40, a count of 40 makes no copy and a count of 41 makes one. A count of 0
    // never makes one.
    if (count == logbook.backupBaseline || count <= 0) return {};
    return copyLogToBackup(folders, files, clock);
}

IoResult backupBeforeReplacing(const Logbook& logbook, const Folders& folders, Files& files, const Clock& clock) {
    // There is nothing to keep only when the file gives no last byte and memory holds no contacts.
    // Any content in the file is copied, whether it was read or not.
    if (!files.lastByte(logPath(files, folders)) && logbook.log.ContactCount() == 0) return {};
    return copyLogToBackup(folders, files, clock);
}

IoResult eraseLog(Logbook& logbook, const Folders& folders, Files& files, const Clock& clock) {
    if (auto copied = backupBeforeReplacing(logbook, folders, files, clock); !copied) return copied;
    // The file is emptied before memory is cleared, so if emptying fails, the records in memory
    // still match the file.
    if (auto emptied = files.replaceAtomically(logPath(files, folders), {}); !emptied) return emptied;
    logbook.log.clear();
    return {};
}

IoResult rewriteLogFromMemory(const Logbook& logbook, const Folders& folders, Files& files) {
    if (!logbook.logLoadedThisRun)
        return IoResult::failure("The log file has not been loaded in this run, so it is not rewritten");
    return rewriteLog(files, logPath(files, folders), logbook.log.records());
}

}  // namespace topband
