/*
 * Works out the folders a shell command uses and reads the working folder's files through `Files`,
 * reporting each failure as one "topband: ..." line on the error stream. To replace a file, a
 * caller first reads the current content with `readFileToReplace`, then passes that content to
 * `replaceKeepingBackup`, which keeps it as the backup before installing the new content.
 * `WorkingFolderReader` works out its folders once, at construction, and each read method looks
 * for its files in them.
 */
#include "commands/working_folder.h"

#include <ostream>

#include "core/file_names.h"
#include "core/log_store.h"
#include "core/preferences_file.h"
#include "core/prefix_file.h"
#include "core/section_file.h"
#include "core/user_folders.h"

namespace topband {

Folders commandFolders(const Files& files) {
    Folders folders;
    folders.WorkingFolder = files.currentFolder();
    // The shared and data folders are both subfolders of one base folder under the documents
    // folder.
    const std::string base = joinPath(files.documentsFolder(), kUserBaseFolder);
    folders.SharedFolder = joinPath(base, kSharedSubfolder);
    folders.DataFolder = joinPath(base, kDataSubfolder);
    return folders;
}

bool readFileToReplace(const Files& files, const std::string& target, std::uintmax_t maxBytes,
                       std::optional<std::string>& old, std::ostream& errors, const char* leftAsItWas) {
    // This is cleared first, so a target that does not exist leaves nothing here, and
    // `replaceKeepingBackup` then writes no backup.
    old.reset();
    if (!files.exists(target)) return true;
    std::string error;
    old = files.readAll(target, error, maxBytes);
    // `leftAsItWas` follows the error text directly, so the caller supplies any separator it
    // needs.
    if (!old) errors << "topband: " << target << ": " << error << leftAsItWas << "\n";
    return old.has_value();
}

IoResult replaceKeepingBackup(Files& files, const std::string& target, const std::string& backup,
                              const std::optional<std::string>& old, const std::string& content,
                              std::string& failedPath) {
    if (old) {
        // The backup is written before the target, so a failure here leaves the target untouched.
        if (IoResult kept = files.replaceAtomically(backup, *old); !kept) {
            failedPath = backup;
            return kept;
        }
    }
    IoResult written = files.replaceAtomically(target, content);
    if (!written) failedPath = target;
    return written;
}

WorkingFolderReader::WorkingFolderReader(Files& files, std::string installedDataFolder, std::ostream& errors)
    : files_(files),
      installedDataFolder_(std::move(installedDataFolder)),
      errors_(errors),
      folders_(commandFolders(files)) {}

std::optional<Preferences> WorkingFolderReader::readStation(const std::string& then) const {
    const std::string path = pathInFolder(files_, folders_.WorkingFolder, kPreferencesFileName);
    // This preset text is what gets reported when the file does not exist.
    std::string error = "no preferences file";
    std::optional<std::string> content;
    if (files_.exists(path)) content = files_.readAll(path, error);
    auto prefs = content ? parsePreferences(*content, error) : std::nullopt;
    // An empty `then` makes the failure silent.
    if (!prefs && !then.empty()) errors_ << "topband: " << path << ": " << error << "; " << then << "\n";
    return prefs;
}

std::optional<Preferences> WorkingFolderReader::station(const std::string& remedy) { return readStation(remedy); }

Preferences WorkingFolderReader::stationOrNeutral(const std::string& consequence) {
    // A default-constructed `Preferences` serves as the neutral station.
    return readStation(consequence).value_or(Preferences{});
}

std::optional<PrefixTable> WorkingFolderReader::prefixes() {
    std::vector<std::string> folders = prefixFileFolders(folders_);
    // The installed data folder goes at the end of the list of folders searched.
    folders.push_back(installedDataFolder_);
    PrefixFileLoad load = loadPrefixFile(files_, folders);
    // A load error is reported even when a table was found; the read fails only when the table is
    // empty.
    if (!load.error.empty()) errors_ << "topband: " << load.error << "\n";
    if (load.table.PrefixCount() > 0) return std::move(load.table);
    errors_ << "topband: no prefix table found in the working folder, the per-user folders or "
            << (installedDataFolder_.empty() ? std::string("the installation") : installedDataFolder_) << "\n";
    return std::nullopt;
}

bool WorkingFolderReader::log(Logbook& logbook, bool logMustExist) {
    const std::string path = logPath(files_, folders_);
    // The file's existence is checked only when it is required; otherwise a missing file is left
    // to `loadLogFile`.
    if (logMustExist && !files_.exists(path)) {
        errors_ << "topband: " << path << ": no log file in the working folder\n";
        return false;
    }
    // Sections come from the working folder, then from the installation when its folder is known.
    std::vector<std::string> sectionFolders{folders_.WorkingFolder};
    if (!installedDataFolder_.empty()) sectionFolders.push_back(installedDataFolder_);
    logbook.sections = loadSectionFile(files_, sectionFolders).table;
    std::string error;
    if (loadLogFile(logbook, folders_, files_, error)) return true;
    errors_ << "topband: " << path << ": " << error << "\n";
    return false;
}

}  // namespace topband
