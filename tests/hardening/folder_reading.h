#pragma once
// A folder the crash driver wrote, read as the program reads it: the log and the settings
// files, and the faults found on the way.
#include <string>
#include <vector>

#include "tests/hardening/journal.h"

namespace topband::testing {

struct FolderReading {
    FolderState state;
    // A file the program's reader refuses, bytes other than those its writer makes (a half
    // record, a line without CR LF, a torn or empty settings file), a stray entry.
    std::vector<std::string> faults;
    // Temporary files of unfinished rewrites ("CW.txt.tmp123456"), at most one for each file.
    std::vector<std::string> temporaries;
};

// The working and the data folder are both `folder`.
FolderReading readFolder(const std::string& folder);

}  // namespace topband::testing
