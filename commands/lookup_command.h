#pragma once
// `topband lookup CALL...`: the main window's country lookup for a list of calls, so that
// operators can check the prefix table from a shell.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/files.h"

namespace topband {

// Looks the calls up in the working folder (its 160pref.txt, prefix file and log). Where no
// folder holds a prefix file, the installed one is read, as the window's first start would
// copy it. Each line ends with the sunrise and sunset at the station's position and at the own
// one on the UTC date `day` (days since 1970-01-01). Returns the process's exit code; problems
// with the folder's files go to `errors`.
int runLookup(const std::vector<std::string>& calls, std::int64_t day, Files& files,
              const std::string& installedDataFolder, std::ostream& out, std::ostream& errors);

}  // namespace topband
