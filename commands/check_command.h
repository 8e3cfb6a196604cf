#pragma once
// The check file and the call history from the shell: `topband check TEXT...` lists what the
// check list would offer, `topband scp import FILE` installs a newer check file, and
// `topband history build LOG...` makes the call history from earlier logs.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/files.h"

namespace topband {

// For each text, one tab-separated line per call found: the text, the call, and "worked"
// (in the working folder's log), "partial" (in the check file) or "n+1" (one character away
// from the text, when the text is no known call). The check file is the working folder's, or
// else `installedCheckFile`.
int runCheck(const std::vector<std::string>& texts, Files& files, const std::string& installedCheckFile,
             const std::string& installedDataFolder, std::ostream& out, std::ostream& errors);

// Installs FILE as the working folder's check file, atomically, the old one kept as
// MASTER.SCP.bak; prints the calls added and removed against the check file in use before. A
// file with no calls, or with fewer than half the calls of the one in use, is refused.
int runCheckFileImport(const std::string& file, Files& files, const std::string& installedCheckFile, std::ostream& out,
                       std::ostream& errors);

// Writes the working folder's call history from the logs, read in order (the section of each
// call's last contact wins), atomically, the old one kept as CallHistory.txt.bak. A log that
// cannot be read is named and nothing is written.
int runHistoryBuild(const std::vector<std::string>& logs, Files& files, std::ostream& out, std::ostream& errors);

}  // namespace topband
