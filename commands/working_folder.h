#pragma once
// What the shell commands read of the working folder (the current one), read here once for all
// of them and as the main window reads it at start: the folders, the station's 160pref.txt, the
// prefix and section tables (the installed ones where no folder holds its own, as the first
// start would copy them in) and the log. Nothing is created or written.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/folders.h"
#include "core/logbook.h"
#include "core/preferences.h"
#include "core/prefix_table.h"
#include "platform/files.h"

namespace topband {

// The working folder (the current one) and the per-user folders, as a command finds them.
Folders commandFolders(const Files& files);

// Installs `content` as `target` atomically; an `old` content is first kept as `backup`, so an
// import can be undone by hand. On failure `failedPath` names the file that could not be
// written and neither file has changed (or only the backup has been refreshed).
IoResult replaceKeepingBackup(Files& files, const std::string& target, const std::string& backup,
                              const std::optional<std::string>& old, const std::string& content,
                              std::string& failedPath);

// The file a replacement would overwrite, read whole into `old` (nothing when there is none).
// False, said on `errors` as "topband: TARGET: why" ended by `leftAsItWas`, when it cannot be read.
bool readFileToReplace(const Files& files, const std::string& target, std::uintmax_t maxBytes,
                       std::optional<std::string>& old, std::ostream& errors, const char* leftAsItWas);

// Each read says what went wrong on `errors`, one "topband: ..." line each, and returns nothing
// (or false) when the command cannot go on.
class WorkingFolderReader {
public:
    WorkingFolderReader(Files& files, std::string installedDataFolder, std::ostream& errors);

    const Folders& folders() const { return folders_; }

    // The station's preferences; nothing when 160pref.txt is missing or damaged.
    std::optional<Preferences> station(const std::string& remedy);
    // The station's preferences, or the neutral ones where 160pref.txt cannot be read; a non-empty
    // `consequence` is said with the reason.
    Preferences stationOrNeutral(const std::string& consequence);
    // The prefix table of the per-user folders, the working folder or the installation.
    std::optional<PrefixTable> prefixes();
    // The sections and the log into `logbook`. A missing Log.txt is an empty log unless
    // `logMustExist`, when an export of nothing would look like a finished log.
    bool log(Logbook& logbook, bool logMustExist);

private:
    // 160pref.txt; when it cannot be read and `then` is not empty, the reason is said followed by `then`.
    std::optional<Preferences> readStation(const std::string& then) const;

    Files& files_;
    std::string installedDataFolder_;
    std::ostream& errors_;
    Folders folders_;
};

}  // namespace topband
